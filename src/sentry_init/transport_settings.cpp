#include "transport_settings.hpp"

namespace zelm::sentry {
namespace {

std::optional<std::string> first_of(const http::EnvLookup& env, std::initializer_list<std::string_view> names) {
    for (auto name : names) {
        if (auto value = env(name)) {
            if (auto url = http::normalize_proxy_url(*value)) return url;
        }
    }
    return std::nullopt;
}

}  // namespace

TransportSettings TransportSettings::from_env(const http::EnvLookup& env, http::SystemProxyLookup system) {
    TransportSettings settings;
    settings.http_proxy = first_of(env, {"HTTP_PROXY", "http_proxy"});
    settings.https_proxy = first_of(env, {"HTTPS_PROXY", "https_proxy"});
    if (!settings.https_proxy) settings.https_proxy = settings.http_proxy;
    settings.general = http::env_proxies(env);
    settings.system = std::move(system);
    settings.verify_tls = env("SSL_VERIFY") != std::optional<std::string>("false");
    return settings;
}

std::string TransportSettings::proxy_for(const std::string& url) const {
    auto scheme = http::url_parts(url).scheme;
    if (scheme == "https" && https_proxy) return *https_proxy;
    if (scheme == "http" && http_proxy) return *http_proxy;
    return http::resolve_proxy(url, general, system);
}

}  // namespace zelm::sentry
