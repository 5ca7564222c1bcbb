/*
 * Runs the host's plugins and on_run_event on a headless loop and checks which actions end it.
 * Closing windows alone keeps the loop alive, while quit, the process plugin's exit and its
 * restart stop it with their code. A stopped loop leaves a window-state file that records main as
 * hidden. Further tests check that main is hidden before the decision, that a failed hide changes
 * nothing, and that the blocking run returns the code.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/headless/testing/headless_app.hpp"
#include "plugins.hpp"
#include "run_event.hpp"

namespace zelm::host {
namespace {

using testing::build_headless;
using testing::HeadlessApp;

// The host's plugins and callback on the headless loop, with `main` open.
HeadlessApp started_host(RunEventCallback callback = on_run_event) {
    Builder builder;
    for (auto& plugin : host_plugins("pk_test_key")) builder.plugin(std::move(plugin));
    auto host = build_headless(builder);
    EXPECT_TRUE(host.ok()) << (host.ok() ? "" : host.error().message);
    // The callback is a parameter so that a test can wrap on_run_event and record the exit
    // requests it sees.
    host->app->start(std::move(callback));
    return std::move(*host);
}

Json saved_window_state(const HeadlessApp& host) {
    // The window-state plugin writes this file in the data directory; null means it was never
    // written.
    std::ifstream in(host.app->paths().data_dir / ".window-state.json");
    if (!in) return nullptr;
    return Json::parse(in);
}

struct ExitCase {
    const char* name;
    std::function<void(HeadlessApp&)> act;
    std::optional<int> exit_code;  // empty: the process keeps running
};

class RunEvents : public ::testing::TestWithParam<ExitCase> {};

TEST_P(RunEvents, EndTheProcessOnlyOnAnExplicitExit) {
    auto host = started_host();
    GetParam().act(host);
    // Lets the backend handle what the action queued, including any exit request and its callback,
    // before the decision is checked.
    host.backend->pump();
    EXPECT_EQ(host.app->exit_decided(), GetParam().exit_code.has_value());
    EXPECT_EQ(host.backend->loop_stopped(), GetParam().exit_code.has_value());
    if (const auto code = GetParam().exit_code) {
        // In closing_main_then_quit, main is already gone, so only the presence of its record is
        // required, not its visibility.
        const bool main_open = host.app->has_window("main");
        EXPECT_EQ(host.app->finish(*host.backend->stop_code()), *code);
        const auto state = saved_window_state(host);
        ASSERT_TRUE(state.is_object()) << "window state not written";
        ASSERT_TRUE(state.contains("main"));
        // `main` is hidden on the way out, and its record says so.
        if (main_open) {
            EXPECT_EQ(state["main"]["visible"], false);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    HeadlessLoop, RunEvents,
    ::testing::Values(
        ExitCase{"last_window_closed_keeps_running", [](HeadlessApp& h) { h.backend->user_close("main"); },
                 std::nullopt},
        ExitCase{"quit_exits_with_0", [](HeadlessApp& h) { h.app->exit(0); }, 0},
        ExitCase{"exit_command_with_3_exits_with_3",
                 [](HeadlessApp& h) { EXPECT_EQ(h.call("main", "plugin:process|exit", {{"code", 3}})["ok"], true); },
                 3},
        ExitCase{"restart_exits_with_the_restart_code",
                 [](HeadlessApp& h) { EXPECT_EQ(h.call("main", "plugin:process|restart")["ok"], true); },
                 kRestartExitCode},
        ExitCase{"closing_main_then_quit_still_exits",
                 [](HeadlessApp& h) {
                     // On its own this close raises a request without a code, which on_run_event
                     // cancels; the exit(0) that follows carries a code and ends the loop.
                     h.backend->user_close("main");
                     h.app->exit(0);
                 },
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunEvents, ClosingMainWhileThePopoutIsOpenRaisesNoExitRequest) {
    std::vector<std::optional<std::int32_t>> requests;
    auto host = started_host([&](AppHandle& app, RunEvent& event) {
        if (event.kind == RunEventKind::ExitRequested) requests.push_back(event.exit_code);
        on_run_event(app, event);
    });
    ASSERT_TRUE(host.app->create_window(testing::window_config("popout-chat", "/chat/")).ok());
    host.backend->user_close("main");
    // The popout is still open, so closing main raises no exit request at all.
    EXPECT_TRUE(requests.empty());
    host.backend->user_close("popout-chat");
    ASSERT_EQ(requests.size(), 1u);
    // The last window closing raises a request with no code, so on_run_event prevents it and no
    // exit is decided.
    EXPECT_FALSE(requests[0].has_value());
    EXPECT_FALSE(host.app->exit_decided());
}

TEST(RunEvents, AnExitRequestHidesMainBeforeItIsDecided) {
    auto host = started_host();
    // main starts out visible, so the later false can only come from the callback's hide.
    ASSERT_TRUE(host.backend->window("main")->geometry.visible);
    host.app->exit(0);
    host.backend->pump();
    EXPECT_FALSE(host.backend->window("main")->geometry.visible);
}

TEST(RunEvents, AFailureToHideMainDoesNotChangeTheDecision) {
    auto host = started_host();
    // Every hide fails, yet the code from exit(5) still reaches the loop's stop, because
    // on_run_event ignores the hide's result.
    host.backend->fail("hide");
    host.app->exit(5);
    host.backend->pump();
    EXPECT_EQ(host.backend->stop_code(), 5);
}

TEST(RunEvents, BlockingRunReturnsTheExitCode) {
    Builder builder;
    for (auto& plugin : host_plugins("pk_test_key")) builder.plugin(std::move(plugin));
    auto host = build_headless(builder);
    ASSERT_TRUE(host.ok());
    // Posted before the loop starts: they run after the loop's first turn.
    host->backend->post([&] { host->backend->user_close("main"); });
    host->backend->post([&] { host->app->exit(7); });
    EXPECT_EQ(host->app->run(on_run_event), 7);
}

}  // namespace
}  // namespace zelm::host
