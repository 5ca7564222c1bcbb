#pragma once

#include <string>
#include <vector>

#include "framework/core/plugin.hpp"

namespace zelm::host {

// The fourteen plugins in the order they are registered (and set up), each
// with the settings the host gives it.
std::vector<PluginPtr> host_plugins(const std::string& auth_publishable_key);

}  // namespace zelm::host
