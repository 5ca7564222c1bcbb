/*
 * Tests the opener plugin through a headless app whose launcher only records its targets, so
 * nothing reaches the system. Fixture builds the app, gives every window grant the opener's URL
 * scope and starts it. Each test then calls the plugin's commands as the main window and checks
 * both the answer and what was recorded.
 */
#include "opener_plugin.hpp"

#include <gtest/gtest.h>

#include "framework/headless/testing/headless_app.hpp"
#include "framework/policy/scope.hpp"

namespace zelm::opener {
namespace {

struct Fixture {
    std::vector<std::string> opened;
    testing::HeadlessApp host;

    Fixture() {
        Builder builder;
        // Records the target instead of running xdg-open; returning an empty Result reports
        // success to the plugin.
        builder.plugin(make_opener_plugin([this](const std::string& target) -> Result<void> {
            opened.push_back(target);
            return {};
        }));
        auto context = testing::test_context();
        // The opener's scope as the permission set hands it to the plugin.
        const Json scope = {{"allow", {{{"url", "mailto:*"}}, {{"url", "tel:*"}}, {{"url", "http://*"}}, {{"url", "https://*"}}}},
                            {"deny", Json::array()}};
        // Wraps the test's window grants: only a successful grant is given the scope, and a failed
        // one passes through unchanged.
        context.permissions = [inner = testing::grant_app_windows(), scope](std::string_view key, std::string_view label,
                                                                            std::string_view origin) -> Result<Grant> {
            auto grant = inner(key, label, origin);
            if (grant) grant->global_scope = scope;
            return grant;
        };
        auto built = testing::build_headless(builder, std::move(context));
        EXPECT_TRUE(built.ok());
        host = std::move(*built);
        host.app->start({});
    }
};

TEST(Opener, OpensOnlyURLsInsideItsScope) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://zelm.example/billing", true},
        {"http://example.com/", true},
        {"mailto:team@zelm.example", true},
        {"tel:+4912345", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"zelm://chat/a1", false},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case, so `opened` can only hold that case's URL.
        Fixture f;
        const auto answer = f.host.call("main", "plugin:opener|open_url", {{"url", c.url}});
        EXPECT_EQ(answer["ok"], c.opens) << c.url << answer;
        if (c.opens) {
            EXPECT_EQ(f.opened, std::vector<std::string>{c.url});
        } else {
            EXPECT_TRUE(f.opened.empty());
            EXPECT_EQ(answer["error"], std::string("Not allowed to open url ") + c.url);
        }
    }
}

TEST(Opener, RefusesAChosenProgramAndMissingPaths) {
    Fixture f;
    // Naming a program with "with" is refused even though the URL itself lies in scope.
    EXPECT_EQ(f.host.call("main", "plugin:opener|open_url", {{"url", "https://a.example/"}, {"with", "/bin/sh"}})["ok"],
              false);
    // A path that does not exist and a relative path are both refused, and neither reaches the
    // launcher, as the check below shows.
    EXPECT_EQ(f.host.call("main", "plugin:opener|reveal_item_in_dir", {{"paths", {"/no/such/file"}}})["ok"], false);
    EXPECT_EQ(f.host.call("main", "plugin:opener|reveal_item_in_dir", {{"paths", {"relative"}}})["ok"], false);
    EXPECT_TRUE(f.opened.empty());
    // Revealing an existing path opens the folder that holds it, so the launcher gets the home
    // directory's parent.
    EXPECT_EQ(f.host.call("main", "plugin:opener|reveal_item_in_dir", {{"paths", {f.host.home->path().string()}}})["ok"],
              true);
    EXPECT_EQ(f.opened, std::vector<std::string>{f.host.home->path().parent_path().string()});
}

}  // namespace
}  // namespace zelm::opener
