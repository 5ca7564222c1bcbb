/*
 * Tests the autostart plugin through a headless app, running the enable, check and disable round
 * trip and inspecting the written file. It also checks exec_argument's escaping against fixed
 * expected strings.
 */
#include "autostart_plugin.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "framework/headless/testing/headless_app.hpp"

namespace zelm::autostart {
namespace {

TEST(Autostart, EnableWritesTheEntryAndDisableRemovesIt) {
    Builder builder;
    builder.plugin(make_autostart_plugin({{"--launched-at-login"}, std::nullopt}));
    auto host = testing::build_headless(builder);
    ASSERT_TRUE(host.ok());
    host->app->start({});
    // The expected path relies on the headless host putting XDG_CONFIG_HOME inside its temporary
    // home and using the product name "Zelm Test".
    const auto entry = host->home->path() / "XDG_CONFIG_HOME" / "autostart" / "Zelm Test.desktop";

    EXPECT_EQ(host->call("main", "plugin:autostart|is_enabled")["value"], false);
    ASSERT_EQ(host->call("main", "plugin:autostart|enable")["ok"], true);
    EXPECT_EQ(host->call("main", "plugin:autostart|is_enabled")["value"], true);
    std::ifstream in(entry);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\nExec=\""), std::string::npos) << text.str();
    // The quoted executable path must be followed by a space and the quoted login argument, ending
    // the line.
    EXPECT_NE(text.str().find("\" \"--launched-at-login\"\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\nName=Zelm Test\n"), std::string::npos);

    ASSERT_EQ(host->call("main", "plugin:autostart|disable")["ok"], true);
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_EQ(host->call("main", "plugin:autostart|is_enabled")["value"], false);
    EXPECT_EQ(host->call("main", "plugin:autostart|disable")["ok"], true);  // already off
}

TEST(Autostart, ExecArgumentsSurviveTheDesktopsUnquoting) {
    const struct {
        const char* arg;
        const char* written;
    } cases[] = {
        {"/opt/Zelm Dev/zelm-desktop", "\"/opt/Zelm Dev/zelm-desktop\""},
        {"100%", "\"100%%\""},
        {"a\"b", "\"a\\\\\"b\""},
        {"$HOME", "\"\\\\$HOME\""},
        {"back\\slash", "\"back\\\\\\\\slash\""},
    };
    for (const auto& c : cases) EXPECT_EQ(exec_argument(c.arg), c.written) << c.arg;
}

}  // namespace
}  // namespace zelm::autostart
