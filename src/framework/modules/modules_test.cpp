/*
 * Tests the core modules end to end: it builds a headless app with add_core_modules and a fake
 * NativeDesktop, calls commands as the window "main", and checks each JSON answer. The fixture
 * helpers value and error check the answer's ok flag and return its value or its error text, so
 * each test reads as a plain sequence of command calls. The path tests skip the app and call
 * normalize_path and base_directory directly, with an environment built from a map.
 */
#include <gtest/gtest.h>

#include "core_modules.hpp"
#include "framework/headless/testing/headless_app.hpp"
#include "path_module.hpp"

namespace zelm::modules {
namespace {

using testing::HeadlessApp;

// A desktop with one 1920x1080 monitor at the origin and a second one to its
// right, and windows whose traits are fixed.
class FakeDesktop final : public NativeDesktop {
public:
    // Each monitor is given as name, area, work area, scale factor and primary flag. The right
    // area starts at x 1920 and is 2560 wide, so it covers columns 1920 to 4479.
    std::vector<MonitorInfo> monitor_list() override {
        return {{"left", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1, true},
                {"right", {1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}, 2, false}};
    }
    Result<PhysicalPoint> cursor_position() override { return PhysicalPoint{5, 6}; }
    // Only "main" has traits, and any other label is an error.
    Result<WindowTraits> window_traits(std::string_view label) override {
        if (label != "main") return make_error("window not found: " + std::string(label));
        WindowTraits t;
        t.title = "Zelm (dev)";
        // Both rectangles lie wholly on the right monitor, so the window's centre does too, as the
        // current_monitor check expects.
        t.inner = {2000, 100, 800, 600};
        t.outer = {1990, 70, 820, 640};
        return t;
    }
    Result<void> toggle_maximize(std::string_view) override { return {}; }
    Result<void> toggle_devtools(std::string_view) override { return {}; }
    Result<RgbaPixels> decode_image(const std::vector<std::uint8_t>& bytes) override {
        // Any non-empty byte string decodes to one opaque white pixel, so from_bytes yields a 1x1
        // image whatever bytes it gets.
        if (bytes.empty()) return make_error("failed to decode image: empty");
        return RgbaPixels{std::vector<std::uint8_t>(4, 255), 1, 1};
    }
};

class CoreModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Builder builder;
        add_core_modules(builder, &desktop_);
        auto built = testing::build_headless(builder);
        ASSERT_TRUE(built.ok()) << built.error().message;
        app_ = std::move(*built);
        // The app is started in SetUp, so every test begins with a running app.
        app_.app->start(nullptr);
    }

    Json value(const std::string& cmd, const Json& args = Json::object()) {
        Json answer = app_.call("main", cmd, args);
        // value expects ok to be true and returns the value member, or null when that member is
        // absent, so commands with no result compare equal to nullptr.
        EXPECT_EQ(answer.value("ok", false), true) << cmd << ": " << answer.dump();
        return answer.value("value", Json());
    }
    // error defaults ok to true, so an answer without the flag fails the check; it returns "" when
    // there is no error text.
    std::string error(const std::string& cmd, const Json& args = Json::object()) {
        Json answer = app_.call("main", cmd, args);
        EXPECT_EQ(answer.value("ok", true), false) << cmd << ": " << answer.dump();
        return answer.value("error", "");
    }

    FakeDesktop desktop_;
    HeadlessApp app_;
};

TEST_F(CoreModulesTest, WindowCommandsActOnTheCallingWindowOrTheNamedOne) {
    EXPECT_EQ(value("plugin:window|hide"), nullptr);
    EXPECT_EQ(value("plugin:window|is_visible"), false);
    EXPECT_EQ(value("plugin:window|show", {{"label", "main"}}), nullptr);
    EXPECT_EQ(value("plugin:window|is_visible"), true);
    // The headless app holds only the "main" window.
    EXPECT_EQ(value("plugin:window|get_all_windows"), Json::array({"main"}));
    // Showing an unknown label must fail with a message that names the label.
    EXPECT_EQ(error("plugin:window|show", {{"label", "nope"}}).find("nope") != std::string::npos, true);

    // These answers come from FakeDesktop::window_traits: the 800x600 inner size and the (1990,
    // 70) outer position.
    EXPECT_EQ(value("plugin:window|title"), "Zelm (dev)");
    EXPECT_EQ(value("plugin:window|inner_size"), Json::parse(R"({"width":800,"height":600})"));
    EXPECT_EQ(value("plugin:window|outer_position"), Json::parse(R"({"x":1990,"y":70})"));
    EXPECT_EQ(value("plugin:window|cursor_position"), Json::parse(R"({"x":5,"y":6})"));
}

TEST_F(CoreModulesTest, MonitorsAreFoundByPoint) {
    EXPECT_EQ(value("plugin:window|available_monitors").size(), 2u);
    EXPECT_EQ(value("plugin:window|primary_monitor")["name"], "left");
    // The window's centre lies on the right-hand monitor.
    EXPECT_EQ(value("plugin:window|current_monitor")["name"], "right");
    // The cases probe the monitor edges: 1919 and 1079 are the last pixels of left, 1920 is the
    // first column of right, and 4479 = 1920 + 2560 - 1 is its last; 4480 and -1 are on no monitor
    // and answer null.
    const struct {
        int x, y;
        Json name;
    } cases[] = {{0, 0, "left"}, {1919, 1079, "left"}, {1920, 0, "right"}, {4479, 1439, "right"}, {4480, 0, nullptr},
                 {-1, 5, nullptr}};
    for (const auto& c : cases) {
        Json monitor = value("plugin:window|monitor_from_point", {{"x", c.x}, {"y", c.y}});
        EXPECT_EQ(monitor.is_null() ? Json(nullptr) : monitor["name"], c.name) << c.x << "," << c.y;
    }
    // The point (1920, 0) is on the right monitor, whose scale factor is 2.
    EXPECT_EQ(value("plugin:window|monitor_from_point", {{"x", 1920}, {"y", 0}})["scaleFactor"], 2);
}

TEST_F(CoreModulesTest, MenusHoldItemsByResourceIdUntilClosed) {
    const Json item = value("plugin:menu|new", {{"kind", "MenuItem"}, {"options", {{"id", "open"}, {"text", "Open"}}}});
    const Json check = value("plugin:menu|new", {{"kind", "Check"}, {"options", {{"text", "On"}, {"checked", true}}}});
    const Json menu = value("plugin:menu|new", {{"kind", "Menu"}, {"options", Json::object()}});
    // menu|new answers a [rid, kind] pair, so element 0 is the resource id used below.
    const auto rid = menu[0];
    value("plugin:menu|append", {{"rid", rid}, {"kind", "Menu"}, {"items", {{item[0], "MenuItem"}}}});
    // prepend puts the Check ahead of the item appended before it, so items lists the Check first.
    value("plugin:menu|prepend", {{"rid", rid}, {"kind", "Menu"}, {"items", {{check[0], "Check"}}}});
    EXPECT_EQ(value("plugin:menu|items", {{"rid", rid}, {"kind", "Menu"}}),
              Json::array({{check[0], "Check"}, {item[0], "MenuItem"}}));
    EXPECT_EQ(value("plugin:menu|get", {{"rid", rid}, {"kind", "Menu"}, {"id", "open"}}), Json::array({item[0], "MenuItem"}));
    EXPECT_EQ(value("plugin:menu|is_checked", {{"rid", check[0]}, {"kind", "Check"}}), true);
    // A MenuItem rejects set_checked, unlike the Check above.
    EXPECT_NE(error("plugin:menu|set_checked", {{"rid", item[0]}, {"kind", "MenuItem"}, {"checked", true}}), "");
    value("plugin:menu|set_text", {{"rid", item[0]}, {"kind", "MenuItem"}, {"text", "Open Zelm"}});
    EXPECT_EQ(value("plugin:menu|text", {{"rid", item[0]}, {"kind", "MenuItem"}}), "Open Zelm");
    // remove_at answers the removed entry as [rid, kind]; position 0 now holds the Check.
    EXPECT_EQ(value("plugin:menu|remove_at", {{"rid", rid}, {"kind", "Menu"}, {"position", 0}}),
              Json::array({check[0], "Check"}));
    // A position past the end answers null instead of failing.
    EXPECT_EQ(value("plugin:menu|remove_at", {{"rid", rid}, {"kind", "Menu"}, {"position", 5}}), nullptr);

    // Once resources|close has run, the menu's rid is gone and lookups fail with
    // ResourceTable::get's invalid-id message.
    value("plugin:resources|close", {{"rid", rid}});
    EXPECT_EQ(error("plugin:menu|items", {{"rid", rid}, {"kind", "Menu"}}),
              "the resource id " + rid.dump() + " is invalid");
}

TEST_F(CoreModulesTest, ImagesKeepTheirPixelsAndRejectAWrongSize) {
    // The same rgba text is accepted for a 2x1 image and rejected for 3x1, because its byte count
    // must equal width x height x 4.
    const Json rid = value("plugin:image|new", {{"rgba", "AAECAwQFBgc="}, {"width", 2}, {"height", 1}});
    EXPECT_EQ(value("plugin:image|size", {{"rid", rid}}), Json::parse(R"({"width":2,"height":1})"));
    EXPECT_EQ(value("plugin:image|rgba", {{"rid", rid}}), "AAECAwQFBgc=");
    EXPECT_NE(error("plugin:image|new", {{"rgba", "AAECAwQFBgc="}, {"width", 3}, {"height", 1}})
                  .find("width x height x 4"),
              std::string::npos);
    // from_bytes goes through FakeDesktop::decode_image, so the size is that fake's fixed 1x1.
    EXPECT_EQ(value("plugin:image|size", {{"rid", value("plugin:image|from_bytes", {{"bytes", "iVBO"}})}}),
              Json::parse(R"({"width":1,"height":1})"));
}

TEST_F(CoreModulesTest, TrayIconsAreFoundByIdUntilRemoved) {
    // new answers [rid, id], and the given id "extra" is kept.
    const Json tray = value("plugin:tray|new", {{"options", {{"id", "extra"}, {"tooltip", "Zelm"}}}});
    EXPECT_EQ(tray[1], "extra");
    EXPECT_EQ(value("plugin:tray|get_by_id", {{"id", "extra"}}), tray[0]);
    // A second icon with the same id is refused while the first is still held.
    EXPECT_NE(error("plugin:tray|new", {{"options", {{"id", "extra"}}}}), "");
    // A null tooltip is accepted and clears the text.
    value("plugin:tray|set_tooltip", {{"rid", tray[0]}, {"tooltip", nullptr}});
    EXPECT_NE(error("plugin:tray|set_visible", {{"rid", tray[0]}, {"visible", "yes"}}), "");
    // After remove_by_id, get_by_id answers null instead of failing.
    value("plugin:tray|remove_by_id", {{"id", "extra"}});
    EXPECT_EQ(value("plugin:tray|get_by_id", {{"id", "extra"}}), nullptr);
}

TEST_F(CoreModulesTest, AppAnswersFromTheContext) {
    EXPECT_EQ(value("plugin:app|version"), app_.app->context().version);
    EXPECT_EQ(value("plugin:app|identifier"), app_.app->context().identifier);
    // In this headless app, bundle_type answers null.
    EXPECT_EQ(value("plugin:app|bundle_type"), nullptr);
}

TEST(PathModule, NamesPartsOfPaths) {
    // Trailing separators are dropped, ".." steps fold into the part before them, an empty path
    // becomes "." and the root stays "/"; a leading ".." is kept because nothing precedes it.
    const struct {
        const char* in;
        const char* normal;
    } cases[] = {{"/a/b/../c/", "/a/c"}, {"a/./b", "a/b"}, {"", "."}, {"/", "/"}, {"../x", "../x"}};
    for (const auto& c : cases) EXPECT_EQ(normalize_path(c.in), c.normal) << c.in;
}

TEST(PathModule, BaseDirectoriesFollowTheXdgVariables) {
    // Only HOME and XDG_DATA_HOME are set, so data is "/d" while config and cache fall back to
    // their defaults under HOME.
    std::map<std::string, std::string> vars = {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/d"}};
    DirectoryEnvironment env;
    env.getenv = [&](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    // App directories come from env.app as given, not from the variables; AppLog is data_dir plus
    // "logs".
    env.app.data_dir = "/d/ai.zelm.desktop.dev";
    env.app.cache_dir = "/home/u/.cache/ai.zelm.desktop.dev";
    const struct {
        BaseDirectory dir;
        const char* path;
    } cases[] = {
        {BaseDirectory::Data, "/d"},
        {BaseDirectory::Cache, "/home/u/.cache"},
        {BaseDirectory::Config, "/home/u/.config"},
        {BaseDirectory::Home, "/home/u"},
        {BaseDirectory::AppData, "/d/ai.zelm.desktop.dev"},
        {BaseDirectory::AppCache, "/home/u/.cache/ai.zelm.desktop.dev"},
        {BaseDirectory::AppLog, "/d/ai.zelm.desktop.dev/logs"},
        {BaseDirectory::Font, "/d/fonts"},
        {BaseDirectory::Desktop, "/home/u/Desktop"},
    };
    for (const auto& c : cases) {
        // base_directory takes the raw number, just as the page API sends it.
        auto path = base_directory(static_cast<int>(c.dir), env);
        ASSERT_TRUE(path.ok()) << static_cast<int>(c.dir);
        EXPECT_EQ(path->string(), c.path) << static_cast<int>(c.dir);
    }
    // Runtime fails because XDG_RUNTIME_DIR is unset, and Document fails because no user-dirs.dirs
    // entry is found under /home/u/.config.
    for (auto unknown : {BaseDirectory::Runtime, BaseDirectory::Document}) {
        auto path = base_directory(static_cast<int>(unknown), env);
        ASSERT_FALSE(path.ok());
        EXPECT_EQ(path.error().message, "unknown path");
    }
    // 99 lies outside the enum, so it fails as well.
    EXPECT_FALSE(base_directory(99, env).ok());
}

}  // namespace
}  // namespace zelm::modules
