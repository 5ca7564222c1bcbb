#pragma once

#include "framework/core/plugin.hpp"

namespace zelm::process {

// exit {code} ends the application with that code; restart {} ends it with
// the restart code, which starts the program again.
PluginPtr make_process_plugin();

}  // namespace zelm::process
