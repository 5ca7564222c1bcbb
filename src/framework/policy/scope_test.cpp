/*
 * Checks the URL scopes that the app's permission set attaches to the fetch and open_url commands,
 * and the UrlScope JSON form. Table cases assert both the decision and the exact refusal text.
 * Other tests cover deny taking precedence, the JSON overloads agreeing with the struct ones, the
 * canonical form an HTTP client should request, and null or malformed JSON scopes admitting
 * nothing.
 */
#include "framework/policy/scope.hpp"

#include <gtest/gtest.h>

#include "framework/policy/acl.hpp"

namespace zelm::policy {
namespace {

// Both helpers dereference the scope that check_call reports, so they assume the call yields one:
// the command scope for fetch and the global scope for open_url.
const UrlScope& http_scope() { return *check_call(app_permissions(), "plugin:http|fetch", "main", "main", "zelm-app://localhost").command_scope; }
const UrlScope& opener_scope() { return *check_call(app_permissions(), "plugin:opener|open_url", "main", "main", "zelm-app://localhost").global_scope; }

TEST(HttpScope, AdmitsTheServicesTheWebUiRoutesThroughTheHost) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Refused cases include hosts with an extra suffix, plain http, the bare domain, a '\' inside
    // the authority, a missing "//" and a non-default port. A '\' or space after the host's '/' is
    // still admitted because the authority check stops at the first '/'.
    const Case cases[] = {
        {"https://api.dev.zelm.ai/v1/agents", true},
        {"https://clerk.dev.zelm.ai/v1/client?_clerk_js_version=5", true},
        {"https://happy-fox-1.clerk.accounts.dev/v1/environment", true},
        {"https://clerk.example.com/v1/client", false},
        {"https://clerk.evil.example/v1/client", false},
        {"https://clerk.dev.zelm.ai.evil.example/", false},
        {"https://clerk-telemetry.com/v1/event", true},
        {"https://api.stripe.com/v1/tokens", true},
        {"https://o1.ingest.sentry.io/api/1/envelope/", true},
        {"https://example.com/", false},
        {"http://api.dev.zelm.ai/v1/agents", false},
        {"https://zelm.ai/", false},
        {"https://api.dev.zelm.ai.evil.com/", false},
        {"https://evil.com\\@api.dev.zelm.ai/", false},
        {"https://api.dev.zelm.ai\\@evil.com/", false},
        {"https://api.dev.zelm.ai\\\\x/", false},
        {"https:api.dev.zelm.ai/", false},
        {"https://api.dev.zelm.ai/a\\b?c d", true},
        {"https://api.dev.zelm.ai:8443/", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto refusal = http_scope_refusal(http_scope(), c.url);
        if (c.allowed) {
            EXPECT_FALSE(refusal.has_value());
        } else {
            ASSERT_TRUE(refusal.has_value());
            // The refusal carries the URL as given, not its canonical form.
            EXPECT_EQ(*refusal, std::string("url not allowed on the configured scope: ") + c.url);
        }
    }
}

TEST(HttpScope, DenyListWinsAndJsonFormRoundTrips) {
    auto scope = UrlScope::from_json(nlohmann::json::parse(
        R"({"allow": [{"url": "https://*.zelm.ai/**"}], "deny": [{"url": "https://admin.zelm.ai/**"}]})"));
    ASSERT_TRUE(scope.has_value());
    EXPECT_TRUE(scope->allows("https://api.zelm.ai/x"));
    EXPECT_FALSE(scope->allows("https://admin.zelm.ai/x"));

    // A handler receives the scope as JSON; the JSON overload decides the same.
    nlohmann::json as_json = http_scope().to_json();
    // The serialised HTTP scope carries six allow patterns.
    EXPECT_EQ(as_json["allow"].size(), 6u);
    EXPECT_FALSE(http_scope_refusal(as_json, "https://api.dev.zelm.ai/").has_value());
    EXPECT_TRUE(http_scope_refusal(as_json, "https://example.com/").has_value());
}

// The HTTP client must request what the scope judged, not the page's text.
TEST(HttpScope, CanonicalUrlIsWhatTheScopeJudged) {
    // Scheme and host are lowered, the default port 443 is dropped, "a/.." is removed and the
    // space is encoded.
    EXPECT_EQ(canonical_url("HTTPS://API.dev.zelm.ai:443/a/../b c"), "https://api.dev.zelm.ai/b%20c");
    // A '\' counts as '/' for https, so the host ends before it and the rest, '@' included,
    // becomes the path.
    EXPECT_EQ(canonical_url("https://api.dev.zelm.ai\\@evil.com/"), "https://api.dev.zelm.ai/@evil.com/");
    EXPECT_EQ(canonical_url("not a url"), "");
}

TEST(HttpScope, NullOrMalformedScopeAdmitsNothing) {
    // Each input fails from_json for a different reason. Null and an array are not objects,
    // "allow" is a string, '(' is unsupported pattern syntax, and the entry lacks "url".
    for (const char* text : {"null", "[]", R"({"allow": "https://*"})", R"({"allow": [{"url": "https://(x"}]})",
                             R"({"allow": [{"href": "https://*"}]})"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(http_scope_refusal(nlohmann::json::parse(text), "https://api.dev.zelm.ai/").has_value());
    }
}

TEST(OpenerScope, OpensWebMailAndPhoneLinksOnly) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://app.dev.zelm.ai/billing", true},
        {"http://example.com/", true},
        {"mailto:support@zelm.ai", true},
        {"tel:+15551234567", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"zelm://agent/1", false},
        {"smb://host/share", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto refusal = opener_scope_refusal(opener_scope(), c.url);
        if (c.allowed) {
            EXPECT_FALSE(refusal.has_value());
        } else {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(*refusal, std::string("Not allowed to open url ") + c.url);
        }
    }
    // The mailto link still passes when the opener scope goes through its JSON form.
    EXPECT_FALSE(opener_scope_refusal(opener_scope().to_json(), "mailto:a@b.c").has_value());
}

}  // namespace
}  // namespace zelm::policy
