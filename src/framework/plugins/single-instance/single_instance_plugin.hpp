#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/plugin.hpp"

namespace zelm::single_instance {

// Called in the running instance with the arguments and working directory
// of a second launch.
using SecondInstanceHandler =
    std::function<void(AppHandle& app, const std::vector<std::string>& args, const std::string& cwd)>;

PluginPtr make_single_instance_plugin(SecondInstanceHandler on_second_instance);

}  // namespace zelm::single_instance
