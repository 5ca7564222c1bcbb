#pragma once

#include <optional>
#include <string>

#include "framework/core/json.hpp"
#include "framework/core/result.hpp"
#include "transfer.hpp"

namespace zelm::http {

// A proxy the page asked for, per scheme.
struct ProxyOption {
    std::string url;  // with credentials folded in
    // Its scheme, host and port only: where the request goes, and what a
    // refusal may name.
    std::string address;
    std::string no_proxy;
};
struct PageProxies {
    std::optional<ProxyOption> all;
    std::optional<ProxyOption> http;
    std::optional<ProxyOption> https;

    // The one that applies to a request URL, if any.
    std::optional<ProxyOption> for_url(const std::string& url) const;
};

// The page's request as "fetch" receives it in clientConfig.
struct ClientConfig {
    RequestSpec request;  // method, url, headers, body, redirects, connect time-out
    PageProxies proxies;
};

// Checks what the page sent; the error's text is the detail of an
// "invalid args" answer. A "danger" section, which would turn certificate
// checks off, is accepted and ignored.
Result<ClientConfig> parse_client_config(const Json& config);

}  // namespace zelm::http
