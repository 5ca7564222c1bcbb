/*
 * Drives the global-shortcut plugin with a fake desktop shell. Tests register shortcuts through
 * the page commands or register_shortcut, then simulate key events on the shell. They check what
 * the host handler heard and which scripts were evaluated in the "main" window.
 */
#include "global_shortcut_plugin.hpp"

#include <gtest/gtest.h>

#include "framework/headless/testing/fake_desktop_shell.hpp"
#include "framework/headless/testing/headless_app.hpp"

namespace zelm::global_shortcut {
namespace {

struct Heard {
    std::string shortcut;
    bool pressed;
};

struct Fixture {
    // The shell is shared with the plugin so that the test can press keys and mark hotkeys as
    // taken.
    std::shared_ptr<testing::FakeDesktopShell> shell = std::make_shared<testing::FakeDesktopShell>();
    std::vector<Heard> heard;
    testing::HeadlessApp host;
    GlobalShortcutPlugin* plugin = nullptr;

    Fixture() {
        Builder builder;
        builder.plugin(make_global_shortcut_plugin(
            [this](AppHandle&, const Hotkey& hotkey, bool pressed) { heard.push_back({hotkey.to_string(), pressed}); },
            shell));
        auto built = testing::build_headless(builder);
        EXPECT_TRUE(built.ok());
        host = std::move(*built);
        host.app->start({});
        plugin = host.app->plugin_as<GlobalShortcutPlugin>("global-shortcut");
    }
};

TEST(GlobalShortcut, PageRegistrationReachesTheHandlerAndThePageCallback) {
    Fixture f;
    const auto answer = f.host.call("main", "plugin:global-shortcut|register",
                                    {{"shortcuts", {"CmdOrCtrl+Alt+K"}}, {"handler", 7}});
    ASSERT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(f.host.call("main", "plugin:global-shortcut|is_registered", {{"shortcut", "Control+Alt+K"}})["value"],
              true);

    // The fake shell takes the canonical hotkey text and returns whether a registered hotkey
    // received the event.
    ASSERT_TRUE(f.shell->key("Control+Alt+KeyK", true));
    ASSERT_TRUE(f.shell->key("Control+Alt+KeyK", false));
    ASSERT_EQ(f.heard.size(), 2u);
    EXPECT_TRUE(f.heard[0].pressed);
    EXPECT_FALSE(f.heard[1].pressed);
    // The last script evaluated is the release, so it must carry callback id 7 and "Released".
    const auto& evaluated = f.host.backend->window("main")->evaluated;
    ASSERT_FALSE(evaluated.empty());
    EXPECT_NE(evaluated.back().find("runCallback(7,"), std::string::npos);
    EXPECT_NE(evaluated.back().find("\"Released\""), std::string::npos);

    f.host.call("main", "plugin:global-shortcut|unregister", {{"shortcuts", {"Control+Alt+K"}}});
    // After unregister the shell no longer holds the hotkey, so the simulated press is not
    // delivered.
    EXPECT_FALSE(f.shell->key("Control+Alt+KeyK", true));
    EXPECT_EQ(f.host.call("main", "plugin:global-shortcut|is_registered", {{"shortcut", "Control+Alt+K"}})["value"],
              false);
}

TEST(GlobalShortcut, AKeyHeldElsewhereOrTwiceIsAnError) {
    Fixture f;
    // Marks the hotkey as held by something else, so the shell refuses to grab it.
    f.shell->taken_hotkeys.insert("Control+Shift+KeyA");
    EXPECT_FALSE(f.plugin->register_shortcut({Hotkey::Control | Hotkey::Shift, "KeyA"}).ok());
    EXPECT_TRUE(f.plugin->register_shortcut({Hotkey::Control, "KeyB"}).ok());
    // A second registration of the same hotkey is refused by the plugin's own entry check.
    EXPECT_FALSE(f.plugin->register_shortcut({Hotkey::Control, "KeyB"}).ok());
    // "Control+" ends in an empty part, so the register command answers with an error.
    const auto bad = f.host.call("main", "plugin:global-shortcut|register", {{"shortcuts", {"Control+"}}, {"handler", 1}});
    EXPECT_EQ(bad["ok"], false);
}

}  // namespace
}  // namespace zelm::global_shortcut
