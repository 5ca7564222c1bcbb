/*
 * Drives a headless host with a fake desktop through the main tray. Menu clicks and icon events go
 * in through the fake shell. The tests then read back main's visibility and focus, the tray-click
 * and close-requested payloads its page heard, whether the popout exists and the loop's stop code.
 * Each case builds its own ShellHost, so no state carries over between cases.
 */
#include <gtest/gtest.h>

#include "popout.hpp"
#include "shell_handlers.hpp"
#include "testing/shell_host.hpp"

namespace zelm::host {
namespace {

using testing::ShellHost;

TEST(Tray, MainTrayCarriesTheMenuTooltipAndTheConfiguredImage) {
    // Sixteen bytes fill a 2 by 2 image at four RGBA bytes per pixel.
    const RgbaImage image{std::vector<std::uint8_t>(16, 200), 2, 2};
    ShellHost s({"zelm-desktop"}, {}, [&](AppContext& context) {
        context.tray = TrayConfig{"main", "Zelm", image, false, true};
    });
    const auto* tray = s.shell->tray(kMainTrayId);
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->tooltip, "Zelm");
    ASSERT_TRUE(tray->image.has_value());
    EXPECT_EQ(tray->image->rgba, image.rgba);
    EXPECT_TRUE(tray->show_menu_on_left_click);
    // Without a configured image there is nothing to show but the blank slot.
    EXPECT_FALSE(ShellHost().shell->tray(kMainTrayId)->image.has_value());

    std::vector<std::string> rows;
    for (const auto& e : tray->menu) {
        // Each entry becomes one row: a separator as ---, a missing accelerator as an empty field
        // and a disabled item with |off, so the expected rows also say every item is enabled.
        rows.push_back(e.separator ? "---" : e.id + "|" + e.text + "|" + e.accelerator.value_or("") + (e.enabled ? "" : "|off"));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"open-home|Open Zelm|", "new-chat|New chat|CmdOrCtrl+Shift+A", "---",
                                              "settings|Settings\u2026|", "---", "quit|Quit Zelm|CmdOrCtrl+Q"}));
}

TEST(Tray, MenuItemsAct) {
    const struct {
        const char* id;
        std::vector<Json> tray_clicks;
        bool shows_main;
        bool opens_popout;
    } cases[] = {
        {"open-home", {}, true, false},
        {"settings", {"settings"}, true, false},
        {"new-chat", {}, false, true},
        {"custom-item", {"custom-item"}, false, false},
    };
    for (const auto& c : cases) {
        ShellHost s;
        s.page_listens("main", kTrayClickEvent);
        // `main` is hidden first, so a visible `main` afterwards proves the item showed it.
        ASSERT_TRUE(s.app().hide_window("main").ok());
        s.shell->click_menu(kMainTrayId, c.id);
        // Only settings and unknown ids emit tray-click; open-home shows `main` without one.
        EXPECT_EQ(s.heard("main", kTrayClickEvent), c.tray_clicks) << c.id;
        EXPECT_EQ(s.backend().window("main")->geometry.visible, c.shows_main) << c.id;
        EXPECT_EQ(s.app().has_window(kPopoutLabel), c.opens_popout) << c.id;
    }
}

TEST(Tray, QuitEndsWithZeroAndHidesMain) {
    ShellHost s;
    s.shell->click_menu(kMainTrayId, "quit");
    s.backend().pump();
    // Nothing listens for close-requested, so no page answers and quit goes straight to exit 0.
    EXPECT_EQ(s.backend().stop_code(), 0);
    EXPECT_FALSE(s.backend().window("main")->geometry.visible);
}

TEST(Tray, QuitAsksAPageHoldingUnsavedWorkInFrontAndEndsWhenThePageLetsItGo) {
    ShellHost s;
    s.page_listens("main", "close-requested");
    ASSERT_TRUE(s.app().hide_window("main").ok());
    // Main's page now listens, so quit shows the hidden `main`, asks it with "quit" and leaves the
    // loop running.
    s.shell->click_menu(kMainTrayId, "quit");
    s.backend().pump();
    EXPECT_FALSE(s.backend().loop_stopped());
    EXPECT_TRUE(s.backend().window("main")->geometry.visible);
    EXPECT_EQ(s.heard("main", "close-requested"), std::vector<Json>{"quit"});

    // The page that lets its work go calls process exit itself, and that stop code is the one
    // checked.
    EXPECT_EQ(s.host.call("main", "plugin:process|exit", {{"code", 0}})["ok"], true);
    s.backend().pump();
    EXPECT_EQ(s.backend().stop_code(), 0);
}

TEST(Tray, QuitDoesNotWaitASecondTimeForAPageThatNeverRanTheQuestion) {
    ShellHost s;
    s.page_listens("main", "close-requested");
    // The page never runs the question, so the first quit leaves the loop running and the second
    // one ends it.
    s.backend().page_hangs("main");
    s.shell->click_menu(kMainTrayId, "quit");
    s.backend().pump();
    EXPECT_FALSE(s.backend().loop_stopped());
    s.shell->click_menu(kMainTrayId, "quit");
    s.backend().pump();
    EXPECT_EQ(s.backend().stop_code(), 0);
}

TEST(Tray, OnlyLeftClicksBringMainForward) {
    using E = TrayIconEvent;
    const struct {
        E event;
        bool shows;
    } cases[] = {
        {{E::Kind::Click, E::Button::Left, E::State::Down}, true},
        {{E::Kind::Click, E::Button::Left, E::State::Up}, true},
        {{E::Kind::Click, E::Button::Right, E::State::Up}, false},
        {{E::Kind::Click, E::Button::Middle, E::State::Up}, false},
        {{E::Kind::DoubleClick, E::Button::Left, E::State::Up}, false},
        {{E::Kind::Enter, E::Button::Left, E::State::Up}, false},
        {{E::Kind::Move, E::Button::Left, E::State::Up}, false},
        {{E::Kind::Leave, E::Button::Left, E::State::Up}, false},
    };
    for (const auto& c : cases) {
        ShellHost s;
        // Minimising first makes unminimize part of the expected three calls.
        s.backend().user_minimize("main");
        // Only calls recorded after this mark count, so start-up window calls are left out.
        const auto from = s.backend().calls().size();
        s.shell->tray_event(kMainTrayId, c.event);
        const auto expected = c.shows ? std::vector<std::string>{"unminimize main", "show main", "focus main"}
                                      : std::vector<std::string>{};
        EXPECT_EQ(s.calls_since(from), expected);
    }
}

TEST(Tray, AClosedMainIsBuiltAgainByOpenSettingsAndClicks) {
    for (const char* action : {"open-home", "settings", "click"}) {
        ShellHost s;
        ASSERT_TRUE(toggle_popout(s.app(), std::nullopt).ok());
        s.backend().user_close("main");
        ASSERT_FALSE(s.app().has_window("main"));
        if (std::string(action) == "click") {
            s.shell->tray_event(kMainTrayId, {TrayIconEvent::Kind::Click, TrayIconEvent::Button::Left,
                                              TrayIconEvent::State::Up});
        } else {
            s.shell->click_menu(kMainTrayId, action);
        }
        ASSERT_TRUE(s.app().has_window("main")) << action;
        const auto* main = s.backend().window("main");
        EXPECT_TRUE(main->geometry.visible && main->geometry.focused) << action;
        // The test context's title shows that `main` was built again from the configuration.
        EXPECT_EQ(main->config.title, "Zelm (test)");
    }
}

TEST(Tray, SettingsReachesARebuiltMainOnceItsPageListens) {
    ShellHost s;
    s.backend().user_close("main");
    s.shell->click_menu(kMainTrayId, "settings");
    ASSERT_TRUE(s.app().has_window("main"));
    s.backend().pump();
    EXPECT_TRUE(s.heard("main", kTrayClickEvent).empty());  // nothing listens yet
    // Once the page listens, the held text arrives, exactly once.
    s.page_listens("main", kTrayClickEvent);
    s.backend().pump();
    EXPECT_EQ(s.heard("main", kTrayClickEvent), std::vector<Json>{"settings"});
    // A second listen does not deliver it again.
    s.page_listens("main", kTrayClickEvent);
    s.backend().pump();
    EXPECT_EQ(s.heard("main", kTrayClickEvent), std::vector<Json>{"settings"});

    // A main that was listening all along hears it once, at once.
    ShellHost live;
    live.page_listens("main", kTrayClickEvent);
    live.shell->click_menu(kMainTrayId, "settings");
    // A second listen right after the click still leaves one delivery.
    live.page_listens("main", kTrayClickEvent);
    live.backend().pump();
    EXPECT_EQ(live.heard("main", kTrayClickEvent), std::vector<Json>{"settings"});
}

TEST(Tray, TheConfiguredIconHasNoMenuAndNoHandlers) {
    auto context = zelm::testing::test_context();
    context.tray = TrayConfig{"main", "Zelm", {std::vector<std::uint8_t>(16, 255), 2, 2}, false, true};
    const auto spec = configured_tray(context);
    ASSERT_TRUE(spec.has_value());
    EXPECT_EQ(spec->id, "main");
    EXPECT_EQ(spec->tooltip, "Zelm");
    ASSERT_TRUE(spec->image.has_value());
    EXPECT_TRUE(spec->menu.empty());
    EXPECT_FALSE(spec->on_icon_event);
    EXPECT_FALSE(spec->on_menu_event);
    // A context without a tray yields no spec.
    EXPECT_FALSE(configured_tray(zelm::testing::test_context()).has_value());
}

}  // namespace
}  // namespace zelm::host
