/*
 * Builds the single-instance Launch for this process from /proc/self/cmdline, the current working
 * directory and an exit callback.
 */
#include "command_line.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace zelm::host {

single_instance::Launch current_launch() {
    single_instance::Launch launch;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    // The kernel file holds NUL-terminated arguments, and splitting on each NUL yields them in
    // order. A trailing NUL ends the loop because start then equals the size, so no empty last
    // argument is added: 'a\0b\0' gives 'a' and 'b'.
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    while (start < all.size()) {
        const auto end = all.find('\0', start);
        launch.args.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::error_code ec;
    // The error_code overload does not throw when the lookup fails; it returns an empty path, so
    // cwd becomes an empty string.
    launch.cwd = std::filesystem::current_path(ec).string();
    launch.exit_process = [](int code) {
        // Output is flushed by hand because _Exit skips atexit handlers and does not flush
        // streams.
        std::fflush(nullptr);
        std::_Exit(code);
    };
    return launch;
}

}  // namespace zelm::host
