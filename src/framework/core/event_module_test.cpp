/*
 * Tests the event plugin through a headless app with two windows, main and popout-chat. Pages
 * subscribe by calling plugin:event|listen, the host emits, and each test reads the scripts the
 * headless backend recorded as evaluated in each window. Each delivery to a page appears as one
 * evaluated runCallback script carrying the page's handler number, the event name, the listener id
 * and the payload, so counting a window's scripts counts its deliveries. Host-side listeners
 * registered with app->listen get the payload directly, and focus and navigation are driven
 * through the backend to see which subscriptions they reach or end.
 */
#include <gtest/gtest.h>

#include "framework/headless/testing/headless_app.hpp"

namespace zelm {
namespace {

using testing::HeadlessApp;

// Builds and starts the app, then opens popout-chat on /chat/ beside main, which the tests use
// without creating it. Setup failures are reported by EXPECT, but the host is still returned.
HeadlessApp two_windows() {
    Builder builder;
    auto host = testing::build_headless(builder);
    EXPECT_TRUE(host.ok());
    host->app->start(nullptr);
    EXPECT_TRUE(host->app->create_window(testing::window_config("popout-chat", "/chat/")).ok());
    return std::move(*host);
}

// Returns the listener id from the answer's value, or 0 when the answer has none. The handler
// number is what a delivered script later passes to runCallback.
std::uint64_t listen(HeadlessApp& host, const std::string& window, const std::string& event, const Json& target,
                     int handler) {
    const auto answer =
        host.call(window, "plugin:event|listen", {{"event", event}, {"target", target}, {"handler", handler}});
    EXPECT_EQ(answer["ok"], true) << answer;
    return answer.value("value", 0u);
}

// Target that matches listeners in every window.
const Json kAny = {{"kind", "Any"}};

// Scripts evaluated in the window so far, in order; each page delivery adds one.
std::vector<std::string> evaluated(const HeadlessApp& host, const std::string& label) {
    return host.backend->window(label)->evaluated;
}

// One emit reaches both pages and the host listener once each. The script for main is compared
// byte for byte: handler 11, the event name, the id that listen returned, and the payload.
TEST(Events, EmitReachesEveryListeningPageAndHostListener) {
    auto host = two_windows();
    const auto main_id = listen(host, "main", "deep-link", kAny, 11);
    listen(host, "popout-chat", "deep-link", kAny, 22);
    std::vector<Json> heard;
    ASSERT_TRUE(host.app->listen("deep-link", EventTarget::any(), [&](const Json& p) { heard.push_back(p); }).ok());

    ASSERT_TRUE(host.app->emit("deep-link", "zelm://agents/1").ok());
    EXPECT_EQ(heard, std::vector<Json>{"zelm://agents/1"});
    ASSERT_EQ(evaluated(host, "main").size(), 1u);
    EXPECT_EQ(evaluated(host, "main")[0],
              "window.__ZELM_IPC__&&window.__ZELM_IPC__.runCallback(11,{\"event\":\"deep-link\",\"id\":" +
                  std::to_string(main_id) + ",\"payload\":\"zelm://agents/1\"})");
    ASSERT_EQ(evaluated(host, "popout-chat").size(), 1u);
}

// Main's Any listener hears nothing. Popout-chat's Any listener (2) and its window-targeted
// listener (3) both match, so popout-chat evaluates two scripts.
TEST(Events, EmitToAWindowReachesOnlyThatWindow) {
    auto host = two_windows();
    listen(host, "main", "ping", kAny, 1);
    listen(host, "popout-chat", "ping", kAny, 2);
    listen(host, "popout-chat", "ping", {{"kind", "WebviewWindow"}, {"label", "popout-chat"}}, 3);
    const auto answer = host.call("main", "plugin:event|emit_to",
                                  {{"target", {{"kind", "WebviewWindow"}, {"label", "popout-chat"}}},
                                   {"event", "ping"},
                                   {"payload", nullptr}});
    EXPECT_EQ(answer["ok"], true);
    EXPECT_TRUE(evaluated(host, "main").empty());
    EXPECT_EQ(evaluated(host, "popout-chat").size(), 2u);
}

// The payload true marks main gaining focus; popout-chat has no listener, so nothing is evaluated
// there.
TEST(Events, FocusChangesGoToTheirWindowOnly) {
    auto host = two_windows();
    listen(host, "main", "window-focus-changed", {{"kind", "WebviewWindow"}, {"label", "main"}}, 5);
    host.backend->user_focus("main");
    ASSERT_FALSE(evaluated(host, "main").empty());
    EXPECT_NE(evaluated(host, "main").back().find("\"payload\":true"), std::string::npos);
    EXPECT_TRUE(evaluated(host, "popout-chat").empty());
}

// Main's own subscription ends through unlisten, whose value is null. Popout-chat's subscription
// ends only through the navigation below, so the emit afterwards reaches neither window.
TEST(Events, UnlistenAndNavigationEndASubscription) {
    auto host = two_windows();
    const auto id = listen(host, "main", "tick", kAny, 1);
    const auto other = listen(host, "popout-chat", "tick", kAny, 1);
    // A page cannot remove another page's listener.
    EXPECT_EQ(host.call("main", "plugin:event|unlisten", {{"event", "tick"}, {"eventId", other}})["ok"], true);
    EXPECT_EQ(host.call("main", "plugin:event|unlisten", {{"event", "tick"}, {"eventId", id}})["value"], nullptr);
    // A committed navigation drops the listeners the previous page in that window registered.
    host.backend->navigate("popout-chat", "zelm-app://localhost/chat/");
    ASSERT_TRUE(host.app->emit("tick", 1).ok());
    EXPECT_TRUE(evaluated(host, "main").empty());
    EXPECT_TRUE(evaluated(host, "popout-chat").empty());
}

// Each bad name is refused by both listen and emit with the same error. The valid sample shows
// that ':' and '/' pass, so URL-like names work. An unknown target kind comes back wrapped in the
// command's args error.
TEST(Events, NamesAndTargetsAreChecked) {
    auto host = two_windows();
    for (const char* bad : {"", "with space", "semi;colon", "quote\""}) {
        const auto answer = host.call("main", "plugin:event|listen", {{"event", bad}, {"target", kAny}, {"handler", 1}});
        EXPECT_EQ(answer["error"], "invalid event name") << bad;
        EXPECT_EQ(host.call("main", "plugin:event|emit", {{"event", bad}})["error"], "invalid event name") << bad;
    }
    EXPECT_TRUE(is_valid_event_name("deep-link://new-url_2"));
    const auto answer = host.call("main", "plugin:event|listen", {{"event", "x"}, {"target", {{"kind", "Moon"}}}, {"handler", 1}});
    EXPECT_EQ(answer["error"], "invalid args for command plugin:event|listen: unknown target kind Moon");
}

// The payload combines a closing script tag, U+2028 and quote-then-code text. It must reach the
// page as a JSON string value and parse back unchanged.
TEST(Events, PayloadsCannotBreakOutOfTheScript) {
    auto host = two_windows();
    listen(host, "main", "x", kAny, 1);
    ASSERT_TRUE(host.app->emit("x", "</script>\u2028\"); alert(1); (\"").ok());
    const auto script = evaluated(host, "main").at(0);
    EXPECT_EQ(script.find('\xe2'), std::string::npos);  // non-ASCII is escaped
    // The script ends in "})". Cutting from just after the comma, and dropping the final
    // character, leaves exactly the JSON argument.
    const auto json_start = script.find(",{");
    const auto payload = Json::parse(script.substr(json_start + 1, script.size() - json_start - 2));
    EXPECT_EQ(payload["payload"], "</script>\u2028\"); alert(1); (\"");
}

}  // namespace
}  // namespace zelm
