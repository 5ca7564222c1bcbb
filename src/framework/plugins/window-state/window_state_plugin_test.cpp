/*
 * Drives the window-state plugin through a headless app. Each test builds an app with the plugin,
 * optionally writing a saved file into a temporary home first, then moves, resizes, maximises or
 * closes windows through the headless backend. It then checks the written file, the plugin's
 * in-memory records, or the geometry a newly built window comes back with. Saving happens on
 * finish() or an explicit save(); restoring happens when create_window builds a window whose label
 * has a record.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "framework/headless/testing/headless_app.hpp"
#include "window_state_plugin.hpp"

namespace zelm::window_state {
namespace {

using testing::build_headless;
using testing::HeadlessApp;

// Holds the host together with the plugin found inside it, so the pointer is only used while the
// host it came from is alive.
struct Fixture {
    HeadlessApp host;
    WindowStatePlugin* plugin = nullptr;
};

// An app with the plugin; `saved` is written as the file before set-up.
Fixture with_plugin(const std::optional<std::string>& saved = std::nullopt,
                    std::unique_ptr<testing::TempHome> home = nullptr) {
    // A fresh temporary home for each call unless the caller passes one, so no test sees another's
    // data directory.
    if (!home) home = std::make_unique<testing::TempHome>();
    if (saved) {
        // This is the app's data directory under the temporary home, the same place
        // paths().data_dir names in the tests below, so the plugin finds the file when it loads.
        const auto dir = home->path() / "XDG_DATA_HOME" / "ai.zelm.desktop.test";
        std::filesystem::create_directories(dir);
        // The name matches the default filename in Settings.
        std::ofstream(dir / ".window-state.json") << *saved;
    }
    Builder builder;
    builder.plugin(make_window_state_plugin());
    auto host = build_headless(builder, testing::test_context(), std::move(home));
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void.
    EXPECT_TRUE(host.ok());
    Fixture out{std::move(*host), nullptr};
    // Looked up only after the host has been moved into the fixture, so the pointer comes from the
    // app the fixture keeps.
    out.plugin = out.host.app->plugin_as<WindowStatePlugin>("window-state");
    return out;
}

// Builds file text holding one record under "main", the label of the window the headless app opens
// on start.
std::string saved_main(const WindowRecord& r) {
    WindowRecords records;
    records["main"] = r;
    return records_to_text(records);
}

// After a move to (100, 50) and a resize to 1000x700, finish(0) writes the file. Because the
// window was never maximised, prev_x/prev_y equal x/y.
TEST(WindowState, SavesEveryWindowOnExitWithItsFileName) {
    auto f = with_plugin();
    f.host.app->start(nullptr);
    f.host.backend->user_move("main", 100, 50);
    f.host.backend->user_resize("main", 1000, 700);
    f.host.app->finish(0);
    std::ifstream in(f.host.app->paths().data_dir / ".window-state.json");
    ASSERT_TRUE(in);
    const auto records = records_from_text(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(records.contains("main"));
    // Field order is width, height, x, y, prev_x, prev_y, maximized, visible, decorated,
    // fullscreen.
    EXPECT_EQ(records.at("main"), (WindowRecord{1000, 700, 100, 50, 100, 50, false, true, true, false}));
}

// Starts from a world-readable 0644 file and a stray half-written temporary beside it. After the
// save, the file must be owner read/write only and must be the directory's sole entry.
TEST(WindowState, TheFileIsOwnerOnlyAndAnInterruptedSaveLeavesNothingBehind) {
    namespace fs = std::filesystem;
    auto f = with_plugin(saved_main(WindowRecord{}));
    const auto dir = f.host.app->paths().data_dir;
    fs::permissions(dir / ".window-state.json", fs::perms(0644));
    // A leftover sibling with a .tmp- suffix and broken JSON.
    std::ofstream(dir / ".window-state.json.tmp-4242") << "{ half";
    f.host.app->start(nullptr);
    f.host.app->finish(0);
    EXPECT_EQ(fs::status(dir / ".window-state.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // Only the state file is left, so the stray temporary is gone and the save kept none of its
    // own.
    EXPECT_EQ(names, std::vector<std::string>{".window-state.json"});
}

// Restoring may show a window but never hides one: only a record saved visible changes visibility,
// while geometry comes back in every case.
TEST(WindowState, RestoresGeometryAndShowsOnlyWindowsSavedVisible) {
    struct Case {
        const char* name;
        WindowRecord saved;
        bool created_visible;
        bool visible_after;
    };
    const std::vector<Case> cases = {
        {"visible record shows a hidden window", {900, 650, 30, 40, 30, 40, false, true, true, false}, false, true},
        {"hidden record never hides a window", {900, 650, 30, 40, 30, 40, false, false, true, false}, true, true},
        {"hidden record leaves a hidden window hidden", {900, 650, 30, 40, 30, 40, false, false, true, false}, false,
         false},
    };
    for (const auto& c : cases) {
        // A fresh app per case, so records from one case cannot leak into the next.
        auto f = with_plugin(saved_main(c.saved));
        auto main = testing::window_config("main");
        // Visibility is set before creation so the restore acts on the state the window was built
        // with.
        main.visible = c.created_visible;
        ASSERT_TRUE(f.host.app->create_window(main).ok());
        const auto& g = f.host.backend->window("main")->geometry;
        EXPECT_EQ(g.visible, c.visible_after) << c.name;
        EXPECT_EQ(g.width, 900u) << c.name;
        EXPECT_EQ(g.height, 650u) << c.name;
        EXPECT_EQ(g.x, 30) << c.name;
        EXPECT_EQ(g.y, 40) << c.name;
    }
}

TEST(WindowState, AMaximisedWindowComesBackMaximisedOverItsNormalPlace) {
    // Here (0, 0) is the maximised place and (120, 80) the normal place.
    auto f = with_plugin(saved_main({900, 650, 0, 0, 120, 80, true, true, true, false}));
    ASSERT_TRUE(f.host.app->create_window(testing::window_config("main")).ok());
    const auto& g = f.host.backend->window("main")->geometry;
    EXPECT_TRUE(g.maximized);
    // The window reports its normal place, not the maximised (0, 0), while it is maximised.
    EXPECT_EQ(g.x, 120);
    EXPECT_EQ(g.y, 80);
    EXPECT_EQ(g.width, 900u);
}

TEST(WindowState, APlaceOnAMonitorThatIsGoneIsNotRestored) {
    // (5000, 3000) lies on no monitor of the headless backend, so the position is dropped and the
    // config's (10, 20) stays.
    auto f = with_plugin(saved_main({900, 650, 5000, 3000, 5000, 3000, false, true, true, false}));
    ASSERT_TRUE(f.host.app->create_window([] { auto c = testing::window_config("main"); c.x = 10; c.y = 20; return c; }()).ok());
    const auto& g = f.host.backend->window("main")->geometry;
    EXPECT_EQ(g.x, 10);
    EXPECT_EQ(g.y, 20);
    EXPECT_EQ(g.width, 900u);  // the size still comes back
}

// Normal at (100, 50) and 1000x700, then maximised and moved to (0, 0), then minimised and moved
// to (-32000, -32000). The save keeps the normal size and place, and keeps x from the maximised
// state rather than from the minimised one.
TEST(WindowState, KeepsTheNormalSizeAndPlaceWhileMaximisedOrMinimised) {
    auto f = with_plugin();
    f.host.app->start(nullptr);
    f.host.backend->user_move("main", 100, 50);
    f.host.backend->user_resize("main", 1000, 700);
    f.host.backend->user_maximize("main", true);
    f.host.backend->user_move("main", 0, 0);
    f.host.backend->user_minimize("main");
    f.host.backend->user_move("main", -32000, -32000);
    // kAll is 63, every flag.
    ASSERT_TRUE(f.plugin->save(*f.host.app, kAll).ok());
    const auto& r = f.plugin->records().at("main");
    EXPECT_EQ(r.width, 1000u);
    EXPECT_EQ(r.height, 700u);
    EXPECT_EQ(r.prev_x, 100);
    EXPECT_EQ(r.prev_y, 50);
    EXPECT_EQ(r.x, 0);
    EXPECT_TRUE(r.maximized);
}

// The state taken when the pop-out closed stays in the records, so building the same label again
// gives 500x700 instead of the config's 460x620.
TEST(WindowState, APopoutClosedAfterAResizeReopensWithThatSize) {
    auto f = with_plugin();
    f.host.app->start(nullptr);
    ASSERT_TRUE(f.host.app->create_window(testing::window_config("popout-chat", "/chat/", 460, 620)).ok());
    f.host.backend->user_resize("popout-chat", 500, 700);
    f.host.backend->user_close("popout-chat");
    ASSERT_TRUE(f.host.app->create_window(testing::window_config("popout-chat", "/chat/", 460, 620)).ok());
    EXPECT_EQ(f.host.backend->window("popout-chat")->geometry.width, 500u);
    EXPECT_EQ(f.host.backend->window("popout-chat")->geometry.height, 700u);
}

TEST(WindowState, ACorruptFileStartsEmptyAndIsReplacedOnSave) {
    // Unparseable text loads as no records, and the exit save replaces the file with valid JSON
    // holding "main".
    auto f = with_plugin(std::string("{ not json"));
    EXPECT_TRUE(f.plugin->records().empty());
    f.host.app->start(nullptr);
    f.host.app->finish(0);
    std::ifstream in(f.plugin->file());
    // Parsing without exceptions turns a bad file into a discarded value that contains nothing, so
    // the failure shows as a false expectation.
    EXPECT_TRUE(Json::parse(in, nullptr, false).contains("main"));
}

TEST(WindowState, CommandsFromThePage) {
    auto f = with_plugin();
    f.host.app->start(nullptr);
    EXPECT_EQ(f.host.call("main", "plugin:window-state|filename")["value"], ".window-state.json");
    // 63 is every flag.
    EXPECT_EQ(f.host.call("main", "plugin:window-state|save_window_state", {{"flags", 63}})["ok"], true);
    EXPECT_TRUE(std::filesystem::exists(f.plugin->file()));
    EXPECT_EQ(f.host.call("main", "plugin:window-state|restore_state", {{"label", "main"}, {"flags", 63}})["ok"], true);
    // A non-string label is rejected with the argument error, and an unknown label with "window
    // not found".
    const auto bad = f.host.call("main", "plugin:window-state|restore_state", {{"label", 7}});
    EXPECT_EQ(bad["error"], "invalid args for command plugin:window-state|restore_state: label must be a string");
    EXPECT_EQ(f.host.call("main", "plugin:window-state|restore_state", {{"label", "nope"}})["error"],
              "window not found: nope");
}

}  // namespace
}  // namespace zelm::window_state
