/*
 * Runs the notification plugin in a headless app against a fake desktop shell. The tests check
 * that permission answers follow the shell's notification_service flag at each call, and that
 * notify records title and body. They also check that running a recorded on_click shows the hidden
 * sender window and delivers extra to its page, and that a missing title or missing shell is
 * refused. Each test builds its own host through host_with.
 */
#include "notification_plugin.hpp"

#include <gtest/gtest.h>

#include "framework/headless/testing/fake_desktop_shell.hpp"
#include "framework/headless/testing/headless_app.hpp"

namespace zelm::notification {
namespace {

// The app is started before it is returned, so tests can invoke commands at once. A null shell
// gives a host without a desktop.
testing::HeadlessApp host_with(std::shared_ptr<DesktopShell> shell) {
    Builder builder;
    builder.plugin(make_notification_plugin(std::move(shell)));
    auto built = testing::build_headless(builder);
    EXPECT_TRUE(built.ok());
    built->app->start({});
    return std::move(*built);
}

TEST(Notification, NotifyShowsAndAClickFocusesTheSenderWithItsExtra) {
    auto shell = std::make_shared<testing::FakeDesktopShell>();
    auto host = host_with(shell);
    EXPECT_EQ(host.call("main", "plugin:notification|is_permission_granted")["value"], true);
    EXPECT_EQ(host.call("main", "plugin:notification|request_permission")["value"], "granted");

    const Json options = {{"title", "Ada"}, {"body", "Done."}, {"extra", {{"deepLink", "/agents/a1"}}}};
    ASSERT_EQ(host.call("main", "plugin:notification|notify", {{"options", options}})["ok"], true);
    ASSERT_EQ(shell->notifications.size(), 1u);
    EXPECT_EQ(shell->notifications[0].title, "Ada");
    EXPECT_EQ(shell->notifications[0].body, "Done.");

    // The main window subscribes to the click event first, so the emitted event reaches its page
    // as evaluated script, which the last check searches for the serialized extra.
    host.call("main", "plugin:event|listen",
              {{"event", kClickedEvent}, {"target", {{"kind", "WebviewWindow"}, {"label", "main"}}}, {"handler", 3}});
    // Hiding first means the visibility check shows that on_click brought the window back.
    ASSERT_TRUE(host.app->hide_window("main").ok());
    shell->notifications[0].on_click();
    EXPECT_TRUE(host.backend->window("main")->geometry.visible);
    const auto& evaluated = host.backend->window("main")->evaluated;
    ASSERT_FALSE(evaluated.empty());
    EXPECT_NE(evaluated.back().find("\"deepLink\":\"/agents/a1\""), std::string::npos) << evaluated.back();
}

TEST(Notification, PermissionFollowsTheNotificationService) {
    auto shell = std::make_shared<testing::FakeDesktopShell>();
    auto host = host_with(shell);
    // Going false, true, false covers both changes, so a cached answer would fail.
    for (const bool service : {false, true, false}) {
        shell->notification_service = service;
        const Json state = service ? "granted" : "denied";
        EXPECT_EQ(host.call("main", "plugin:notification|is_permission_granted")["value"], service);
        for (const char* command : {"request_permission", "permission_state", "check_permissions"}) {
            EXPECT_EQ(host.call("main", std::string("plugin:notification|") + command)["value"], state) << command;
        }
    }
}

TEST(Notification, RefusesOptionsWithoutATitleAndAnswersDeniedWithoutADesktop) {
    auto shell = std::make_shared<testing::FakeDesktopShell>();
    auto host = host_with(shell);
    // A body without a title is refused, and nothing reaches the shell.
    EXPECT_EQ(host.call("main", "plugin:notification|notify", {{"options", {{"body", "x"}}}})["ok"], false);
    EXPECT_TRUE(shell->notifications.empty());

    // Same plugin with a null shell: the title is valid, so only the missing desktop can cause the
    // refusal.
    auto bare = host_with(nullptr);
    EXPECT_EQ(bare.call("main", "plugin:notification|is_permission_granted")["value"], false);
    EXPECT_EQ(bare.call("main", "plugin:notification|permission_state")["value"], "denied");
    EXPECT_EQ(bare.call("main", "plugin:notification|notify", {{"options", {{"title", "t"}}}})["ok"], false);
}

}  // namespace
}  // namespace zelm::notification
