/*
 * Tests UrlPattern parsing and matching, and glob_match, using table-driven cases. Each row pairs
 * a pattern with an input and the expected verdict, and a SCOPED_TRACE labels any failure with
 * that row. The first test checks that matching follows the parsed URL's components rather than
 * its raw text: host boundaries, scheme, default port, credentials, letter case, schemes without
 * an authority and path normalisation. The second lists patterns that parse must refuse, and the
 * third checks glob_match on window labels.
 */
#include "framework/policy/url_pattern.hpp"

#include <gtest/gtest.h>

namespace zelm::policy {
namespace {

// One row: the pattern text, the URL text handed to the string_view overload of matches, and the
// expected result.
struct Match {
    const char* pattern;
    const char* url;
    bool matches;
};

TEST(UrlPattern, MatchesComponentByComponent) {
    const Match cases[] = {
        // A subdomain wildcard with any path.
        {"https://*.zelm.ai/**", "https://api.dev.zelm.ai/v1/agents?org=1#x", true},
        {"https://*.zelm.ai/**", "https://a.b.c.zelm.ai/", true},
        {"https://*.zelm.ai/**", "https://zelm.ai/", false},
        {"https://*.zelm.ai/**", "https://evilzelm.ai/", false},
        {"https://*.zelm.ai/**", "https://api.zelm.ai.evil.com/", false},
        {"https://*.zelm.ai/**", "http://api.zelm.ai/", false},
        {"https://*.zelm.ai/**", "wss://api.zelm.ai/", false},
        // A host given without a port admits only the default port.
        {"https://*.zelm.ai/**", "https://api.zelm.ai:8443/", false},
        {"https://*.zelm.ai/**", "https://api.zelm.ai:443/", true},
        // Credentials are not part of the host.
        {"https://*.zelm.ai/**", "https://user:pw@api.zelm.ai/", true},
        {"https://*.zelm.ai/**", "https://api.zelm.ai@evil.com/", false},
        {"https://*.zelm.ai/**", "https://evil.com\\@api.zelm.ai/", false},
        // '*' is any run of characters, dots included.
        {"https://*.clerk.*/**", "https://frontend.clerk.accounts.dev/v1/client", true},
        {"https://*.clerk.*/**", "https://clerk.dev.zelm.ai/", false},
        {"https://clerk.*/**", "https://clerk.dev.zelm.ai/v1/environment", true},
        {"https://clerk.*/**", "https://notclerk.com/", false},
        {"https://clerk-telemetry.com/**", "https://clerk-telemetry.com/v1/event", true},
        {"https://clerk-telemetry.com/**", "https://x.clerk-telemetry.com/", false},
        // Case: scheme and host are compared in lower case.
        {"HTTPS://*.Zelm.AI/**", "https://API.ZELM.AI/Path", true},
        // Schemes without an authority.
        {"mailto:*", "mailto:team@zelm.ai", true},
        {"mailto:*", "MAILTO:team@zelm.ai", true},
        {"tel:*", "tel:+15551234", true},
        {"https://*", "https://example.com/anything?q#f", true},
        {"http://*", "http://example.com/", true},
        {"http://*", "https://example.com/", false},
        {"https://*", "file:///etc/passwd", false},
        {"https://*", "javascript:alert(1)", false},
        {"https://*", "not a url", false},
        // Explicit path, query and fragment.
        {"https://a.zelm.ai/v1/*", "https://a.zelm.ai/v1/agents", true},
        {"https://a.zelm.ai/v1/*", "https://a.zelm.ai/v2/agents", false},
        {"https://a.zelm.ai/v1/*", "https://a.zelm.ai/v1/../v2/x", false},
        {"https://a.zelm.ai/x?y=1", "https://a.zelm.ai/x?y=1", true},
        {"https://a.zelm.ai/x?y=1", "https://a.zelm.ai/x?y=2", false},
        {"https://a.zelm.ai/x#top", "https://a.zelm.ai/x#bottom", false},
        {"http://127.0.0.1:*/**", "http://127.0.0.1:4010/api", true},
        {"http://127.0.0.1:*/**", "http://127.0.0.2:4010/api", false},
        {"https://a\\*b.zelm.ai/**", "https://axb.zelm.ai/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " vs " + c.url);
        auto pattern = UrlPattern::parse(c.pattern);
        // ASSERT rather than EXPECT, because the next line dereferences the optional and an empty
        // one would be undefined; ASSERT_TRUE returns from the whole test.
        ASSERT_TRUE(pattern.has_value());
        // The string_view overload parses the URL first, so input such as 'not a url' must give
        // false rather than being compared as text.
        EXPECT_EQ(pattern->matches(std::string_view(c.url)), c.matches);
    }
}

// Each text either uses syntax beyond literal text, '*' and escapes (a ':sub' named group, an
// '(a|b)' group, '{a,b}', a '+' modifier), has no scheme, an empty scheme or no host, or ends in a
// backslash that escapes nothing.
TEST(UrlPattern, RefusesSyntaxItDoesNotSupport) {
    for (const char* text : {"https://:sub.zelm.ai/**", "https://(a|b).zelm.ai/", "https://{a,b}.zelm.ai/",
                             "https://a.zelm.ai/x+", "no-scheme", ":empty", "https:///path", "https://a.zelm.ai/\\"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(UrlPattern::parse(text).has_value());
    }
}

TEST(GlobMatch, WindowLabelPatterns) {
    struct Case {
        const char* pattern;
        const char* label;
        bool matches;
    };
    // The whole label must match. 'main' refuses both 'main2' and 'mai'. 'popout-*' needs the
    // literal prefix at the start but lets '*' match nothing, so 'popout-' passes and 'popout'
    // fails. With 'a*b*c', 'aXXbYY' fails because the final 'c' is never found.
    const Case cases[] = {
        {"main", "main", true},       {"main", "main2", false},         {"main", "mai", false},
        {"popout-*", "popout-chat", true}, {"popout-*", "popout-", true}, {"popout-*", "popoutx", false},
        {"popout-*", "popout", false}, {"popout-*", "xpopout-chat", false}, {"*", "", true},
        {"a*b*c", "aXXbYYc", true},   {"a*b*c", "aXXbYY", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " vs " + c.label);
        EXPECT_EQ(glob_match(c.pattern, c.label), c.matches);
    }
}

}  // namespace
}  // namespace zelm::policy
