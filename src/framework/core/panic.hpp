#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace zelm {

// Sends a report of a panic and returns once it has gone out (or failed).
using PanicReportHook = std::function<void(std::string_view message)>;

// How long a panic waits for its report before the process ends anyway.
inline constexpr std::chrono::seconds kPanicReportTimeout{2};

// The crash-report client installs its reporting step here.
void set_panic_report_hook(PanicReportHook hook);

// Makes an uncaught exception on any thread a panic.
void install_panic_handler();

// The one fatal path: report (waiting at most kPanicReportTimeout), write the
// message to standard error, then end the process at once by abort without
// unwinding, so no clean-up and no exit handlers run.
[[noreturn]] void panic(std::string_view message);

}  // namespace zelm
