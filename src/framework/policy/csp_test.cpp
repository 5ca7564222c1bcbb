/*
 * Tests app_csp's shape and serve_page's edits. The policy text must pass through parse_csp and
 * to_string unchanged and hold eight directives in a fixed order with fixed source counts. Its URL
 * settings must appear as origins. serve_page must add hashes only to script-src, give each nonce
 * placeholder its own number and create script-src when it is missing.
 */
#include "framework/policy/csp.hpp"

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "framework/policy/build_settings.hpp"
#include "framework/policy/url.hpp"

namespace zelm::policy {
namespace {

// Finds a directive by name and records a failure naming it when none is found.
const CspDirective& find(const Csp& policy, std::string_view name) {
    auto it = std::find_if(policy.begin(), policy.end(), [&](const auto& d) { return d.name == name; });
    EXPECT_NE(it, policy.end()) << name;
    return *it;
}

TEST(AppCsp, EightDirectivesWithTheirSourcesInOrder) {
    std::string text = app_csp();
    // One line: "; " between directives, single blanks between sources.
    EXPECT_EQ(text.find("  "), std::string::npos);
    EXPECT_NE(text.back(), ';');
    Csp policy = parse_csp(text);
    // Parsing and writing back must give the same text, so app_csp's output is already in
    // to_string's normal form.
    EXPECT_EQ(to_string(policy), text);

    // connect-src expects 13 fixed sources plus one for each extra_connect_sources entry.
    // img-src's nine end with the object store origin, kept exactly as the setting holds it.
    const std::array<std::pair<const char*, std::size_t>, 8> shape{{{"default-src", 3},
                                                                    {"connect-src", 13 + settings::extra_connect_sources.size()},
                                                                    {"script-src", 5},
                                                                    {"style-src", 2},
                                                                    {"img-src", 9},
                                                                    {"font-src", 2},
                                                                    {"frame-src", 4},
                                                                    {"worker-src", 2}}};
    ASSERT_EQ(policy.size(), shape.size());
    for (std::size_t i = 0; i < shape.size(); ++i) {
        EXPECT_EQ(policy[i].name, shape[i].first);
        EXPECT_EQ(policy[i].sources.size(), shape[i].second) << shape[i].first;
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(policy[0].sources, (V{"'self'", "customprotocol:", "asset:"}));
    EXPECT_EQ(policy[3].sources, (V{"'self'", "'unsafe-inline'"}));
    EXPECT_EQ(policy[5].sources, (V{"'self'", "data:"}));
    EXPECT_EQ(policy[7].sources, (V{"'self'", "blob:"}));

    const auto& connect = policy[1].sources;
    EXPECT_EQ((V{connect.begin(), connect.begin() + 2}), (V{"'self'", "ipc:"}));
    auto has = [&](const std::string& source) { return std::find(connect.begin(), connect.end(), source) != connect.end(); };
    // The API URL appears only as its origin, so any path in the setting is dropped.
    EXPECT_TRUE(has(parse_url(settings::api_url)->origin()));
    // The chat service only under the scheme of its setting (wss in the product).
    auto chat = parse_url(settings::chat_service_url);
    EXPECT_TRUE(has(chat->origin()));
    if (chat->scheme == "wss") {
        EXPECT_FALSE(has("ws://" + chat->host));
    }
    // Attachment previews come straight from the object store.
    const auto& img = policy[4].sources;
    EXPECT_EQ(img.back(), std::string(settings::object_store_origin));
    EXPECT_EQ(policy[2].sources[0], "'self'");
    EXPECT_EQ(policy[2].sources[1], "'unsafe-inline'");
    EXPECT_NE(std::find(policy[6].sources.begin(), policy[6].sources.end(),
                        "https://*." + std::string(settings::console_domain)),
              policy[6].sources.end());
}

// Hashes follow the configured script-src sources with no duplicate 'self', since app_csp's
// script-src already starts with it. A body without placeholders comes back unchanged.
TEST(ServePage, AddsHashesToScriptSrcOnly) {
    std::string policy = app_csp();
    const std::array<std::string_view, 2> hashes{"'sha256-AAA='", "'sha256-BBB='"};
    ServedPage served = serve_page(policy, hashes, "<html></html>");
    EXPECT_EQ(served.body, "<html></html>");
    Csp header = parse_csp(served.content_security_policy);
    Csp configured = parse_csp(policy);
    ASSERT_EQ(header.size(), 8u);
    for (const auto& d : configured) {
        const auto& out = find(header, d.name);
        if (d.name == "script-src") {
            std::vector<std::string> expected = d.sources;
            expected.insert(expected.end(), hashes.begin(), hashes.end());
            EXPECT_EQ(out.sources, expected);
        } else {
            EXPECT_EQ(out.sources, d.sources) << d.name;
        }
    }
}

// Two script placeholders and one style placeholder. script-src ends as 'self', 'unsafe-inline'
// and two nonces; style-src ends as 'self', 'unsafe-inline' and one nonce.
TEST(ServePage, FillsEachNoncePlaceholderWithItsOwnNumber) {
    std::string page = "<script nonce=\"__ZELM_SCRIPT_NONCE__\"></script><script nonce=\"__ZELM_SCRIPT_NONCE__\">"
                       "</script><style nonce=\"__ZELM_STYLE_NONCE__\"></style>";
    ServedPage served = serve_page("script-src 'unsafe-inline'; style-src 'unsafe-inline'", {}, page);
    EXPECT_EQ(served.body.find("__ZELM_"), std::string::npos);
    Csp header = parse_csp(served.content_security_policy);
    const auto& script = find(header, "script-src").sources;
    const auto& style = find(header, "style-src").sources;
    // 'self' is kept or gained whenever a source is added.
    ASSERT_EQ(script.size(), 4u);
    EXPECT_EQ(script[0], "'self'");
    // Two different values show that each placeholder got its own random number.
    EXPECT_NE(script[2], script[3]);
    ASSERT_EQ(style.size(), 3u);
    for (const auto& nonce : {script[2], script[3], style[2]}) {
        ASSERT_EQ(nonce.rfind("'nonce-", 0), 0u);
        // Strips the 7-character "'nonce-" prefix and the closing quote, leaving the number that
        // must appear quoted in the body.
        std::string number = nonce.substr(7, nonce.size() - 8);
        EXPECT_NE(served.body.find("\"" + number + "\""), std::string::npos) << nonce;
    }
}

TEST(ServePage, CreatesScriptSrcWhenThePolicyHasNone) {
    const std::array<std::string_view, 1> hashes{"'sha256-X='"};
    ServedPage served = serve_page("default-src 'self'", hashes, "");
    EXPECT_EQ(served.content_security_policy, "default-src 'self'; script-src 'self' 'sha256-X='");
    // No hashes and no placeholders leave the policy text exactly as given.
    EXPECT_EQ(serve_page("default-src 'self'", {}, "").content_security_policy, "default-src 'self'");
}

TEST(ParseCsp, ToleratesStrayBlanksAndSemicolons) {
    // Leading, doubled and trailing blanks and semicolons vanish, and writing back gives the
    // normal spacing.
    Csp policy = parse_csp("  default-src  'self' ;; img-src data: ;");
    ASSERT_EQ(policy.size(), 2u);
    EXPECT_EQ(to_string(policy), "default-src 'self'; img-src data:");
}

}  // namespace
}  // namespace zelm::policy
