#pragma once

#include "framework/core/plugin.hpp"

namespace zelm::deep_link {

// The URL schemes come from the "deep-link" section of the plugin configuration.
PluginPtr make_deep_link_plugin();

}  // namespace zelm::deep_link
