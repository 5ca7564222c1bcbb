#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "event.hpp"
#include "framework/core/json.hpp"
#include "framework/core/result.hpp"
#include "framework/plugins/http/proxy.hpp"

namespace zelm::sentry {

struct InitOptions {
    std::string dsn;  // empty: reporting is off and nothing is ever sent
    std::string release;
    std::string environment;
    http::EnvLookup env = http::process_env();
    std::filesystem::path extra_ca_file{};  // tests only
};

// Starts the process's crash-report client and makes every panic report
// itself before the process ends, waiting at most the panic timeout. A DSN
// that does not parse fails with "invalid value for DSN: <reason>". Called
// once, first thing at start-up; the client lives until the process ends.
// When SSL_VERIFY turns certificate checks off, one warning line says so on
// standard error.
Result<void> init(InitOptions options);

// "<package>@<version>", formatted on the first call and kept for the life of
// the process; later calls return that text whatever they pass.
const std::string& release_name(std::string_view package, std::string_view version);

bool enabled();
// Both do nothing while reporting is off.
void capture_message(std::string_view message, Level level);
void add_breadcrumb(Json breadcrumb);
// Waits for queued reports; true when none is left.
bool flush(std::chrono::milliseconds timeout);

// The normal end of the process: reports still queued get up to the shutdown
// timeout (2 s) to go out, then the process ends with `code` at once.
[[noreturn]] void end_process(int code);

}  // namespace zelm::sentry
