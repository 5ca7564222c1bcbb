#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "shell_handlers.hpp"
#include "testing/shell_host.hpp"

namespace zelm::host {
namespace {

using testing::FakeDesktopShell;
using testing::host_builder;
using testing::host_context;
using testing::ShellHost;

// Polls until `done` holds; false after a generous bound.
template <typename Done>
bool wait_until(Done done, const std::function<void()>& between = {}) {
    for (int i = 0; i < 6000; ++i) {
        if (done()) return true;
        if (between) between();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

struct Launch {
    std::string link;
    std::shared_ptr<FakeDesktopShell> shell = std::make_shared<FakeDesktopShell>();
    std::optional<int> exited;
    HeadlessBackend* backend = nullptr;
    Result<std::unique_ptr<App>> app = Error("not built");
};

// Launches of the program at the same moment, each with a link of its own:
// one becomes the instance, every other hands its link over and ends, and the
// instance keeps the link it was started with. The rest of a start (the web
// engine, the tray) takes a while, so each round the instance's first turn
// of the loop comes after a different number of hand-overs.
TEST(LaunchesAtOnce, LeaveOneInstanceThatKeepsItsOwnLinkAndHearsEveryOther) {
    zelm::testing::TempHome home;  // one runtime directory for every launch
    constexpr int kLaunches = 4;
    constexpr int kRounds = 24;
    for (int round = 0; round < kRounds; ++round) {
        const int lag = round % kLaunches;
        std::vector<Launch> launches(kLaunches);
        std::atomic<int> waiting{kLaunches};
        std::atomic<int> handed_over{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kLaunches; ++i) {
            launches[i].link = "zelm://chat/r" + std::to_string(round) + "-" + std::to_string(i);
            threads.emplace_back([&, i] {
                auto& launch = launches[i];
                auto builder = host_builder(launch.shell,
                                            {{"zelm-desktop", launch.link}, "/", [&launch](int code) { launch.exited = code; }},
                                            {});
                auto backend = std::make_unique<HeadlessBackend>();
                launch.backend = backend.get();
                waiting.fetch_sub(1);
                while (waiting.load() > 0) std::this_thread::yield();
                launch.app = builder.build(host_context(), std::move(backend));
                if (!launch.app.ok()) {
                    handed_over.fetch_add(1);
                    return;
                }
                (void)wait_until([&] { return handed_over.load() >= lag; });
                // The loop's first turn: what is queued by now runs first.
                launch.backend->pump();
                (*launch.app)->start(on_run_event);
            });
        }
        for (auto& thread : threads) thread.join();

        std::vector<Launch*> running;
        std::vector<Json> handed_links;
        for (auto& launch : launches) {
            if (launch.app.ok()) {
                running.push_back(&launch);
                EXPECT_FALSE(launch.exited) << "round " << round;
            } else {
                EXPECT_EQ(launch.exited, 0) << "round " << round << ": " << launch.app.error().message;
                handed_links.push_back(launch.link);
            }
        }
        ASSERT_EQ(running.size(), 1u) << "round " << round;
        auto& instance = *running[0];
        ShellHost s(instance.shell, {nullptr, instance.backend, std::move(*instance.app)});
        s.page_listens("main", kDeepLinkEvent);
        EXPECT_TRUE(wait_until([&] { return s.heard("main", kDeepLinkEvent).size() >= handed_links.size(); },
                               [&] { s.backend().pump(); }))
            << "round " << round;
        auto heard = s.heard("main", kDeepLinkEvent);
        std::sort(heard.begin(), heard.end());
        std::sort(handed_links.begin(), handed_links.end());
        EXPECT_EQ(heard, handed_links) << "round " << round;
        EXPECT_EQ(s.host.call("main", "plugin:deep-link|get_current")["value"], Json::array({instance.link}))
            << "round " << round;
        // Its socket goes, so that the next round starts afresh.
        (void)s.host.app->finish(0);
    }
}

}  // namespace
}  // namespace zelm::host
