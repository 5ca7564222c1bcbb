/*
 * Validates the clientConfig a page sends with a fetch and builds a ClientConfig from it.
 * parse_client_config checks each field in turn: method, url, headers, data, redirect limit,
 * connect timeout and proxies. It fills the RequestSpec and returns the first error it meets as a
 * message. Proxies go through parse_proxy, which normalises the URL, folds basic-auth credentials
 * in with libcurl's URL API, and keeps the bare address separately. PageProxies::for_url later
 * picks the proxy entry for a request's scheme.
 */
#include "client_config.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "framework/core/base64.hpp"
#include "proxy.hpp"

namespace zelm::http {
namespace {

// Accepts the HTTP token characters: letters, digits and the listed symbols. An empty string is
// not a token.
bool is_token(std::string_view text) {
    static constexpr std::string_view kExtra = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || kExtra.find(static_cast<char>(c)) != std::string_view::npos;
    });
}

// Only integers count, so fractions, strings and negatives are refused.
bool is_count(const Json& value) { return value.is_number_integer() && value.get<std::int64_t>() >= 0; }

// A CR or LF would end the header line and begin another, so these characters are refused along
// with NUL.
bool is_header_value(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

std::string with_credentials(const std::string& proxy_url, const Json& auth) {
    if (!auth.is_object()) return proxy_url;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (curl_url_set(url.get(), CURLUPART_URL, proxy_url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return proxy_url;
    curl_url_set(url.get(), CURLUPART_USER, auth.value("username", "").c_str(), CURLU_URLENCODE);
    curl_url_set(url.get(), CURLUPART_PASSWORD, auth.value("password", "").c_str(), CURLU_URLENCODE);
    char* out = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &out, 0) != CURLUE_OK) return proxy_url;
    std::string text(out);
    curl_free(out);
    return text;
}

Result<std::optional<ProxyOption>> parse_proxy(const Json& config, const char* key) {
    // An absent or null entry means no proxy for this scheme and is not an error.
    if (!config.contains(key) || config[key].is_null()) return std::optional<ProxyOption>{};
    const Json& entry = config[key];
    std::string raw;
    Json auth;
    std::string no_proxy;
    if (entry.is_string()) {
        raw = entry.get<std::string>();
    } else if (entry.is_object() && entry.contains("url") && entry["url"].is_string()) {
        raw = entry["url"].get<std::string>();
        auth = entry.value("basicAuth", Json());
        if (entry.contains("noProxy") && entry["noProxy"].is_string()) no_proxy = entry["noProxy"].get<std::string>();
    } else {
        return make_error(std::string("proxy.") + key + " must be a URL or {url, basicAuth, noProxy}");
    }
    auto url = normalize_proxy_url(raw);
    if (!url) return make_error(std::string("proxy.") + key + " is not a proxy URL");
    // The address comes from the normalised URL before credentials are added, so it never carries
    // the username or password.
    return std::optional<ProxyOption>(ProxyOption{with_credentials(*url, auth), proxy_address(*url), no_proxy});
}

}  // namespace

// A scheme-specific proxy wins over "all". For any other scheme only "all" applies, and it may be
// empty.
std::optional<ProxyOption> PageProxies::for_url(const std::string& url) const {
    auto scheme = url_parts(url).scheme;
    if (scheme == "https" && https) return https;
    if (scheme == "http" && http) return http;
    return all;
}

Result<ClientConfig> parse_client_config(const Json& config) {
    if (!config.is_object()) return make_error("clientConfig must be an object");
    ClientConfig out;
    auto& request = out.request;

    if (config.contains("method") && !config["method"].is_null()) {
        if (!config["method"].is_string()) return make_error("method must be a string");
        request.method = config["method"].get<std::string>();
    }
    // The method is uppercased before the token check, so "post" becomes "POST". Whatever default
    // RequestSpec holds passes through the same check.
    std::transform(request.method.begin(), request.method.end(), request.method.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    if (!is_token(request.method)) return make_error("invalid HTTP method");

    // The url is only required to be a string here.
    if (!config.contains("url") || !config["url"].is_string()) return make_error("url must be a string");
    request.url = config["url"].get<std::string>();

    if (config.contains("headers") && !config["headers"].is_null()) {
        if (!config["headers"].is_array()) return make_error("headers must be a list of [name, value] pairs");
        for (const auto& pair : config["headers"]) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                return make_error("headers must be a list of [name, value] pairs");
            }
            auto name = pair[0].get<std::string>();
            auto value = pair[1].get<std::string>();
            if (!is_token(name)) return make_error("invalid header name: " + name);
            if (!is_header_value(value)) return make_error("invalid value of header " + name);
            request.headers.emplace_back(std::move(name), std::move(value));
        }
    }

    if (config.contains("data") && !config["data"].is_null()) {
        const Json& data = config["data"];
        if (data.is_string()) {
            // Base64 "e30=" decodes to the two bytes of "{}".
            auto bytes = base64_decode(data.get<std::string>());
            if (!bytes) return make_error("data must be base64");
            request.body = std::move(*bytes);
        } else if (data.is_array()) {
            Bytes bytes;
            bytes.reserve(data.size());
            for (const auto& b : data) {
                // Each element must be an integer within 0..255, so 300 or -1 fails the whole
                // list.
                if (!b.is_number_integer() || b.get<std::int64_t>() < 0 || b.get<std::int64_t>() > 255) {
                    return make_error("data must be a list of bytes");
                }
                bytes.push_back(static_cast<std::uint8_t>(b.get<unsigned>()));
            }
            request.body = std::move(bytes);
        } else {
            return make_error("data must be base64 or null");
        }
    }

    if (config.contains("maxRedirections") && !config["maxRedirections"].is_null()) {
        if (!is_count(config["maxRedirections"])) return make_error("maxRedirections must be a non-negative integer");
        request.max_redirections = config["maxRedirections"].get<std::uint32_t>();
    }
    if (config.contains("connectTimeout") && !config["connectTimeout"].is_null()) {
        if (!is_count(config["connectTimeout"])) return make_error("connectTimeout must be a non-negative integer");
        request.connect_timeout_ms = config["connectTimeout"].get<std::uint64_t>();
    }

    if (config.contains("proxy") && !config["proxy"].is_null()) {
        const Json& proxy = config["proxy"];
        if (!proxy.is_object()) return make_error("proxy must be an object");
        // All three entries are parsed first, and the first error in the order all, http, https is
        // returned.
        auto all = parse_proxy(proxy, "all");
        auto http = parse_proxy(proxy, "http");
        auto https = parse_proxy(proxy, "https");
        for (auto* parsed : {&all, &http, &https}) {
            if (!parsed->ok()) return parsed->error();
        }
        // Proxies are set only when a proxy object was sent; otherwise they stay empty.
        out.proxies = {*all, *http, *https};
    }
    return out;
}

}  // namespace zelm::http
