/*
 * Feeds parse_client_config a base request with single fields overridden. It checks the parsed
 * request and the proxy chosen per scheme, that "danger" leaves TLS checks on, and that each
 * malformed field is refused.
 */
#include "client_config.hpp"

#include <gtest/gtest.h>

namespace zelm::http {
namespace {

// update replaces whole top-level keys, so each test swaps one field of a valid base request.
Json config_with(Json extra) {
    Json config = {{"method", "GET"}, {"url", "https://api.zelm.ai/v1/agents"}, {"headers", Json::array()}, {"data", nullptr}};
    config.update(extra);
    return config;
}

TEST(ClientConfig, ReadsWhatTheWrapperSends) {
    // The empty header value is allowed; only CR, LF and NUL are refused in values.
    auto parsed = parse_client_config(config_with({{"method", "post"},
                                                   {"headers", Json::array({Json::array({"Content-Type", "application/json"}), Json::array({"X-Empty", ""})})},
                                                   {"data", "e30="},
                                                   {"maxRedirections", 3},
                                                   {"connectTimeout", 1500}}));
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    const auto& r = parsed->request;
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url, "https://api.zelm.ai/v1/agents");
    ASSERT_EQ(r.headers.size(), 2u);
    EXPECT_EQ(r.headers[0].second, "application/json");
    EXPECT_EQ(*r.body, (Bytes{'{', '}'}));
    EXPECT_EQ(r.max_redirections, 3u);
    EXPECT_EQ(r.connect_timeout_ms, 1500u);
    EXPECT_TRUE(r.verify_tls);
}

TEST(ClientConfig, DataAlsoAsAByteList) {
    auto parsed = parse_client_config(config_with({{"data", {104, 105}}}));
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(*parsed->request.body, (Bytes{'h', 'i'}));
}

TEST(ClientConfig, DangerCannotTurnCertificateChecksOff) {
    auto parsed = parse_client_config(
        config_with({{"danger", {{"acceptInvalidCerts", true}, {"acceptInvalidHostnames", true}}}}));
    ASSERT_TRUE(parsed.ok());
    EXPECT_TRUE(parsed->request.verify_tls);
}

TEST(ClientConfig, RefusesMalformedInput) {
    // Each entry breaks a single rule. The last one is not an object at all.
    const Json bad[] = {
        config_with({{"url", 5}}),
        config_with({{"method", "GE T"}}),
        config_with({{"headers", Json::array({Json::array({"X-A", "a\r\nInjected: yes"})})}}),
        config_with({{"headers", Json::array({Json::array({"Bad Name", "v"})})}}),
        config_with({{"headers", {"not-a-pair"}}}),
        config_with({{"data", "%%%"}}),
        config_with({{"data", {300}}}),
        config_with({{"maxRedirections", -1}}),
        config_with({{"connectTimeout", "soon"}}),
        config_with({{"proxy", {{"all", "ftp://p:1"}}}}),
        Json::array(),
    };
    for (const auto& config : bad) EXPECT_FALSE(parse_client_config(config).ok()) << config.dump();
}

// An https URL uses the https entry with encoded credentials, while an http URL falls back to
// "all".
TEST(ClientConfig, PageProxyPerScheme) {
    auto parsed = parse_client_config(config_with(
        {{"proxy",
          {{"all", "http://all:1"},
           {"https", {{"url", "http://s:2"}, {"basicAuth", {{"username", "u"}, {"password", "p w"}}}, {"noProxy", "local"}}}}}}));
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    auto https = parsed->proxies.for_url("https://a.b/");
    ASSERT_TRUE(https);
    // The space in the password is encoded as %20, and libcurl's rebuild adds the trailing "/".
    EXPECT_EQ(https->url, "http://u:p%20w@s:2/");
    EXPECT_EQ(https->address, "http://s:2");
    EXPECT_EQ(https->no_proxy, "local");
    EXPECT_EQ(parsed->proxies.for_url("http://a.b/")->url, "http://all:1");
}

}  // namespace
}  // namespace zelm::http
