#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelm::http {

// Reads one environment variable; empty optional when it is unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
EnvLookup process_env();

// Asks the desktop's proxy settings for a URL; answers a proxy URL or "" for
// a direct connection.
using SystemProxyLookup = std::function<std::string(const std::string& url)>;
SystemProxyLookup system_proxy_lookup();

// Hosts that bypass the proxy: NO_PROXY's comma-separated list of domains
// (a leading dot optional, subdomains included), IP addresses, CIDR blocks or "*".
class NoProxy {
public:
    NoProxy() = default;
    explicit NoProxy(std::string_view list);
    bool matches(std::string_view host) const;
    bool empty() const { return domains_.empty() && nets_.empty() && !all_; }

private:
    struct Net {
        std::vector<unsigned char> addr;  // 4 or 16 bytes
        unsigned prefix;
    };
    std::vector<std::string> domains_;
    std::vector<Net> nets_;
    bool all_ = false;
};

// The proxies the environment names, per URL scheme.
struct EnvProxies {
    std::optional<std::string> http;
    std::optional<std::string> https;
    NoProxy no_proxy;

    bool any() const { return http || https; }
};

// ALL_PROXY sets both schemes, HTTP_PROXY and HTTPS_PROXY override it for
// theirs; the upper-case name wins over the lower-case one. HTTP_PROXY is
// ignored while REQUEST_METHOD is set, so that a CGI request's "Proxy:"
// header cannot choose our proxy. A value that is not a usable proxy URL
// counts as unset.
EnvProxies env_proxies(const EnvLookup& env);

// Turns a proxy variable's value into a proxy URL ("host:port" means http),
// or nothing when it is not one.
std::optional<std::string> normalize_proxy_url(std::string_view value);

// Where a proxy URL leads, as "scheme://host[:port]" with nothing else of the
// URL (no user, no password, no path); "" when it does not parse.
std::string proxy_address(const std::string& url);

// The proxy for one request URL: "" for a direct connection. Environment
// proxies decide when there are any; otherwise the system's settings do.
std::string resolve_proxy(const std::string& url, const EnvProxies& env, const SystemProxyLookup& system);

// Scheme and host of a URL, lower-cased; empty strings when it does not parse.
struct UrlParts {
    std::string scheme;
    std::string host;
};
UrlParts url_parts(const std::string& url);

}  // namespace zelm::http
