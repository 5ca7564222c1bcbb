#pragma once

#include "framework/core/app_handle.hpp"
#include "framework/core/run_event.hpp"

namespace zelm::host {

// The run-loop callback: closing the last window never ends the host (it
// lives on in the tray); an exit that asks for a code does. Either way `main`
// is hidden first, so its saved state says it was not visible.
void on_run_event(AppHandle& app, RunEvent& event);

}  // namespace zelm::host
