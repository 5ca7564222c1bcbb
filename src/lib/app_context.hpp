#pragma once

#include "framework/core/context.hpp"
#include "framework/policy/app_context.hpp"

namespace zelm::host {

// The core's view of the compiled-in configuration. The policy context must
// outlive the result: the permission check and the asset resolver read it.
AppContext core_context(const policy::AppContext& config);

}  // namespace zelm::host
