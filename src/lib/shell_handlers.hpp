#pragma once

#include <string>
#include <vector>

#include "framework/core/app_handle.hpp"

namespace zelm::host {

// A second launch handed its arguments over to this instance.
void on_second_instance(AppHandle& app, const std::vector<std::string>& args, const std::string& cwd);

// The global hot-key was pressed or released.
void on_global_shortcut(AppHandle& app, const std::string& shortcut, bool pressed);

}  // namespace zelm::host
