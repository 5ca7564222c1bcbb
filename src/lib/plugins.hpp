#pragma once

#include <string>
#include <vector>

#include "framework/core/desktop_shell.hpp"
#include "framework/core/plugin.hpp"
#include "command_line.hpp"

namespace zelm::host {

// The fourteen plugins in the order they are registered (and set up), each
// with the settings the host gives it. The shell carries notifications and
// hot-keys; the launch is this process's, for the single-instance hand-over
// and the link that may have started it.
std::vector<PluginPtr> host_plugins(const std::string& auth_publishable_key,
                                    std::shared_ptr<DesktopShell> shell = nullptr,
                                    single_instance::Launch launch = current_launch());

}  // namespace zelm::host
