#pragma once

#include "framework/core/app_handle.hpp"

namespace zelm::host {

// The setup hook, called once the loop is ready and `main` exists. It never fails.
Result<void> setup_app(AppHandle& app);

}  // namespace zelm::host
