#pragma once

#include <cstdint>
#include <optional>

namespace zelm {

// The exit code with which a restart request leaves the loop; the process is
// started again from its executable before it ends.
inline constexpr std::int32_t kRestartExitCode = 2147483647;

enum class RunEventKind {
    Ready,          // the loop's first turn: configured windows built, setup hook run
    ExitRequested,  // may be refused, see RunEvent::prevent_exit
    Exit,           // the loop has stopped; the process ends after this
};

struct RunEvent {
    RunEvent(RunEventKind kind, std::optional<std::int32_t> exit_code = std::nullopt)
        : kind(kind), exit_code(exit_code) {}

    RunEventKind kind;
    // Set on ExitRequested when an explicit exit asked for a code; empty when
    // the last window was closed.
    std::optional<std::int32_t> exit_code;

    // Refuses an ExitRequested; read as soon as the callback returns.
    void prevent_exit() { prevented_ = true; }
    bool exit_prevented() const { return prevented_; }

private:
    bool prevented_ = false;
};

}  // namespace zelm
