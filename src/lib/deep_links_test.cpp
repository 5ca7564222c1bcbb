/*
 * Tests how deep links reach the web UI, driven through ShellHost on a headless backend, either
 * when a second launch hands over its arguments or when the deep-link plugin emits new URLs. The
 * tests check that each link is heard once and that main is unminimized, shown and focused, or
 * built again if it was closed. A link that started the program is only kept for get_current, and
 * no earlier link is replayed into a rebuilt main.
 */
#include <gtest/gtest.h>

#include "popout.hpp"
#include "shell_handlers.hpp"
#include "testing/shell_host.hpp"

namespace zelm::host {
namespace {

using testing::ShellHost;

TEST(SecondLaunch, EachLinkArrivesOnceAndMainComesForward) {
    const struct {
        std::vector<std::string> args;
        std::vector<Json> links;
    } cases[] = {
        {{"zelm-desktop", "zelm://chat/a1"}, {"zelm://chat/a1"}},
        {{"zelm-desktop", "ZELM://chat/a1"}, {"zelm://chat/a1"}},
        {{"zelm-desktop", "--launched-at-login", "zelm://chat/a1"}, {"zelm://chat/a1"}},
        {{"zelm-desktop", "zelm://connect/callback?status=ok|x", "zelm://b"}, {"zelm://connect/callback?status=ok|x", "zelm://b"}},
        {{"zelm-desktop", "zelm://chat/a|b"}, {"zelm://chat/a|b"}},
        {{"zelm-desktop"}, {}},
        {{"zelm-desktop", "--launched-at-login"}, {}},
        {{"zelm-desktop", "https://zelm.example/"}, {}},
    };
    for (const auto& c : cases) {
        // A fresh host for each row, so nothing heard in one row carries into the next.
        ShellHost s;
        s.page_listens("main", kDeepLinkEvent);
        s.backend().user_minimize("main");
        on_second_instance(s.app(), c.args, "/home/user");
        EXPECT_EQ(s.heard("main", kDeepLinkEvent), c.links) << c.args.back();
        const auto* main = s.backend().window("main");
        EXPECT_TRUE(main->geometry.visible && main->geometry.focused && !main->geometry.minimized) << c.args.back();
    }
}

// With main closed and a popout listening, the second launch must build main again, and the popout
// still hears the link.
TEST(SecondLaunch, AClosedMainIsBuiltAgain) {
    ShellHost s;
    ASSERT_TRUE(toggle_popout(s.app(), "a1").ok());
    s.page_listens(kPopoutLabel, kDeepLinkEvent);
    s.backend().user_close("main");
    on_second_instance(s.app(), {"zelm-desktop", "zelm://chat/a1"}, "/");
    EXPECT_TRUE(s.app().has_window("main"));
    EXPECT_EQ(s.heard(kPopoutLabel, kDeepLinkEvent), std::vector<Json>{"zelm://chat/a1"});
}

TEST(DeepLinks, ARebuiltMainNeverReceivesAnOldLink) {
    // The link that started the program, then one handed over later.
    ShellHost s({"zelm-desktop", "zelm://chat/launch"});
    // The link the program started with is available through get_current.
    EXPECT_EQ(s.host.call("main", "plugin:deep-link|get_current")["value"], Json::array({"zelm://chat/launch"}));
    s.page_listens("main", kDeepLinkEvent);
    on_second_instance(s.app(), {"zelm-desktop", "zelm://auth/callback?code=c1"}, "/");
    EXPECT_EQ(s.heard("main", kDeepLinkEvent), std::vector<Json>{"zelm://auth/callback?code=c1"});

    // Closing main and reopening it from the tray menu builds a new main. After a pump it must
    // hear nothing, and get_current returns null, so neither the launch link nor the handed-over
    // link is replayed.
    s.backend().user_close("main");
    s.shell->click_menu(kMainTrayId, "open-home");
    ASSERT_TRUE(s.app().has_window("main"));
    s.page_listens("main", kDeepLinkEvent);
    s.backend().pump();
    EXPECT_TRUE(s.heard("main", kDeepLinkEvent).empty());
    EXPECT_EQ(s.host.call("main", "plugin:deep-link|get_current")["value"], nullptr);
}

TEST(DeepLinks, ALinkThatArrivesWithMainClosedReachesTheRebuiltMainOnce) {
    const std::vector<std::vector<std::string>> launches = {
        {"zelm-desktop", "zelm://chat/a1"},                         // taken by the plugin
        {"zelm-desktop", "--launched-at-login", "zelm://chat/a1"},  // only seen raw
    };
    // Each row takes one of the two delivery paths noted beside it. Registering the listener twice
    // and pumping must still yield exactly one copy, and get_current stays null because the link
    // came from a second launch.
    for (const auto& args : launches) {
        ShellHost s;
        s.backend().user_close("main");
        on_second_instance(s.app(), args, "/");
        ASSERT_TRUE(s.app().has_window("main"));
        s.page_listens("main", kDeepLinkEvent);
        s.page_listens("main", kDeepLinkEvent);
        s.backend().pump();
        EXPECT_EQ(s.heard("main", kDeepLinkEvent), std::vector<Json>{"zelm://chat/a1"}) << args[1];
        EXPECT_EQ(s.host.call("main", "plugin:deep-link|get_current")["value"], nullptr) << args[1];
    }
}

TEST(DeepLinks, ALinkThatStartsTheProgramIsOnlyKept) {
    // A link in the program's own arguments is stored for get_current and not emitted as an event.
    ShellHost s({"zelm-desktop", "zelm://chat/a1"});
    EXPECT_EQ(s.host.call("main", "plugin:deep-link|get_current")["value"], Json::array({"zelm://chat/a1"}));
    EXPECT_TRUE(s.heard("main", kDeepLinkEvent).empty());
}

TEST(DeepLinks, EveryURLOfAnEventIsSentAndShowsMain) {
    ShellHost s;
    s.page_listens("main", kDeepLinkEvent);
    // Only backend calls made after this point are compared.
    const auto from = s.backend().calls().size();
    ASSERT_TRUE(s.app().emit("deep-link://new-url", Json::array({"zelm://a/1", "zelm://b/2"})).ok());
    EXPECT_EQ(s.heard("main", kDeepLinkEvent), (std::vector<Json>{"zelm://a/1", "zelm://b/2"}));
    // Each of the event's two URLs is emitted and brings main forward, so the unminimize, show and
    // focus sequence appears twice.
    EXPECT_EQ(s.calls_since(from), (std::vector<std::string>{"unminimize main", "show main", "focus main",
                                                             "unminimize main", "show main", "focus main"}));
}

}  // namespace
}  // namespace zelm::host
