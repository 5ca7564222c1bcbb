/*
 * Tests the host on the headless backend. Every command the ACL grants, and every command listed
 * as the app's own, must have a handler. A plugin that cannot create its data directory must make
 * the build fail with a message naming the plugin and the path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/headless/testing/headless_app.hpp"
#include "framework/modules/core_modules.hpp"
#include "framework/policy/acl.hpp"
#include "own_command.hpp"
#include "plugins.hpp"

namespace zelm::host {
namespace {

// The host as run() assembles it, on the headless backend.
Builder host_builder() {
    Builder builder;
    // Plugins from host_plugins are registered with a test key, then the popout-chat command is
    // added, then the core modules.
    for (auto& plugin : host_plugins("pk_test_key")) builder.plugin(std::move(plugin));
    builder.command(kTogglePopoutChat, toggle_popout_chat_command());
    modules::add_core_modules(builder, nullptr);
    return builder;
}

TEST(HostCommands, EveryGrantedCommandHasAHandler) {
    auto builder = host_builder();
    auto host = testing::build_headless(builder);
    ASSERT_TRUE(host.ok()) << host.error().message;
    const auto& permissions = policy::app_permissions();
    std::vector<std::string> missing;
    // Granted keys with no registered command are collected, so a failure lists all of them at
    // once.
    for (const auto& [key, entries] : permissions.grants) {
        if (!host->app->has_command(key)) missing.push_back(key);
    }
    for (const auto& own : permissions.own_commands) {
        if (!host->app->has_command(own)) missing.push_back(own);
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
    // The exact count of granted keys, 156, means adding or removing a grant fails this check
    // until the number is changed too.
    EXPECT_EQ(permissions.grants.size(), 156u);
}

TEST(HostCommands, AnHttpPluginThatCannotMakeItsDirectoryStopsTheBuild) {
    // The temporary home is moved into the build below, so its paths are worked out before that
    // move.
    auto home = std::make_unique<testing::TempHome>();
    // The per-user data folder is a file, so nothing can be made below it.
    const auto data_home = home->path() / "XDG_DATA_HOME";
    std::ofstream(data_home) << "not a folder";
    const auto dir = data_home / "ai.zelm.desktop.test";
    auto builder = host_builder();
    auto host = testing::build_headless(builder, testing::test_context(), std::move(home));
    ASSERT_FALSE(host.ok());
    // The expected text names the plugin and the error 'Not a directory', which arises because a
    // file sits where the data folder should be.
    EXPECT_EQ(host.error().message,
              "failed to initialize plugin `http`: failed to create directory " + dir.string() + ": Not a directory");
}

}  // namespace
}  // namespace zelm::host
