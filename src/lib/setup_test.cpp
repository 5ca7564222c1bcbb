/*
 * Checks setup through ShellHost. A working desktop gets the main tray, the Control+Shift+A
 * hot-key, main's developer tools and one background run. A held hot-key or a refused tray drops
 * only that one piece.
 */
#include <gtest/gtest.h>

#include "shell_handlers.hpp"
#include "testing/shell_host.hpp"

namespace zelm::host {
namespace {

using testing::ShellHost;

TEST(Setup, BuildsTheDesktopPresence) {
    ShellHost s;
    EXPECT_NE(s.shell->tray(kMainTrayId), nullptr);
    EXPECT_EQ(s.shell->hotkeys.count("Control+Shift+KeyA"), 1u);
    EXPECT_TRUE(s.backend().window("main")->devtools_open);
    // The background task runs detached, so the test polls up to 500 times at 2 ms, about one
    // second.
    for (int i = 0; i < 500 && s.background_runs == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(s.background_runs, 1);
}

TEST(Setup, AHeldHotKeyOrAMissingTrayLeavesTheRestWorking) {
    ShellHost held({"zelm-desktop"}, [](auto& shell) { shell.taken_hotkeys.insert("Control+Shift+KeyA"); });
    EXPECT_NE(held.shell->tray(kMainTrayId), nullptr);
    EXPECT_TRUE(held.shell->hotkeys.empty());

    ShellHost trayless({"zelm-desktop"}, [](auto& shell) { shell.fail_tray = true; });
    EXPECT_EQ(trayless.shell->tray(kMainTrayId), nullptr);
    EXPECT_EQ(trayless.shell->hotkeys.count("Control+Shift+KeyA"), 1u);
    trayless.page_listens("main", kDeepLinkEvent);
    // Even with no tray, a link from a second launch still reaches the page listening in main.
    on_second_instance(trayless.app(), {"zelm-desktop", "zelm://chat/a1"}, "/");
    EXPECT_EQ(trayless.heard("main", kDeepLinkEvent), std::vector<Json>{"zelm://chat/a1"});
}

}  // namespace
}  // namespace zelm::host
