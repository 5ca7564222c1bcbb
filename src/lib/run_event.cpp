/*
 * Acts only on ExitRequested events and lets the others pass. A failed hide does not change
 * whether the exit goes ahead.
 */
#include "run_event.hpp"

namespace zelm::host {

void on_run_event(AppHandle& app, RunEvent& event) {
    if (event.kind != RunEventKind::ExitRequested) return;
    if (app.has_window("main")) (void)app.hide_window("main");
    if (!event.exit_code) event.prevent_exit();
}

}  // namespace zelm::host
