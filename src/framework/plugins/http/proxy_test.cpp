#include "proxy.hpp"

#include <gtest/gtest.h>

#include <map>

namespace zelm::http {
namespace {

// A name missing from the map reads as unset. A name mapped to "" reads as set and empty, which
// the "empty value ignored" case relies on.
EnvLookup env_of(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// Answers the same proxy for every URL.
SystemProxyLookup system_says(std::string proxy) {
    return [proxy = std::move(proxy)](const std::string&) { return proxy; };
}

struct ProxyCase {
    const char* name;
    std::map<std::string, std::string> env;
    const char* url;
    // Where the system answer shows up, resolution fell through to the system settings.
    const char* expected;  // "" direct
};

TEST(ProxyResolution, FollowsTheEnvironmentTable) {
    // "HTTP_PROXY not used for https" expects "" rather than the system proxy: an http proxy is
    // set, so the system is not asked and https goes direct. In the CGI cases REQUEST_METHOD drops
    // the only proxy, so the system answers. An "ftp" value counts as unset and also leaves the
    // choice to the system.
    const ProxyCase cases[] = {
        {"nothing set: system settings", {}, "https://api.zelm.ai/x", "http://system:3128"},
        {"ALL_PROXY covers https", {{"ALL_PROXY", "http://all:1"}}, "https://a.example/", "http://all:1"},
        {"all_proxy lower case", {{"all_proxy", "http://all:2"}}, "http://a.example/", "http://all:2"},
        {"upper case wins", {{"HTTPS_PROXY", "http://up:1"}, {"https_proxy", "http://low:1"}}, "https://a.example/", "http://up:1"},
        {"HTTPS_PROXY beats ALL_PROXY", {{"ALL_PROXY", "http://all:1"}, {"HTTPS_PROXY", "http://s:1"}}, "https://a.example/", "http://s:1"},
        {"HTTP_PROXY not used for https", {{"HTTP_PROXY", "http://h:1"}}, "https://a.example/", ""},
        {"HTTP_PROXY used for http", {{"HTTP_PROXY", "http://h:1"}}, "http://a.example/", "http://h:1"},
        {"http_proxy lower case", {{"http_proxy", "http://h:2"}}, "http://a.example/", "http://h:2"},
        {"HTTP_PROXY ignored under CGI", {{"HTTP_PROXY", "http://h:1"}, {"REQUEST_METHOD", "GET"}}, "http://a.example/", "http://system:3128"},
        {"lower http_proxy ignored under CGI", {{"http_proxy", "http://h:1"}, {"REQUEST_METHOD", "POST"}}, "http://a.example/", "http://system:3128"},
        {"CGI keeps ALL_PROXY for http", {{"ALL_PROXY", "http://all:1"}, {"HTTP_PROXY", "http://h:1"}, {"REQUEST_METHOD", "GET"}}, "http://a.example/", "http://all:1"},
        {"host:port means http", {{"HTTPS_PROXY", "proxy.local:8080"}}, "https://a.example/", "http://proxy.local:8080"},
        {"socks5 kept", {{"ALL_PROXY", "socks5h://s:1080"}}, "https://a.example/", "socks5h://s:1080"},
        {"invalid scheme ignored", {{"HTTPS_PROXY", "ftp://bad:1"}}, "https://a.example/", "http://system:3128"},
        {"invalid value falls back to lower case", {{"HTTPS_PROXY", "http://"}, {"https_proxy", "http://ok:1"}}, "https://a.example/", "http://ok:1"},
        {"empty value ignored", {{"HTTPS_PROXY", ""}}, "https://a.example/", "http://system:3128"},
        {"NO_PROXY domain", {{"HTTPS_PROXY", "http://s:1"}, {"NO_PROXY", "zelm.ai"}}, "https://api.zelm.ai/", ""},
        {"NO_PROXY leading dot", {{"HTTPS_PROXY", "http://s:1"}, {"NO_PROXY", ".zelm.ai"}}, "https://zelm.ai/", ""},
        {"NO_PROXY is no suffix match", {{"HTTPS_PROXY", "http://s:1"}, {"NO_PROXY", "zelm.ai"}}, "https://notzelm.ai/", "http://s:1"},
        {"no_proxy lower case, list", {{"HTTPS_PROXY", "http://s:1"}, {"no_proxy", "a.b, localhost"}}, "https://localhost:8443/", ""},
        {"NO_PROXY star", {{"ALL_PROXY", "http://all:1"}, {"NO_PROXY", "*"}}, "https://x.y/", ""},
        {"NO_PROXY CIDR", {{"HTTP_PROXY", "http://h:1"}, {"NO_PROXY", "10.0.0.0/8"}}, "http://10.2.3.4/", ""},
        {"NO_PROXY CIDR miss", {{"HTTP_PROXY", "http://h:1"}, {"NO_PROXY", "10.0.0.0/8"}}, "http://11.2.3.4/", "http://h:1"},
        {"NO_PROXY IPv6", {{"HTTP_PROXY", "http://h:1"}, {"NO_PROXY", "::1"}}, "http://[::1]:80/", ""},
        {"NO_PROXY case", {{"HTTPS_PROXY", "http://s:1"}, {"NO_PROXY", "ZELM.AI"}}, "https://Api.Zelm.Ai/", ""},
    };
    // Each case builds its own environment, and a failure message names the case.
    for (const auto& c : cases) {
        auto proxies = env_proxies(env_of(c.env));
        EXPECT_EQ(resolve_proxy(c.url, proxies, system_says("http://system:3128")), c.expected) << c.name;
    }
}

TEST(ProxyResolution, SystemDirectMeansNoProxy) {
    // With no proxy variables the system decides, and its "" means a direct connection.
    EXPECT_EQ(resolve_proxy("https://a.example/", env_proxies(env_of({})), system_says("")), "");
}

TEST(ProxyResolution, NormalizesProxyValues) {
    // Surrounding spaces are trimmed before the value is checked.
    EXPECT_EQ(normalize_proxy_url(" http://p:1 "), "http://p:1");
    EXPECT_EQ(normalize_proxy_url("p:1"), "http://p:1");
    EXPECT_FALSE(normalize_proxy_url("ftp://p:1"));
    EXPECT_FALSE(normalize_proxy_url("http://"));
    EXPECT_FALSE(normalize_proxy_url("   "));
}

}  // namespace
}  // namespace zelm::http
