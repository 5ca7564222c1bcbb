#include <gtest/gtest.h>

#include <csignal>

#include "framework/core/basic_plugin.hpp"
#include "framework/headless/testing/headless_app.hpp"

namespace zelm {
namespace {

class BrokenPlugin final : public BasicPlugin {
public:
    BrokenPlugin() : BasicPlugin("broken") {}
    Result<void> setup(AppHandle&) override { return Error("its data directory cannot be made"); }
};

TEST(AppStart, APluginWhoseSetUpFailsFailsTheBuildNamingIt) {
    Builder builder;
    builder.plugin(std::make_unique<BrokenPlugin>());
    auto host = testing::build_headless(builder);
    ASSERT_FALSE(host.ok());
    EXPECT_EQ(host.error().message, "failed to initialize plugin `broken`: its data directory cannot be made");
}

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
