/*
 * Tests parse_url on inputs where a browser-style parser and a naive split disagree. For each
 * accepted input it checks the serialised href, the host field and the origin, and it checks that
 * the remaining inputs are refused. Every accepted URL is also serialised and parsed again, to
 * show that its href does not change.
 */
#include "framework/policy/url.hpp"

#include <gtest/gtest.h>

namespace zelm::policy {
namespace {

// A null href marks an input that parse_url must refuse, and host and origin then go unchecked.
// Schemes without an authority, such as mailto and file, expect an empty host and origin.
struct Parsed {
    const char* input;
    const char* href;    // nullptr: refused
    const char* host;
    const char* origin;
};

// Cases where a naive split would read a different host than the web engine
// and the HTTP client do; the scope test must see what they see.
TEST(ParseUrl, SplitsUrlsAsBrowsersDo) {
    const Parsed cases[] = {
        {"https://api.dev.zelm.ai/v1/agents?x=1#top", "https://api.dev.zelm.ai/v1/agents?x=1#top", "api.dev.zelm.ai",
         "https://api.dev.zelm.ai"},
        {"HTTPS://API.Zelm.AI", "https://api.zelm.ai/", "api.zelm.ai", "https://api.zelm.ai"},
        {"https://api.zelm.ai:443/", "https://api.zelm.ai/", "api.zelm.ai", "https://api.zelm.ai"},
        {"https://api.zelm.ai:8443/", "https://api.zelm.ai:8443/", "api.zelm.ai", "https://api.zelm.ai:8443"},
        {"https://evil.example\\@api.zelm.ai/", "https://evil.example/@api.zelm.ai/", "evil.example",
         "https://evil.example"},
        {"https://user:pw@api.zelm.ai/", "https://user:pw@api.zelm.ai/", "api.zelm.ai", "https://api.zelm.ai"},
        {"https://a@b@api.zelm.ai/", "https://a%40b@api.zelm.ai/", "api.zelm.ai", "https://api.zelm.ai"},
        {"https:///\\api.zelm.ai/x", "https://api.zelm.ai/x", "api.zelm.ai", "https://api.zelm.ai"},
        {"https://api.zelm.ai/a/../../b/./c", "https://api.zelm.ai/b/c", "api.zelm.ai", "https://api.zelm.ai"},
        {"https://api.zelm.ai/a/%2e%2E/b", "https://api.zelm.ai/b", "api.zelm.ai", "https://api.zelm.ai"},
        {"https://0x7f.1/", "https://127.0.0.1/", "127.0.0.1", "https://127.0.0.1"},
        {"https://%61pi.zelm.ai/", "https://api.zelm.ai/", "api.zelm.ai", "https://api.zelm.ai"},
        {"  https://api.zelm.ai/\t\n", "https://api.zelm.ai/", "api.zelm.ai", "https://api.zelm.ai"},
        {"https://[::1]:8080/", "https://[::1]:8080/", "[::1]", "https://[::1]:8080"},
        {"zelm-app://localhost/chat/abc", "zelm-app://localhost/chat/abc", "localhost", "zelm-app://localhost"},
        {"mailto:someone@zelm.ai", "mailto:someone@zelm.ai", "", ""},
        {"file:///etc/passwd", "file:///etc/passwd", "", ""},
        {"https://api.zelm.ai/a b", "https://api.zelm.ai/a%20b", "api.zelm.ai", "https://api.zelm.ai"},
        {"https://", nullptr, nullptr, nullptr},
        {"https://api.zelm.ai:99999/", nullptr, nullptr, nullptr},
        {"https://api.zelm.ai:80a/", nullptr, nullptr, nullptr},
        {"https://bad host/", nullptr, nullptr, nullptr},
        {"https://b\xc3\xbc" "cher.example/", nullptr, nullptr, nullptr},
        {"https://256.1.1.1/", nullptr, nullptr, nullptr},
        {"//api.zelm.ai/", nullptr, nullptr, nullptr},
        {"1http://x/", nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto url = parse_url(c.input);
        // Refused rows stop here; the other fields are checked only for accepted input.
        if (!c.href) {
            EXPECT_FALSE(url.has_value());
            continue;
        }
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->href(), c.href);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->origin(), c.origin);
        // Serialising and parsing again changes nothing.
        auto again = parse_url(url->href());
        // A refused re-parse ends the test here, before 'again' is dereferenced.
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->href(), url->href());
    }
}

}  // namespace
}  // namespace zelm::policy
