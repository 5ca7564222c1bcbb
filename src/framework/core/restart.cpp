/*
 * Relaunches the running program as a separate process with the same arguments and environment.
 */
#include "restart.hpp"

#include <spawn.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace zelm {

Result<void> start_program_again() {
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    // Arguments are NUL-separated, so "app\0--x\0" gives "app" and "--x", and the trailing NUL
    // ends the loop without adding an empty extra argument.
    for (std::size_t start = 0; start < raw.size();) {
        const auto end = raw.find('\0', start);
        args.push_back(raw.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (args.empty()) return Error("cannot read the program's arguments");
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno, and the child is not waited
    // for.
    if (const int rc = posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ); rc != 0) {
        return Error(std::string("cannot start the program again: ") + std::strerror(rc));
    }
    return {};
}

}  // namespace zelm
