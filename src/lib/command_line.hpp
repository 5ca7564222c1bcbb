#pragma once

#include "framework/plugins/single-instance/single_instance_plugin.hpp"

namespace zelm::host {

// This process's arguments (program path first, read from the kernel since
// the entry takes none) and working directory, and the immediate exit that
// ends a second launch.
single_instance::Launch current_launch();

}  // namespace zelm::host
