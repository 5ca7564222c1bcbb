#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/plugin.hpp"
#include "framework/core/unix_io.hpp"

namespace zelm::single_instance {

// Called in the running instance, on the main thread, with the arguments
// (program path first) and working directory of a second launch.
using SecondInstanceHandler =
    std::function<void(AppHandle& app, const std::vector<std::string>& args, const std::string& cwd)>;

struct Launch {
    std::vector<std::string> args;  // of this process, program path first
    std::string cwd;
    // Ends a launch that the running instance took over (0) or that could
    // not hand over (1); replaced in tests.
    std::function<void(int code)> exit_process;
    // How long a launch waits on another process at each step: for the
    // instance lock, which another launch holds only for a moment while it
    // starts or ends, and for the running instance to take the connection and
    // give its receipt. A process that takes longer has hung (or was
    // stopped), and this launch ends with an error instead of waiting with no
    // window. The instance waits as long for a launch's message and for its
    // confirmation of the receipt, on each connection's own clock.
    std::chrono::milliseconds wait{5000};
};

// One instance per user. The first instance listens on a Unix socket in an
// owner-only directory under the user's runtime directory; a later launch
// finds it there, hands over its arguments and ends with 0. A launch that
// cannot hand over says why on standard error and ends with 1: being turned
// away is no crash. The instance acts on a hand-over only once the launch has
// confirmed the instance's receipt, so a launch that ends with 1 is never
// acted on, however late the instance reads it. The instance serves every
// connection at once, each against its own deadline, so a local client that
// connects and stays silent holds up no launch. Only peers of the same user
// are heard, and a socket left by a dead instance is replaced.
class SingleInstancePlugin final : public Plugin {
public:
    SingleInstancePlugin(SecondInstanceHandler handler, Launch launch);
    ~SingleInstancePlugin() override;

    std::string_view name() const override { return "single-instance"; }
    Result<void> setup(AppHandle& app) override;
    // At exit the socket goes before the process does: a program started
    // again (a restart) must find no one to hand over to.
    void on_run_event(AppHandle& app, RunEvent& event) override;

    const std::filesystem::path& socket_path() const { return socket_path_; }

private:
    void stop_listening();
    Result<void> turn_away(Error why);
    void serve();

    SecondInstanceHandler handler_;
    Launch launch_;
    AppHandle* app_ = nullptr;
    std::filesystem::path socket_path_;
    int listener_ = -1;
    UniqueFd wake_;  // written once to stop the server
    std::atomic<bool> stopping_{false};
    std::thread server_;
};

// $XDG_RUNTIME_DIR/<identifier>-<uid>, or "instance" in the given per-user
// directory when there is no runtime directory; created with mode 0700 and
// refused when someone else owns it.
Result<std::filesystem::path> instance_directory(const std::string& identifier,
                                                 const std::filesystem::path& without_runtime_dir);

// The hand-over message: {"cwd": ..., "args": [...]}, so arguments stay whole.
// On the socket it ends with a newline.
std::string encode_launch(const std::vector<std::string>& args, const std::string& cwd);
Result<std::pair<std::vector<std::string>, std::string>> decode_launch(const std::string& text);

PluginPtr make_single_instance_plugin(SecondInstanceHandler on_second_instance, Launch launch);

}  // namespace zelm::single_instance
