/*
 * Tests the global-shortcut handler both directly and through key presses on the fake desktop
 * shell. Only a press of exactly Control+Shift+KeyA may toggle the popout and announce the hotkey
 * to main.
 */
#include <gtest/gtest.h>

#include "popout.hpp"
#include "shell_handlers.hpp"
#include "testing/shell_host.hpp"

namespace zelm::host {
namespace {

using testing::ShellHost;

TEST(Hotkey, OnlyAPressOfExactlyControlShiftAToggles) {
    // The rows vary the modifiers, the key and the press state. An extra Alt or Super, a missing
    // modifier, another key or a release each leave the popout unbuilt and main hearing nothing,
    // so the match is exact rather than a subset test.
    const struct {
        Hotkey key;
        bool pressed;
        bool toggles;
    } cases[] = {
        {{Hotkey::Control | Hotkey::Shift, "KeyA"}, true, true},
        {{Hotkey::Control | Hotkey::Shift, "KeyA"}, false, false},
        {{Hotkey::Control | Hotkey::Shift | Hotkey::Alt, "KeyA"}, true, false},
        {{Hotkey::Control | Hotkey::Shift | Hotkey::Super, "KeyA"}, true, false},
        {{Hotkey::Shift, "KeyA"}, true, false},
        {{Hotkey::Control, "KeyA"}, true, false},
        {{Hotkey::Control | Hotkey::Shift, "KeyB"}, true, false},
    };
    for (const auto& c : cases) {
        ShellHost s;
        s.page_listens("main", kHotkeyEvent);
        on_global_shortcut(s.app(), c.key, c.pressed);
        EXPECT_EQ(s.app().has_window(kPopoutLabel), c.toggles) << c.key.to_string() << c.pressed;
        EXPECT_EQ(s.heard("main", kHotkeyEvent).size(), c.toggles ? 1u : 0u) << c.key.to_string();
    }
}

TEST(Hotkey, PressesCycleThePopoutAndAnnounceThemselvesFirst) {
    ShellHost s;
    s.page_listens("main", kHotkeyEvent);
    // Press, then release: only the press acts. It leaves one visible, focused popout at the chat
    // path, and main hears one null payload.
    ASSERT_TRUE(s.shell->key("Control+Shift+KeyA", true));
    ASSERT_TRUE(s.shell->key("Control+Shift+KeyA", false));
    const auto* popout = s.backend().window(kPopoutLabel);
    ASSERT_NE(popout, nullptr);
    EXPECT_EQ(popout->url, "zelm-app://localhost/chat/");
    EXPECT_TRUE(popout->geometry.visible && popout->geometry.focused);
    EXPECT_EQ(s.heard("main", kHotkeyEvent), std::vector<Json>{nullptr});
    EXPECT_TRUE(s.heard(kPopoutLabel, kHotkeyEvent).empty());  // built after the event

    // Further presses alternate: the second press hides the popout and the third shows it again.
    s.shell->key("Control+Shift+KeyA", true);
    EXPECT_FALSE(s.backend().window(kPopoutLabel)->geometry.visible);
    s.shell->key("Control+Shift+KeyA", true);
    EXPECT_TRUE(s.backend().window(kPopoutLabel)->geometry.visible);

    s.backend().user_close("main");  // still works without `main`
    s.shell->key("Control+Shift+KeyA", true);
    EXPECT_FALSE(s.backend().window(kPopoutLabel)->geometry.visible);
}

}  // namespace
}  // namespace zelm::host
