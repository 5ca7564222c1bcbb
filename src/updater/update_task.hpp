#pragma once

#include "framework/core/app_handle.hpp"
#include "framework/plugins/updater/updater.hpp"

namespace zelm::updater {

// One pass, once per start: build the updater from the plugin's settings,
// check, download, verify and install. Only a failure to build is reported,
// to crash reporting as "updater unavailable: <error>" at level error; every
// other failure ends the pass silently. A successful install ends the process
// with 0.
void update_task(AppHandle& app);

// The same pass over an updater already built (or the error of building it).
void run_update_pass(const Result<Updater>& updater, const ExitProcess& exit = exit_now);

}  // namespace zelm::updater
