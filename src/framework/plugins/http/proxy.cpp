/*
 * Decides which proxy, if any, a request URL goes through. env_proxies reads the proxy variables
 * once into an EnvProxies, parsing the bypass list into a NoProxy of domains and IP networks.
 * resolve_proxy then takes the entry for the URL's scheme and skips hosts the bypass list matches.
 * It falls back to the system lookup only when the environment names no proxy for either scheme.
 * URLs are taken apart with libcurl's URL API through CurlUrl, so scheme, host and port are read
 * the way curl reads them.
 */
#include "proxy.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace zelm::http {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Accepts a bracketed IPv6 literal as well as bare IPv4 and IPv6 text. It yields 4 bytes for IPv4
// and 16 for IPv6, so in_net never matches an address against a network of the other family.
std::optional<std::vector<unsigned char>> parse_ip(std::string_view text) {
    std::string host(text);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::array<unsigned char, 16> buf{};
    if (inet_pton(AF_INET, host.c_str(), buf.data()) == 1) return std::vector<unsigned char>(buf.begin(), buf.begin() + 4);
    if (inet_pton(AF_INET6, host.c_str(), buf.data()) == 1) return std::vector<unsigned char>(buf.begin(), buf.end());
    return std::nullopt;
}

bool in_net(const std::vector<unsigned char>& addr, const std::vector<unsigned char>& net, unsigned prefix) {
    if (addr.size() != net.size()) return false;
    for (std::size_t i = 0; i < addr.size() && prefix > 0; ++i) {
        unsigned bits = std::min(prefix, 8u);
        unsigned char mask = static_cast<unsigned char>(0xFF << (8 - bits));
        if ((addr[i] & mask) != (net[i] & mask)) return false;
        prefix -= bits;
    }
    return true;
}

struct CurlUrl {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle{curl_url(), &curl_url_cleanup};
    // CURLU_NON_SUPPORT_SCHEME lets socks and other schemes parse even when this libcurl build
    // would not handle them; the callers check the scheme themselves.
    bool parse(const std::string& url) {
        return curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    }
    std::string part(CURLUPart which) {
        char* out = nullptr;
        // A part curl cannot give comes back as "", which the callers treat as absent.
        if (curl_url_get(handle.get(), which, &out, 0) != CURLUE_OK) return {};
        std::string value(out);
        curl_free(out);
        return value;
    }
};

// The first of the names that holds a usable proxy URL.
std::optional<std::string> first_proxy(const EnvLookup& env, std::initializer_list<std::string_view> names) {
    for (auto name : names) {
        if (auto value = env(name)) {
            if (auto url = normalize_proxy_url(*value)) return url;
        }
    }
    return std::nullopt;
}

}  // namespace

EnvLookup process_env() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

NoProxy::NoProxy(std::string_view list) {
    while (!list.empty()) {
        auto comma = list.find(',');
        auto entry = trim(list.substr(0, comma));
        // Takes the text up to the next comma; the last entry has no comma and empties the list.
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        if (entry.empty()) continue;
        if (entry == "*") {
            all_ = true;
            continue;
        }
        auto slash = entry.find('/');
        // Without a slash, the prefix is the full address length, so the entry matches one exact
        // address. A bad prefix such as "/33" on IPv4, "/x" or an empty one drops the entry; it is
        // not retried as a domain.
        if (auto ip = parse_ip(entry.substr(0, slash))) {
            unsigned full = static_cast<unsigned>(ip->size() * 8);
            unsigned prefix = full;
            if (slash != std::string_view::npos) {
                std::string bits(entry.substr(slash + 1));
                char* end = nullptr;
                unsigned long parsed = std::strtoul(bits.c_str(), &end, 10);
                if (bits.empty() || *end != '\0' || parsed > full) continue;
                prefix = static_cast<unsigned>(parsed);
            }
            nets_.push_back({std::move(*ip), prefix});
            continue;
        }
        std::string domain = lower(entry);
        // A leading dot is dropped, so ".zelm.ai" and "zelm.ai" mean the same. An entry of only
        // "." becomes empty and is skipped.
        if (domain.front() == '.') domain.erase(0, 1);
        if (!domain.empty()) domains_.push_back(std::move(domain));
    }
}

bool NoProxy::matches(std::string_view raw_host) const {
    if (all_) return true;
    std::string host = lower(raw_host);
    // An IP host is checked only against the networks, never against the domain entries.
    if (auto ip = parse_ip(host)) {
        return std::any_of(nets_.begin(), nets_.end(), [&](const Net& n) { return in_net(*ip, n.addr, n.prefix); });
    }
    return std::any_of(domains_.begin(), domains_.end(), [&](const std::string& d) {
        if (host == d) return true;
        // A suffix counts only at a label boundary. "api.zelm.ai" matches "zelm.ai" because a dot
        // comes before the suffix, but "notzelm.ai" does not.
        return host.size() > d.size() && host.ends_with(d) && host[host.size() - d.size() - 1] == '.';
    });
}

std::optional<std::string> normalize_proxy_url(std::string_view value) {
    std::string text(trim(value));
    if (text.empty()) return std::nullopt;
    if (text.find("://") == std::string::npos) text = "http://" + text;
    CurlUrl url;
    if (!url.parse(text)) return std::nullopt;
    static constexpr std::array<std::string_view, 6> kSchemes = {"http", "https", "socks4", "socks4a", "socks5", "socks5h"};
    auto scheme = lower(url.part(CURLUPART_SCHEME));
    if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end()) return std::nullopt;
    // Values that parse but have no host are refused as well.
    if (url.part(CURLUPART_HOST).empty()) return std::nullopt;
    return text;
}

std::string proxy_address(const std::string& url) {
    CurlUrl parsed;
    if (!parsed.parse(url)) return {};
    // Built from the parts curl connects to, never cut from the text: a URL
    // that hides its user and password where no user is looked for (after a
    // doubled scheme, in what parses as the path) gives none of it away.
    auto host = parsed.part(CURLUPART_HOST);
    // curl keeps an IPv6 zone apart from the host; it stays part of where the
    // proxy leads.
    if (auto zone = parsed.part(CURLUPART_ZONEID); !zone.empty() && host.ends_with(']')) {
        // "%25" is the percent-encoded '%'. The zone goes back inside the brackets, so host
        // [fe80::1] with zone eth0 becomes [fe80::1%25eth0].
        host.insert(host.size() - 1, "%25" + zone);
    }
    auto address = lower(parsed.part(CURLUPART_SCHEME)) + "://" + host;
    if (auto port = parsed.part(CURLUPART_PORT); !port.empty()) address += ":" + port;
    return address;
}

EnvProxies env_proxies(const EnvLookup& env) {
    EnvProxies out;
    auto all = first_proxy(env, {"ALL_PROXY", "all_proxy"});
    out.http = all;
    out.https = all;
    // Only the HTTP_PROXY pair is skipped under REQUEST_METHOD. An ALL_PROXY value already copied
    // into out.http stays.
    if (!env("REQUEST_METHOD")) {
        if (auto http = first_proxy(env, {"HTTP_PROXY", "http_proxy"})) out.http = http;
    }
    if (auto https = first_proxy(env, {"HTTPS_PROXY", "https_proxy"})) out.https = https;
    // An empty NO_PROXY counts as unset, so no_proxy is tried next. A set but empty no_proxy gives
    // an empty bypass list.
    if (auto list = env("NO_PROXY"); list && !list->empty()) {
        out.no_proxy = NoProxy(*list);
    } else if (auto lower_list = env("no_proxy")) {
        out.no_proxy = NoProxy(*lower_list);
    }
    return out;
}

UrlParts url_parts(const std::string& url) {
    CurlUrl parsed;
    if (!parsed.parse(url)) return {};
    return {lower(parsed.part(CURLUPART_SCHEME)), lower(parsed.part(CURLUPART_HOST))};
}

std::string resolve_proxy(const std::string& url, const EnvProxies& env, const SystemProxyLookup& system) {
    // Decided on the proxies alone: a bypass list with no proxy still leaves the choice to the
    // system. With no system lookup the connection is direct.
    if (!env.any()) return system ? system(url) : std::string{};
    auto parts = url_parts(url);
    // Schemes other than http and https get no environment proxy and so go direct, even when
    // ALL_PROXY is set.
    const auto& chosen = parts.scheme == "https" ? env.https : parts.scheme == "http" ? env.http : std::nullopt;
    if (!chosen || env.no_proxy.matches(parts.host)) return {};
    return *chosen;
}

}  // namespace zelm::http
