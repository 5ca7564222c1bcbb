/*
 * Checks host_plugins: the fourteen names in registration order, the settings given to
 * window-state, autostart and clerk, and that the whole list sets up on a fresh headless profile.
 */
#include <gtest/gtest.h>

#include "framework/headless/testing/headless_app.hpp"
#include "plugins.hpp"

namespace zelm::host {
namespace {

TEST(HostPlugins, FourteenInTheirRegistrationOrder) {
    std::vector<std::string> names;
    // The expected names hold whether or not the optional plugins were compiled in, because the
    // placeholders carry the same names.
    for (const auto& plugin : host_plugins("pk_test_key")) names.emplace_back(plugin->name());
    EXPECT_EQ(names, (std::vector<std::string>{"http", "oauth", "opener", "notification", "os", "process", "store",
                                               "clerk", "window-state", "autostart", "single-instance", "deep-link",
                                               "updater", "global-shortcut"}));
}

TEST(HostPlugins, SettingsTheHostGives) {
    std::map<std::string, Json> settings;
    for (const auto& plugin : host_plugins("pk_test_key")) settings[std::string(plugin->name())] = plugin->settings();
    EXPECT_EQ(settings["window-state"],
              Json({{"filename", ".window-state.json"}, {"stateFlags", 63}, {"denylist", Json::array()}}));
    EXPECT_EQ(settings["autostart"]["args"], Json({"--launched-at-login"}));
    EXPECT_EQ(settings["autostart"]["appName"], nullptr);
    EXPECT_EQ(settings["clerk"]["publishableKey"], "pk_test_key");
    // The host passes only the key and a flag; "clerk-store" is the store name the plugin reports
    // on its own.
    EXPECT_EQ(settings["clerk"]["storeName"], "clerk-store");
}

TEST(HostPlugins, AllSetUpOnAFreshProfile) {
    Builder builder;
    // Every plugin is moved into the builder, so a failed setup of any one of them makes
    // build_headless fail and prints its message.
    for (auto& plugin : host_plugins("pk_test_key")) builder.plugin(std::move(plugin));
    auto host = testing::build_headless(builder);
    ASSERT_TRUE(host.ok()) << host.error().message;
    for (const char* name : {"http", "store", "window-state", "global-shortcut"}) {
        EXPECT_NE(host->app->plugin(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace zelm::host
