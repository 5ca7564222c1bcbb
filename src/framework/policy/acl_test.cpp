/*
 * Tests the call policy: `check_call` takes a permission set, a command key, a window label, a
 * webview label and an origin. It says whether the call passes, and which command or global scope
 * comes with it. `resolve_permissions` builds sets from capability text, optionally with named
 * extra lists. `app_permissions` gives the program's own set. Each test first gets a set and then
 * checks keys against it. Every refusal carries one message that names the key, whatever caused
 * it.
 */
#include "framework/policy/acl.hpp"

#include <array>
#include <set>

#include <gtest/gtest.h>

namespace zelm::policy {
namespace detail {
// Declared here so a test can resolve the same capability text a second time with its own extra
// lists.
extern const std::string_view capability_file;
}  // namespace detail
namespace {

// The app's local origin; rows that use it pass the origin part of the check, so they test only
// the window and the command.
constexpr const char* kLocal = "zelm-app://localhost";

// The windows that exist in the program, plus labels crafted to look like them.
TEST(CheckCall, WindowByOriginByCommand) {
    // One call to check; its window label is passed as both the window and the webview label.
    struct Case {
        const char* key;
        const char* window;
        const char* origin;
        bool allowed;
    };
    // Worked patterns: "popout-chat" and "popout-other" pass while "popout", "popoutx", "main2"
    // and "Main" fail. So window names match exactly, case included, and the popout pattern needs
    // a hyphen with something after it. Keys also match exactly, so a trailing space or "SHOW"
    // fails. Only the exact local origin, or a URL under it, counts as local; another port, scheme
    // or longer host does not.
    const Case cases[] = {
        {"plugin:window|show", "main", kLocal, true},
        {"plugin:window|show", "popout-chat", kLocal, true},
        {"plugin:window|show", "popout-other", kLocal, true},
        {"plugin:window|show", "console-agent-1a2b", kLocal, false},
        {"plugin:window|show", "popoutx", kLocal, false},
        {"plugin:window|show", "popout", kLocal, false},
        {"plugin:window|show", "main2", kLocal, false},
        {"plugin:window|show", "Main", kLocal, false},
        {"plugin:window|show", "", kLocal, false},
        {"plugin:window|set_title", "main", kLocal, false},
        {"plugin:window|set_title", "popout-chat", kLocal, false},
        {"plugin:oauth|start", "main", kLocal, false},
        {"plugin:http|fetch", "main", kLocal, true},
        {"plugin:http|fetch", "console-agent-1", kLocal, false},
        {"plugin:opener|open_url", "popout-chat", kLocal, true},
        {"plugin:notification|notify", "main", kLocal, true},
        {"plugin:clerk|initialize", "main", kLocal, true},
        {"plugin:event|listen", "console-x", kLocal, false},
        {"toggle_popout_chat", "main", kLocal, true},
        {"toggle_popout_chat", "popout-chat", kLocal, true},
        {"toggle_popout_chat", "console-agent-1", kLocal, false},
        {"toggle_popout_chat", "popoutx", kLocal, false},
        {"unknown_command", "main", kLocal, false},
        {"plugin:window|show ", "main", kLocal, false},
        {"plugin:window|SHOW", "main", kLocal, false},
        // Remote pages, look-alike origins and no origin at all.
        {"plugin:window|show", "main", "https://console.dev.zelm.ai", false},
        {"toggle_popout_chat", "main", "https://app.dev.zelm.ai", false},
        {"plugin:window|show", "main", "zelm-app://localhost.evil.com", false},
        {"plugin:window|show", "main", "zelm-app://localhost:1", false},
        {"plugin:window|show", "main", "http://localhost", false},
        {"plugin:window|show", "main", "null", false},
        {"plugin:window|show", "main", "", false},
        // A page URL counts as its origin.
        {"plugin:window|show", "main", "zelm-app://localhost/chat/agent-1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + c.window + " at " + c.origin);
        // The label goes in twice, so a grant by window pattern or by webview pattern could let it
        // through.
        auto decision = check_call(app_permissions(), c.key, c.window, c.window, c.origin);
        EXPECT_EQ(decision.allowed, c.allowed);
        // Unknown commands, ungranted windows and remote origins all give this same text; only the
        // key varies.
        if (!c.allowed) {
            EXPECT_EQ(decision.error, std::string("Command ") + c.key + " not allowed by ACL");
        }
    }
}

// The five HTTP fetch commands each receive a command scope and no global one. The opener's
// `open_url` receives only a global scope. The program's own command receives neither.
TEST(CheckCall, HandsTheMatchingScopes) {
    const auto& set = app_permissions();
    for (const char* command : {"fetch", "fetch_send", "fetch_read_body", "fetch_cancel", "fetch_cancel_body"}) {
        auto decision = check_call(set, std::string("plugin:http|") + command, "main", "main", kLocal);
        ASSERT_TRUE(decision.allowed) << command;
        ASSERT_NE(decision.command_scope, nullptr) << command;
        EXPECT_TRUE(decision.command_scope->allows("https://api.dev.zelm.ai/v1"));
        EXPECT_EQ(decision.global_scope, nullptr);
    }
    auto open = check_call(set, "plugin:opener|open_url", "main", "main", kLocal);
    EXPECT_EQ(open.command_scope, nullptr);
    ASSERT_NE(open.global_scope, nullptr);
    EXPECT_TRUE(open.global_scope->allows("mailto:a@zelm.ai"));
    auto own = check_call(set, "toggle_popout_chat", "main", "main", kLocal);
    EXPECT_TRUE(own.allowed);
    EXPECT_EQ(own.command_scope, nullptr);
    EXPECT_EQ(own.global_scope, nullptr);
}

// The exact counts pin the capability, so a grant added or dropped anywhere fails this test. Oauth
// and single-instance stay out of it, and own commands are kept apart from plugin grants.
TEST(PermissionSet, GrantsExactlyTheCommandsOfTheCapability) {
    const auto& grants = app_permissions().grants;
    EXPECT_EQ(grants.size(), 156u);
    std::set<std::string> groups;
    for (const auto& [key, entries] : grants) {
        // `rfind` from position 0 returning 0 is a starts-with test on the "plugin:" prefix.
        ASSERT_EQ(key.rfind("plugin:", 0), 0u) << key;
        // The plugin name is the part between "plugin:" and '|', so commands of one plugin
        // collapse into one group.
        groups.insert(std::string(plugin_of(key)));
    }
    EXPECT_EQ(groups.size(), 21u);
    EXPECT_FALSE(groups.contains("oauth"));
    EXPECT_FALSE(groups.contains("single-instance"));
    EXPECT_EQ(app_permissions().own_commands, std::vector<std::string>{"toggle_popout_chat"});
}

// The opener's "http://*" takes the default port only. The demo adds the
// platform stand-in's loopback origin through the list setting, so its pages
// (the billing portal, OAuth connect, a file's download) reach the system
// browser; the product's lists are empty and keep them out.
TEST(PermissionSet, TheOpenerTakesALoopbackOriginOnlyFromTheExtraList) {
    // Both extra lists get this one pattern, so the demo set widens the HTTP scope and the opener
    // scope alike.
    const std::array<std::string_view, 1> stand_in{"http://127.0.0.1:4180/**"};
    const std::array<std::pair<std::string_view, std::span<const std::string_view>>, 2> demo_lists{{
        {"extraHttpScope", stand_in},
        {"extraOpenerScope", stand_in},
    }};
    // The list names given here are the setting names that the capability's `allowFromSetting`
    // entries refer to.
    const auto demo = resolve_permissions(detail::capability_file, demo_lists);
    struct Case {
        const char* url;
        bool demo;
        bool product;
    };
    const Case cases[] = {
        {"http://127.0.0.1:4180/dashboard/billing", true, false},
        {"http://127.0.0.1:4180/oauth/authorize?state=1", true, false},
        {"http://127.0.0.1:4180/__objects/files/report.pdf?X-Signature=a", true, false},
        {"http://127.0.0.1:4181/dashboard/billing", false, false},
        {"http://localhost:4180/dashboard/billing", false, false},
        {"http://example.com/download", true, true},
        {"https://app.dev.zelm.ai/billing", true, true},
        {"mailto:a@zelm.ai", true, true},
        {"file:///etc/passwd", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Every URL is checked against both sets; the pointer comparison picks which expected
        // column applies.
        for (const auto* set : {&demo, &app_permissions()}) {
            const auto decision = check_call(*set, "plugin:opener|open_url", "main", "main", kLocal);
            ASSERT_TRUE(decision.allowed);
            ASSERT_NE(decision.global_scope, nullptr);
            EXPECT_EQ(decision.global_scope->allows(c.url), set == &demo ? c.demo : c.product)
                << (set == &demo ? "demo" : "product");
        }
    }
}

// The duplicate is kept as a second entry in the grants, yet the decision is the same as for one.
// The "windows" list still limits it to "main", with an empty webview label.
TEST(PermissionSet, CommandsGrantedTwiceBehaveAsOnce) {
    auto set = resolve_permissions(R"({"local": true, "windows": ["main"],
        "grants": {"window": ["show", "show"]}})");
    ASSERT_EQ(set.grants.at("plugin:window|show").size(), 2u);
    EXPECT_TRUE(check_call(set, "plugin:window|show", "main", "", kLocal).allowed);
    EXPECT_FALSE(check_call(set, "plugin:window|show", "popout-chat", "", kLocal).allowed);
}

// The webview label "panel-1" matches "panel-*" even though the window is "other". Swapped, it
// fails, so webview patterns are matched only against the webview label.
TEST(PermissionSet, WebViewPatternsGrantLikeWindowPatterns) {
    auto set = resolve_permissions(R"({"local": true, "windows": [], "webviews": ["panel-*"],
        "grants": {"window": ["show"]}})");
    EXPECT_TRUE(check_call(set, "plugin:window|show", "other", "panel-1", kLocal).allowed);
    EXPECT_FALSE(check_call(set, "plugin:window|show", "panel-1", "other", kLocal).allowed);
}

// Each text breaks one rule: it is not JSON, lacks "local", gives a string where a list belongs,
// gives a number as scope, names an unknown setting, has a pattern that does not compile, or names
// an unknown list. All must throw `std::invalid_argument`.
TEST(PermissionSet, MalformedCapabilityFilesAreRefused) {
    for (const char* text : {
             "not json",
             R"({"windows": ["main"], "grants": {}})",
             R"({"local": true, "grants": {"window": "show"}})",
             R"({"local": true, "grants": {"http": [{"command": "fetch", "scope": 9}]}})",
             R"({"local": true, "commandScopes": [{"ids": [1], "allow": [{"url": "https://${noSuchSetting}/**"}]}]})",
             R"({"local": true, "commandScopes": [{"ids": [1], "allow": [{"url": "https://(x/**"}]}]})",
             R"({"local": true, "commandScopes": [{"ids": [1], "allowFromSetting": "noSuchList"}]})",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(resolve_permissions(text), std::invalid_argument);
    }
}

// `plugin_of` gives "" for a key without the "plugin:" prefix and for one without '|', so callers
// can test for emptiness.
TEST(Messages, NotFoundAndPluginNames) {
    EXPECT_EQ(not_found_message("plugin:window|show"), "Command plugin:window|show not found");
    EXPECT_EQ(plugin_of("plugin:window-state|filename"), "window-state");
    EXPECT_EQ(plugin_of("toggle_popout_chat"), "");
    EXPECT_EQ(plugin_of("plugin:broken"), "");
}

}  // namespace
}  // namespace zelm::policy
