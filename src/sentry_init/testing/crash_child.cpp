// Starts crash reporting the way the host does, leaves a breadcrumb and
// panics; with "exit", captures a message and ends the process normally.
// Usage: zelm_crash_child <dsn> [exit]
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "framework/core/panic.hpp"
#include "sentry_init/sentry_init.hpp"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    zelm::install_panic_handler();
    auto started = zelm::sentry::init(
        {.dsn = argv[1], .release = zelm::sentry::release_name("zelm-desktop", "0.0.1"), .environment = "dev"});
    if (!started) {
        std::cerr << started.error().message << '\n';
        return 3;
    }
    if (argc > 2 && std::string_view(argv[2]) == "exit") {
        zelm::sentry::capture_message("queued at exit", zelm::sentry::Level::Warning);
        zelm::sentry::end_process(7);
    }
    zelm::sentry::add_breadcrumb({{"category", "test"}, {"message", "about to panic"}});
    zelm::panic("the context could not be built");
}
