/*
 * Checks origin_of against a table of URLs, each paired with the origin it must give; a failing
 * case prints its URL.
 */
#include "origin.hpp"

#include <gtest/gtest.h>

namespace zelm::gtk {
namespace {

TEST(OriginOf, KeepsSchemeHostAndOnlyANonDefaultPort) {
    const struct {
        const char* url;
        const char* origin;
    } cases[] = {
        {"zelm-app://localhost/", "zelm-app://localhost"},
        {"zelm-app://localhost/chat/agent_1?x=1#y", "zelm-app://localhost"},
        {"ZELM-APP://LocalHost/index.html", "zelm-app://localhost"},
        {"https://console.dev.zelm.ai/a", "https://console.dev.zelm.ai"},
        {"https://example.com:443/", "https://example.com"},
        {"http://127.0.0.1:8080/x", "http://127.0.0.1:8080"},
        {"http://localhost:80/", "http://localhost"},
        // A look-alike host is its own origin, not the app's.
        {"zelm-app://localhost.evil.com/", "zelm-app://localhost.evil.com"},
        {"about:blank", ""},
        {"not a url", ""},
        {"", ""},
    };
    // The rows cover case folding, dropped paths, queries and fragments, default ports 80 and 443
    // left out, and hostless or unparsable input mapping to empty.
    for (const auto& c : cases) EXPECT_EQ(origin_of(c.url), c.origin) << c.url;
}

}  // namespace
}  // namespace zelm::gtk
