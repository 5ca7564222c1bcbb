#include "single_instance_plugin.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include "framework/core/unix_io.hpp"
#include "framework/headless/testing/headless_app.hpp"

extern char** environ;

namespace zelm::single_instance {
namespace {

using namespace std::chrono_literals;

struct Received {
    std::vector<std::string> args;
    std::string cwd;
};

struct Instance {
    std::vector<Received> received;
    std::optional<int> exited;
    HeadlessBackend* backend = nullptr;
    Result<std::unique_ptr<App>> app = Error("not built");

    // A launch that becomes the instance is started as the loop would.
    explicit Instance(std::vector<std::string> args, std::string cwd = "/home/user",
                      std::chrono::milliseconds wait = Launch().wait) {
        Builder builder;
        builder.plugin(make_single_instance_plugin(
            [this](AppHandle&, const std::vector<std::string>& a, const std::string& c) { received.push_back({a, c}); },
            Launch{std::move(args), std::move(cwd), [this](int code) { exited = code; }, wait}));
        // Built in the test's own home, so that every instance shares its runtime directory.
        auto headless = std::make_unique<HeadlessBackend>();
        backend = headless.get();
        app = builder.build(testing::test_context(), std::move(headless));
        if (app.ok()) (*app)->start({});
    }

    void wait_for(std::size_t count) {
        for (int i = 0; i < 500 && received.size() < count; ++i) {
            backend->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST(SingleInstance, ASecondLaunchHandsOverEveryArgumentWholeAndEnds) {
    testing::TempHome runtime;  // the runtime directory too
    Instance first({"zelm-desktop"});
    ASSERT_TRUE(first.app.ok()) << first.app.error().message;

    const std::vector<std::vector<std::string>> launches = {
        {"/usr/bin/zelm-desktop", "zelm://chat/a1"},
        {"/usr/bin/zelm-desktop", "a|b", "zelm://x?q=1|2", ""},
        {"/usr/bin/zelm-desktop", "--launched-at-login"},
        {"/usr/bin/zelm-desktop", "line\nbreak", "\xC3\xA9t\xC3\xA9"},
    };
    for (std::size_t i = 0; i < launches.size(); ++i) {
        Instance second(launches[i], "/tmp/w|d");
        EXPECT_FALSE(second.app.ok());
        EXPECT_EQ(second.exited, 0);
        first.wait_for(i + 1);
        ASSERT_EQ(first.received.size(), i + 1);
        EXPECT_EQ(first.received[i].args, launches[i]);
        EXPECT_EQ(first.received[i].cwd, "/tmp/w|d");
    }
}

TEST(SingleInstance, TheSocketDirectoryIsOwnerOnlyAndAStaleSocketIsReplaced) {
    testing::TempHome runtime;  // the runtime directory too
    auto dir = instance_directory("ai.zelm.desktop.test", runtime.path() / "cache");
    ASSERT_TRUE(dir.ok());
    struct stat info {};
    ASSERT_EQ(::stat(dir->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    {
        // Without a runtime directory the socket lives in the per-user fallback.
        const std::string runtime_dir = std::getenv("XDG_RUNTIME_DIR");
        ::unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(instance_directory("ai.zelm.desktop.test", runtime.path() / "cache").value_or(std::filesystem::path()),
                  runtime.path() / "cache" / "instance");
        ::setenv("XDG_RUNTIME_DIR", runtime_dir.c_str(), 1);
    }

    // A socket whose instance has died: bound, then closed without unlinking.
    const auto path = *dir / "instance.sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);

    Instance first({"zelm-desktop"});
    ASSERT_TRUE(first.app.ok()) << first.app.error().message;
    EXPECT_FALSE(first.exited);
    Instance second({"zelm-desktop", "zelm://chat/b"});
    EXPECT_EQ(second.exited, 0);
    first.wait_for(1);
    ASSERT_EQ(first.received.size(), 1u);
}

TEST(SingleInstance, AProgramStartedAgainAtExitBecomesTheInstance) {
    testing::TempHome runtime;  // the runtime directory too
    Instance old({"zelm-desktop"});
    ASSERT_TRUE(old.app.ok()) << old.app.error().message;
    // A restart starts the program again after the loop, while the old
    // process (and its App) still exist.
    (void)(*old.app)->finish(kRestartExitCode);
    Instance started_again({"zelm-desktop"});
    EXPECT_TRUE(started_again.app.ok()) << started_again.app.error().message;
    EXPECT_FALSE(started_again.exited);
    EXPECT_TRUE(old.received.empty());
}

// The instance's socket in the test's runtime directory.
std::filesystem::path instance_socket() {
    return *instance_directory(testing::test_context().identifier, {}) / "instance.sock";
}

// A connection to the socket; `connect` fails with EAGAIN when the backlog is
// full (the instance is busy) rather than waiting.
int connect_to(const std::filesystem::path& socket, int flags = 0) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 || errno == EAGAIN) return fd;
    ::close(fd);
    return -1;
}

// Whether the instance still listens: once it stops, connections are refused.
bool listening(const std::filesystem::path& socket) { return UniqueFd(connect_to(socket, SOCK_NONBLOCK)).get() >= 0; }

// An instance that takes no connection, as a stopped one: its backlog holds
// one connection, and nothing is ever accepted.
struct StoppedInstance {
    UniqueFd listener{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    StoppedInstance() {
        const auto socket = instance_socket();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket.c_str());
        ::unlink(socket.c_str());
        EXPECT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(listener.get(), 0), 0);
    }
};

// A launch that cannot hand over says why and ends with 1, after a bounded
// wait at each step, and never runs beside the instance it could not reach.
TEST(SingleInstance, ALaunchThatCannotHandOverEndsWithAFailureAfterABoundedWait) {
    testing::TempHome runtime;  // the runtime directory too
    constexpr std::chrono::milliseconds kWait{200};
    const auto no_answer = "the running instance of the program did not answer for 200 ms; end it and start again";
    const auto refused = "the running instance of the program refused this launch's arguments";
    const auto lock_path = instance_socket().parent_path() / "instance.lock";
    const struct Case {
        const char* name;
        // Long where the case ends before it, short where it runs out.
        std::chrono::milliseconds wait;
        // What the launches meet; it lets go when destroyed.
        std::function<std::shared_ptr<void>()> arrange;
        std::vector<std::vector<std::string>> launches;  // one after another
        std::vector<std::string> errors;                 // theirs, in order
    } cases[] = {
        {"a launch that took the lock and hung", kWait,
         [&] {
             auto holder = std::make_shared<UniqueFd>(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
             EXPECT_EQ(::flock(holder->get(), LOCK_EX), 0);
             return holder;
         },
         {{"zelm-desktop"}},
         {"another launch of the program has held " + lock_path.string() +
          " for 200 ms without starting or ending; end it and start again"}},
        {"an instance that refuses arguments too large to take", Launch().wait,
         [] { return std::make_shared<Instance>(std::vector<std::string>{"zelm-desktop"}); },
         {{"zelm-desktop", std::string(1200 * 1024, 'x')}},
         {refused}},
        // The first waits for a receipt that never comes; the second finds
        // the backlog full, where connect would wait for good.
        {"a stopped instance", kWait, [] { return std::make_shared<StoppedInstance>(); },
         {{"zelm-desktop", "zelm://chat/1"}, {"zelm-desktop", "zelm://chat/2"}},
         {no_answer, no_answer}},
    };
    for (const auto& c : cases) {
        auto met = c.arrange();
        for (std::size_t i = 0; i < c.launches.size(); ++i) {
            std::optional<Instance> launch;
            std::atomic<bool> ended{false};
            std::thread running([&] {
                launch.emplace(c.launches[i], "/home/user", c.wait);
                ended = true;
            });
            for (int tenth = 0; tenth < 600 && !ended; ++tenth) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!ended) {
                ADD_FAILURE() << c.name << ": launch " << i << " did not end";
                met.reset();  // lets the launch go
            }
            running.join();
            if (!ended) break;
            EXPECT_FALSE(launch->app.ok()) << c.name << ": launch " << i << " runs";
            EXPECT_EQ(launch->exited, 1) << c.name << ": launch " << i;
            if (!launch->app.ok()) {
                EXPECT_EQ(launch->app.error().message, "failed to initialize plugin `single-instance`: " + c.errors[i])
                    << c.name;
            }
        }
        met.reset();
        // Once what was in the way has gone, a launch becomes the instance.
        Instance next({"zelm-desktop"}, "/home/user", kWait);
        EXPECT_TRUE(next.app.ok()) << c.name << ": " << next.app.error().message;
    }
}

// A peer that sends nothing holds up neither the old instance's exit nor a
// launch meanwhile, which becomes the instance at once.
TEST(SingleInstance, ALaunchWhileTheOldInstanceEndsBesideASilentPeerBecomesTheInstance) {
    testing::TempHome runtime;  // the runtime directory too
    Instance old({"zelm-desktop"});
    ASSERT_TRUE(old.app.ok()) << old.app.error().message;
    const auto socket = instance_socket();
    UniqueFd silent(connect_to(socket));
    ASSERT_GE(silent.get(), 0);

    // The launch runs beside the exit, which ends once the peer lets go.
    std::optional<Instance> started;
    std::thread launch([&] {
        while (listening(socket)) std::this_thread::yield();
        // Far shorter than the server's wait on the silent peer.
        started.emplace(std::vector<std::string>{"zelm-desktop"}, "/home/user", std::chrono::milliseconds(1000));
        silent.reset();
    });
    (void)(*old.app)->finish(0);
    launch.join();
    ASSERT_TRUE(started->app.ok()) << started->app.error().message;
    EXPECT_FALSE(started->exited);
    EXPECT_TRUE(old.received.empty());
}

TEST(SingleInstance, OfClaimantsStartedTogetherOneBecomesTheInstance) {
    testing::TempHome runtime;  // the runtime directory too
    constexpr int kClaimants = 4;
    // The race is narrow; many rounds give it many chances to show.
    for (int round = 0; round < 30; ++round) {
        std::vector<std::optional<Instance>> claimants(kClaimants);
        std::atomic<int> waiting{kClaimants};
        std::vector<std::thread> threads;
        for (int i = 0; i < kClaimants; ++i) {
            threads.emplace_back([&, i] {
                waiting.fetch_sub(1);
                while (waiting.load() > 0) {
                }
                claimants[i].emplace(std::vector<std::string>{"zelm-desktop", "zelm://" + std::to_string(i)});
            });
        }
        for (auto& thread : threads) thread.join();

        std::vector<Instance*> running;
        std::vector<std::string> handed_over;
        for (int i = 0; i < kClaimants; ++i) {
            if (claimants[i]->app.ok()) {
                running.push_back(&*claimants[i]);
                EXPECT_FALSE(claimants[i]->exited);
            } else {
                EXPECT_EQ(claimants[i]->exited, 0) << claimants[i]->app.error().message;
                handed_over.push_back("zelm://" + std::to_string(i));
            }
        }
        ASSERT_EQ(running.size(), 1u) << "round " << round;
        running[0]->wait_for(handed_over.size());
        std::vector<std::string> received;
        for (const auto& launch : running[0]->received) received.push_back(launch.args.at(1));
        std::sort(received.begin(), received.end());
        EXPECT_EQ(received, handed_over) << "round " << round;
    }
}

// Local clients that connect and never finish a hand-over each wait out
// their own deadline, which holds up no other connection: a launch beside
// them hands over at once, however many there are, and only its link is
// acted on.
TEST(SingleInstance, SilentLocalClientsHoldUpNoLaunch) {
    testing::TempHome runtime;  // the runtime directory too
    const auto message = encode_launch({"zelm-desktop", "zelm://silent"}, "/") + "\n";
    // What each kind of silent client sends before it falls silent.
    const std::string says[] = {"", message.substr(0, message.size() / 2), message};
    // Far more than the instance's backlog, and than it serves at once.
    for (const int clients : {20, 100}) {
        Instance first({"zelm-desktop"});
        ASSERT_TRUE(first.app.ok()) << first.app.error().message;
        std::vector<UniqueFd> silent;
        for (int i = 0; i < clients; ++i) {
            silent.emplace_back(connect_to(instance_socket()));
            ASSERT_GE(silent.back().get(), 0) << clients << " clients: " << i;
            ASSERT_TRUE(send_all(silent.back().get(), says[i % std::size(says)])) << clients << " clients: " << i;
        }
        // Its wait is the instance's own, which every silent client is given.
        Instance launch({"zelm-desktop", "zelm://chat/real"});
        EXPECT_EQ(launch.exited, 0) << clients << " clients: " << launch.app.error().message;
        first.wait_for(1);
        std::vector<std::string> acted_on;
        for (const auto& received : first.received) acted_on.push_back(received.args.at(1));
        EXPECT_EQ(acted_on, std::vector<std::string>{"zelm://chat/real"}) << clients << " clients";
    }
}

// The instance in a process of its own, which a test can stop and continue.
class InstanceProcess {
public:
    InstanceProcess() {
        int out[2];
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::string child = ZELM_SINGLE_INSTANCE_CHILD;
        char* argv[] = {child.data(), nullptr};
        EXPECT_EQ(::posix_spawn(&pid_, child.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_.reset(out[0]);
        EXPECT_EQ(next_line(), "ready");
    }
    ~InstanceProcess() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

    void stop() {
        ASSERT_EQ(::kill(pid_, SIGSTOP), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid_, &status, WUNTRACED), pid_);
        ASSERT_TRUE(WIFSTOPPED(status));
    }
    void resume() { ASSERT_EQ(::kill(pid_, SIGCONT), 0); }

    // The next line it prints: "ready", then the link of each launch it acts on.
    std::string next_line() {
        std::string line;
        char c = 0;
        pollfd ready{out_.get(), POLLIN, 0};
        // Bounds a hang only; a line normally comes at once.
        while (::poll(&ready, 1, 60'000) == 1 && ::read(out_.get(), &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

private:
    pid_t pid_ = -1;
    UniqueFd out_;
};

// A launch that gives up on a stopped instance ends with 1, and the instance,
// once it goes on, acts on none of those launches: the first it acts on is
// the launch that ended with 0 after it went on.
TEST(SingleInstance, AStoppedInstanceActsOnNoLaunchThatGaveUpOnIt) {
    testing::TempHome runtime;  // the runtime directory too
    InstanceProcess instance;
    instance.stop();
    // More than the instance's backlog holds: most of them get in and wait for
    // a receipt, the last find the backlog full.
    for (int i = 0; i < 10; ++i) {
        Instance launch({"zelm-desktop", "zelm://refused/" + std::to_string(i)}, "/home/user", 200ms);
        EXPECT_FALSE(launch.app.ok());
        EXPECT_EQ(launch.exited, 1) << i;
    }
    instance.resume();
    Instance launch({"zelm-desktop", "zelm://taken"});
    EXPECT_EQ(launch.exited, 0);
    // The instance takes its connections in order and reads each on its next
    // turn, so the refused ones would come first.
    EXPECT_EQ(instance.next_line(), "zelm://taken");
}

// The instance acts on a hand-over only once its launch has confirmed the
// receipt; a launch that cannot confirm in time learns it when it tries.
TEST(SingleInstance, TheInstanceActsOnlyOnAConfirmedReceipt) {
    testing::TempHome runtime;  // the runtime directory too
    Instance first({"zelm-desktop"}, "/home/user", 200ms);
    ASSERT_TRUE(first.app.ok()) << first.app.error().message;
    const auto receipt_of = [](int fd) {
        char c = 0;
        return ::recv(fd, &c, 1, 0) == 1 ? std::string(1, c) : std::string();
    };
    const struct Case {
        const char* name;
        std::function<void(int fd)> after_receipt;
    } cases[] = {
        {"goes away", [](int) {}},
        {"confirms after the instance stopped waiting",
         [&](int fd) {
             EXPECT_EQ(receipt_of(fd), "");  // the instance has shut the connection
             EXPECT_FALSE(send_all(fd, "1"));
         }},
    };
    for (const auto& c : cases) {
        UniqueFd peer(connect_to(instance_socket()));
        ASSERT_GE(peer.get(), 0) << c.name;
        const auto timeout = timeval{30, 0};  // bounds a hang only
        ::setsockopt(peer.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        ASSERT_TRUE(send_all(peer.get(), encode_launch({"zelm-desktop", c.name}, "/") + "\n"));
        EXPECT_EQ(receipt_of(peer.get()), "1") << c.name;
        c.after_receipt(peer.get());
    }
    Instance launch({"zelm-desktop", "zelm://taken"});
    EXPECT_EQ(launch.exited, 0);
    first.wait_for(1);
    std::vector<std::string> acted_on;
    for (const auto& received : first.received) acted_on.push_back(received.args.at(1));
    EXPECT_EQ(acted_on, std::vector<std::string>{"zelm://taken"});
}

TEST(SingleInstance, MalformedHandOversAreRefused) {
    for (const char* text : {"", "[]", "{\"cwd\": 1, \"args\": []}", "{\"cwd\": \"/\", \"args\": [1]}", "{"}) {
        EXPECT_FALSE(decode_launch(text).ok()) << text;
    }
    const auto round = decode_launch(encode_launch({"p", "a|b"}, "/c"));
    ASSERT_TRUE(round.ok());
    EXPECT_EQ(round->first, (std::vector<std::string>{"p", "a|b"}));
}

}  // namespace
}  // namespace zelm::single_instance
