/*
 * Tests how an application built through Builder and the headless backend starts. A plugin whose
 * setup fails makes build_headless return an error naming the plugin. Work queued with run_on_main
 * before start waits until the configured windows exist and the setup hook has run. A setup hook
 * that fails aborts the process at start.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "framework/core/basic_plugin.hpp"
#include "framework/headless/testing/headless_app.hpp"

namespace zelm {
namespace {

class BrokenPlugin final : public BasicPlugin {
public:
    BrokenPlugin() : BasicPlugin("broken") {}
    // The test below expects this text after the plugin's name in the build error.
    Result<void> setup(AppHandle&) override { return Error("its data directory cannot be made"); }
};

TEST(AppStart, APluginWhoseSetUpFailsFailsTheBuildNamingIt) {
    Builder builder;
    builder.plugin(std::make_unique<BrokenPlugin>());
    auto host = testing::build_headless(builder);
    ASSERT_FALSE(host.ok());
    EXPECT_EQ(host.error().message, "failed to initialize plugin `broken`: its data directory cannot be made");
}

// A plugin's thread may queue work while the application is still being
// built (a second launch handing over); the loop runs what is queued first.
TEST(AppStart, WorkQueuedBeforeStartRunsInOrderOnceTheWindowsAndTheSetUpHookAre) {
    std::vector<std::string> seen;
    Builder builder;
    builder.setup([&](AppHandle&) -> Result<void> {
        seen.push_back("setup");
        return {};
    });
    auto host = testing::build_headless(builder);
    ASSERT_TRUE(host.ok());
    AppHandle* handle = host->app.get();
    for (const char* name : {"first", "second"}) {
        // name is captured by value because the task runs after the loop has moved on to the next
        // name.
        ASSERT_TRUE(handle->run_on_main([&, name] {
            seen.push_back(std::string(name) + (handle->has_window("main") ? " with main" : " without main"));
        }));
    }
    // This pump comes before start, so both tasks must still wait: the expected log puts them
    // after "setup" and finds main there.
    host->backend->pump();
    host->app->start(nullptr);
    ASSERT_TRUE(handle->run_on_main([&] { seen.push_back("third"); }));
    host->backend->pump();
    // "third" is queued after start and runs after the two earlier tasks, so queue order holds
    // across start.
    EXPECT_EQ(seen, (std::vector<std::string>{"setup", "first with main", "second with main", "third"}));
}

// EXPECT_EXIT runs the block in a child process and expects an abort whose output matches the
// setup error.
TEST(AppStartDeathTest, ASetupHookThatFailsEndsTheProcessWithItsError) {
    EXPECT_EXIT(
        {
            Builder builder;
            builder.setup([](AppHandle&) -> Result<void> { return Error("no tray today"); });
            auto host = testing::build_headless(builder);
            if (host.ok()) host->app->start(nullptr);
        },
        ::testing::KilledBySignal(SIGABRT), "Failed to setup app: no tray today");
}

}  // namespace
}  // namespace zelm
