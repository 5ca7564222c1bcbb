#pragma once

#include "framework/core/plugin.hpp"

namespace zelm::notification {

// Desktop notifications. Its page script replaces the page's Notification
// interface with one that asks the host.
PluginPtr make_notification_plugin();

}  // namespace zelm::notification
