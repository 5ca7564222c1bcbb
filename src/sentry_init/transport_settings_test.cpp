#include "transport_settings.hpp"

#include <gtest/gtest.h>

#include <map>

namespace zelm::sentry {
namespace {

TransportSettings settings_for(std::map<std::string, std::string> vars) {
    auto env = [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
    return TransportSettings::from_env(env, [](const std::string&) { return std::string("http://system:1"); });
}

TEST(CrashTransport, ProxyRules) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* url;
        const char* proxy;
    } cases[] = {
        {{{"HTTP_PROXY", "http://h:1"}}, "https://ingest.example.io/api/1/envelope/", "http://h:1"},
        {{{"http_proxy", "http://l:1"}}, "https://ingest.example.io/", "http://l:1"},
        {{{"HTTP_PROXY", "http://h:1"}, {"https_proxy", "http://s:1"}}, "https://ingest.example.io/", "http://s:1"},
        {{{"HTTP_PROXY", "http://h:1"}, {"REQUEST_METHOD", "GET"}}, "http://ingest.example.io/", "http://h:1"},
        {{{"ALL_PROXY", "http://all:1"}}, "https://ingest.example.io/", "http://all:1"},
        {{}, "https://ingest.example.io/", "http://system:1"},
    };
    for (const auto& c : cases) EXPECT_EQ(settings_for(c.env).proxy_for(c.url), c.proxy) << c.url;
}

TEST(CrashTransport, OnlyTheExactFalseTurnsVerificationOff) {
    EXPECT_FALSE(settings_for({{"SSL_VERIFY", "false"}}).verify_tls);
    for (const char* value : {"False", "0", "no", "true", ""}) EXPECT_TRUE(settings_for({{"SSL_VERIFY", value}}).verify_tls) << value;
    EXPECT_TRUE(settings_for({}).verify_tls);
}

}  // namespace
}  // namespace zelm::sentry
