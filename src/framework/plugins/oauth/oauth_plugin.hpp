#pragma once

#include "framework/core/plugin.hpp"

namespace zelm::oauth {

// The loopback listener that receives OAuth redirects. No window is granted
// its commands.
PluginPtr make_oauth_plugin();

}  // namespace zelm::oauth
