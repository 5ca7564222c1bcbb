#pragma once

namespace zelm::host {

// Turns the fresh process into the running desktop client. Never returns:
// the process ends inside the event loop or on the fatal panic path.
[[noreturn]] void run();

}  // namespace zelm::host
