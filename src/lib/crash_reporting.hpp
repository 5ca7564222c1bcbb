#pragma once

#include "framework/core/result.hpp"

namespace zelm::host {

// Starts the crash-report client and hooks it into the panic path. Fails
// when its settings do not parse ("invalid value for DSN…").
Result<void> init_crash_reporting();

}  // namespace zelm::host
