#pragma once

#include <memory>

#include "framework/core/desktop_shell.hpp"
#include "framework/core/plugin.hpp"

namespace zelm::notification {

inline constexpr const char* kClickedEvent = "notification-clicked";

// Desktop notifications through the desktop shell; permission is granted
// whenever the desktop can show them. A click shows and focuses the window
// that sent the notification and sends it kClickedEvent with the `extra`
// object. Its page script replaces the page's Notification interface with
// one that asks the host. Without a shell nothing is shown and permission is
// denied.
PluginPtr make_notification_plugin(std::shared_ptr<DesktopShell> shell);

}  // namespace zelm::notification
