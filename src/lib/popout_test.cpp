/*
 * Drives the popout through the toggle_popout_chat command and through toggle_popout directly, on
 * a headless app started with on_run_event. The first toggle builds the window for the agent
 * given. Later toggles hide it or raise it without changing its agent. Bad arguments, a failed
 * build, or a call from a window outside the command's ACL leave no popout.
 */
#include <gtest/gtest.h>

#include "framework/headless/testing/headless_app.hpp"
#include "own_command.hpp"
#include "popout.hpp"
#include "run_event.hpp"

namespace zelm::host {
namespace {

using testing::build_headless;
using testing::HeadlessApp;

// Each test gets a fresh app with only the popout command registered, started with the host's
// run-loop callback, so window closes go through the host's exit rule.
HeadlessApp host_with_command() {
    Builder builder;
    builder.command(kTogglePopoutChat, toggle_popout_chat_command());
    auto host = build_headless(builder);
    EXPECT_TRUE(host.ok());
    host->app->start(on_run_event);
    return std::move(*host);
}

const HeadlessBackend::Window* popout(const HeadlessApp& host) { return host.backend->window(kPopoutLabel); }

TEST(Popout, FirstToggleBuildsTheWindowForTheAgent) {
    auto host = host_with_command();
    const auto answer = host.call("main", kTogglePopoutChat, {{"agentId", "agent_A"}});
    // The answer echoes the request id, so that id is taken from the answer itself, and only ok
    // and the null value are really checked.
    EXPECT_EQ(answer, Json({{"id", answer["id"]}, {"ok", true}, {"value", nullptr}}));
    const auto* w = popout(host);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->url, "zelm-app://localhost/chat/agent_A");
    EXPECT_EQ(w->config.title, "Zelm Chat");
    EXPECT_EQ(w->config.width, 460);
    EXPECT_EQ(w->config.height, 620);
    EXPECT_EQ(w->config.min_width, 360);
    EXPECT_EQ(w->config.min_height, 480);
    EXPECT_TRUE(w->config.resizable);
    EXPECT_TRUE(w->geometry.visible && w->geometry.focused);
}

// Each id is percent-encoded once as one segment. "a/b" becomes "a%2Fb", and "%" is itself
// encoded, so "agent%201" becomes "agent%25201" and decodes back to the same id. Only "", "." and
// ".." fall back to "/chat/".
TEST(Popout, TheAgentIdStaysOneSegmentOfTheChatRoute) {
    const struct {
        Json args;
        const char* url;  // null: the call fails and no window opens
    } cases[] = {
        {Json::object(), "zelm-app://localhost/chat/"},
        {{{"agentId", nullptr}}, "zelm-app://localhost/chat/"},
        {{{"agentId", ""}}, "zelm-app://localhost/chat/"},
        {{{"agentId", "A"}}, "zelm-app://localhost/chat/A"},
        // Spaces are part of the id: it is passed as it is, encoded once.
        {{{"agentId", " agent_1 "}}, "zelm-app://localhost/chat/%20agent_1%20"},
        {{{"agentId", "  "}}, "zelm-app://localhost/chat/%20%20"},
        {{{"agentId", "\tagent 1\n"}}, "zelm-app://localhost/chat/%09agent%201%0A"},
        {{{"agentId", "agent%201"}}, "zelm-app://localhost/chat/agent%25201"},
        {{{"agentId", "a/b"}}, "zelm-app://localhost/chat/a%2Fb"},
        {{{"agentId", "a?tab=x"}}, "zelm-app://localhost/chat/a%3Ftab%3Dx"},
        {{{"agentId", "a#frag"}}, "zelm-app://localhost/chat/a%23frag"},
        {{{"agentId", "../../settings"}}, "zelm-app://localhost/chat/..%2F..%2Fsettings"},
        {{{"agentId", ".."}}, "zelm-app://localhost/chat/"},
        {{{"agentId", "."}}, "zelm-app://localhost/chat/"},
        {{{"agentId", "//evil.example"}}, "zelm-app://localhost/chat/%2F%2Fevil.example"},
        {{{"agentId", "%2e%2e"}}, "zelm-app://localhost/chat/%252e%252e"},
        {{{"agentId", 5}}, nullptr},
        {{{"agentId", true}}, nullptr},
        {{{"agentId", Json::array({"A"})}}, nullptr},
    };
    // Each case gets its own host, because once the popout exists a toggle never changes its URL.
    for (const auto& c : cases) {
        auto host = host_with_command();
        const auto answer = host.call("main", kTogglePopoutChat, c.args);
        // A number, a bool or an array is refused in the command before toggle_popout runs, so no
        // window is built.
        if (!c.url) {
            EXPECT_EQ(answer["ok"], false) << c.args;
            EXPECT_TRUE(answer["error"].get<std::string>().starts_with("invalid args for command toggle_popout_chat: "))
                << answer;
            EXPECT_EQ(popout(host), nullptr) << c.args;
            continue;
        }
        EXPECT_EQ(answer["ok"], true) << c.args;
        ASSERT_NE(popout(host), nullptr) << c.args;
        EXPECT_EQ(popout(host)->url, c.url) << c.args;
    }
}

TEST(Popout, TogglesBetweenHiddenAndShownKeepingItsAgent) {
    auto host = host_with_command();
    ASSERT_TRUE(toggle_popout(*host.app, "A").ok());
    ASSERT_TRUE(toggle_popout(*host.app, "B").ok());  // shown and focused -> hidden
    EXPECT_FALSE(popout(host)->geometry.visible);
    ASSERT_TRUE(toggle_popout(*host.app, "B").ok());  // hidden -> shown and focused, still agent A
    EXPECT_TRUE(popout(host)->geometry.visible && popout(host)->geometry.focused);
    // The URL still names A: an existing popout is only shown or hidden, never rebuilt for a new
    // agent.
    EXPECT_EQ(popout(host)->url, "zelm-app://localhost/chat/A");
}

TEST(Popout, AVisibleButUnfocusedPopoutIsBroughtForwardNotHidden) {
    auto host = host_with_command();
    ASSERT_TRUE(toggle_popout(*host.app, std::nullopt).ok());
    // Focus moves to main, which leaves the popout visible but unfocused, so the next toggle
    // raises it instead of hiding it.
    host.backend->user_focus("main");
    ASSERT_TRUE(toggle_popout(*host.app, std::nullopt).ok());
    EXPECT_TRUE(popout(host)->geometry.visible && popout(host)->geometry.focused);
}

TEST(Popout, AMinimisedPopoutGetsShowAndFocusButNoUnminimise) {
    auto host = host_with_command();
    ASSERT_TRUE(toggle_popout(*host.app, std::nullopt).ok());
    host.backend->user_minimize(kPopoutLabel);
    // Calls recorded before the second toggle are skipped, so what is left is exactly what that
    // toggle asked the backend for.
    const auto before = host.backend->calls().size();
    ASSERT_TRUE(toggle_popout(*host.app, std::nullopt).ok());
    const std::vector<std::string> after(host.backend->calls().begin() + static_cast<long>(before),
                                         host.backend->calls().end());
    // The minimised popout takes the show-and-focus branch, and that branch makes no unminimise
    // call.
    EXPECT_EQ(after, (std::vector<std::string>{"show popout-chat", "focus popout-chat"}));
}

TEST(Popout, AClosedPopoutIsBuiltAgainForTheNextAgent) {
    auto host = host_with_command();
    ASSERT_TRUE(toggle_popout(*host.app, "A").ok());
    // Closing destroys the window, so the next toggle finds none and builds it again with B's
    // path.
    host.backend->user_close(kPopoutLabel);
    ASSERT_TRUE(toggle_popout(*host.app, "B").ok());
    EXPECT_EQ(popout(host)->url, "zelm-app://localhost/chat/B");
}

TEST(Popout, AFailedBuildIsTheCommandsAnswer) {
    auto host = host_with_command();
    // Window creation is the only failure toggle_popout passes back, and the backend's message
    // becomes the command's error text.
    host.backend->fail("create");
    const auto answer = host.call("main", kTogglePopoutChat);
    EXPECT_EQ(answer["ok"], false);
    EXPECT_EQ(answer["error"], "create failed");
}

TEST(Popout, CommandRefusesBadArgumentsAndForeignWindows) {
    auto host = host_with_command();
    const auto bad = host.call("main", kTogglePopoutChat, {{"agentId", 42}});
    EXPECT_EQ(bad["ok"], false);
    EXPECT_EQ(bad["error"],
              "invalid args for command toggle_popout_chat: invalid type: number, expected a string for key `agentId`");
    EXPECT_EQ(popout(host), nullptr);

    // A window on a foreign origin; the ACL refuses the command before the handler runs, so no
    // popout appears.
    ASSERT_TRUE(host.app->create_window(testing::window_config("console-agent-1", "https://console.example/")).ok());
    const auto foreign = host.call("console-agent-1", kTogglePopoutChat);
    EXPECT_EQ(foreign["error"], "Command toggle_popout_chat not allowed by ACL");
    EXPECT_EQ(popout(host), nullptr);
}

}  // namespace
}  // namespace zelm::host
