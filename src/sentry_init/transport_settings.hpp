#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "framework/plugins/http/proxy.hpp"

namespace zelm::sentry {

// How reports travel: the client's own proxy variables first (HTTP_PROXY or
// http_proxy; HTTPS_PROXY or https_proxy, else the HTTP one), then the host's
// general proxy rules; SSL_VERIFY set to exactly "false" accepts any
// certificate.
struct TransportSettings {
    std::optional<std::string> http_proxy;
    std::optional<std::string> https_proxy;
    http::EnvProxies general;
    http::SystemProxyLookup system;
    bool verify_tls = true;
    std::filesystem::path extra_ca_file;  // tests only

    static TransportSettings from_env(const http::EnvLookup& env, http::SystemProxyLookup system);
    std::string proxy_for(const std::string& url) const;
};

}  // namespace zelm::sentry
