#pragma once

#include "result.hpp"

namespace zelm {

// Starts the running program again, from its executable and with the same
// arguments, as a process of its own; the caller then ends this one.
Result<void> start_program_again();

}  // namespace zelm
