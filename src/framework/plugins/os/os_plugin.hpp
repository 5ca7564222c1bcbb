#pragma once

#include "framework/core/plugin.hpp"
#include "os_info.hpp"

namespace zelm::os {

// Answers questions about the running system and puts the answers into
// every page as window.__ZELM_OS__.
PluginPtr make_os_plugin(OsInfo info = current_os_info());

}  // namespace zelm::os
