/*
 * Builds a context over fixture assets. It checks the identity, the single main window and its
 * JSON form, and the tray and window icons. It also checks the exact plugin JSON, the package
 * data, and that `check_call` and `serve_asset` answer through the context. It then checks which
 * texts `parse_version` accepts.
 */
#include "framework/policy/app_context.hpp"

#include <gtest/gtest.h>

#include "framework/policy/build_settings.hpp"
#include "framework/policy/csp.hpp"

namespace zelm::policy {
namespace testing {
// The table all tests here build from; the asset test needs it to hold "/index.html".
const PackedAssets& fixture_assets();
}
namespace {

TEST(AppContext, IdentityWindowTrayAndPlugins) {
    AppContext ctx = build_app_context(testing::fixture_assets());
    EXPECT_EQ(ctx.product_name, "Zelm Dev");
    EXPECT_EQ(ctx.version, "0.0.1");
    EXPECT_EQ(ctx.identifier, settings::app_identifier);

    ASSERT_EQ(ctx.windows.size(), 1u);
    const auto& main = ctx.windows[0];
    EXPECT_EQ(main.label, "main");
    EXPECT_EQ(main.title, "Zelm (dev)");
    EXPECT_EQ(main.url, "index.html");
    EXPECT_EQ(main.width, 800);
    EXPECT_EQ(main.height, 600);
    EXPECT_TRUE(main.create && main.resizable && main.decorations && main.focus && main.visible);
    // These options default to false, so each must stay false when the main window is built.
    EXPECT_FALSE(main.center || main.zoom_hotkeys_enabled || main.use_https_scheme || main.incognito);
    auto json = main.to_json();
    EXPECT_EQ(json["title"], "Zelm (dev)");
    EXPECT_EQ(json["zoomHotkeysEnabled"], false);
    EXPECT_EQ(json["dragDropEnabled"], true);

    ASSERT_TRUE(ctx.tray_icon.has_value());
    EXPECT_EQ(ctx.tray_icon->id, "");
    EXPECT_EQ(ctx.tray_icon->tooltip, "Zelm");
    EXPECT_TRUE(ctx.tray_icon->show_menu_on_left_click);
    for (const RgbaImage& image : {ctx.tray_icon->image, ctx.default_window_icon}) {
        EXPECT_EQ(image.width, 32u);
        EXPECT_EQ(image.height, 32u);
        EXPECT_EQ(image.rgba.size(), 4096u);
    }
    // The tray image is drawn on transparent; the window icon is opaque in its middle.
    EXPECT_EQ(ctx.tray_icon->image.rgba[3], 0);
    // Row 16, column 2, alpha byte: (16 × 32 + 2) × 4 + 3 = 2059.
    EXPECT_EQ(ctx.default_window_icon.rgba[(16 * 32 + 2) * 4 + 3], 255);

    // The dump is compact and ordered, so key order and spacing are part of what this checks.
    EXPECT_EQ(ctx.plugins.dump(),
              R"({"deep-link":{"desktop":{"schemes":["zelm"]}},"updater":{"endpoints":[")" +
                  std::string(settings::updater_endpoint) + R"("],"pubkey":"","windows":{"installMode":"passive"}}})");
    EXPECT_NE(std::string(settings::updater_endpoint).find("?target={{target}}&arch={{arch}}&current_version={{current_version}}"),
              std::string::npos);

    EXPECT_EQ(ctx.package.package_name, "zelm-desktop");
    EXPECT_EQ(ctx.package.description, "Zelm desktop agent chat app");
    EXPECT_EQ(ctx.package.authors, "Zelm");
    EXPECT_EQ(ctx.package.version.patch, 1u);
    EXPECT_EQ(ctx.security.csp, app_csp());
    EXPECT_EQ(ctx.security.pattern, "brownfield");
    EXPECT_EQ(ctx.build.dev_url, "http://localhost:1420/");
}

TEST(AppContext, ChecksCallsAndServesAssets) {
    AppContext ctx = build_app_context(testing::fixture_assets());
    EXPECT_TRUE(ctx.check_call("plugin:window|show", "main", "main", "zelm-app://localhost").allowed);
    EXPECT_FALSE(ctx.check_call("plugin:window|show", "console-a", "console-a", "zelm-app://localhost").allowed);
    // "/chat/agent-1" names no file, so serving falls through the candidates to "/index.html".
    // Being a page, it gets a policy.
    auto page = ctx.serve_asset("/chat/agent-1");
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->key, "/index.html");
    EXPECT_FALSE(page->content_security_policy.empty());
}

TEST(ParseVersion, ThreeNumbersOnly) {
    auto v = parse_version("0.0.1");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->major, 0u);
    EXPECT_EQ(v->minor, 0u);
    EXPECT_EQ(v->patch, 1u);
    EXPECT_EQ(parse_version("12.34.56")->minor, 34u);
    // Each text fails at a different step: empty, too few parts, too many, a non-digit, a leading
    // zero, an empty part, a sign, and trailing text.
    for (const char* bad : {"", "1", "1.2", "1.2.3.4", "1.2.x", "01.2.3", "1..3", "-1.2.3", "1.2.3 "}) {
        EXPECT_FALSE(parse_version(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace zelm::policy
