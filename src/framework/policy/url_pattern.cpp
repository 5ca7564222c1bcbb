/*
 * Compiles string URL patterns into eight components and tests parsed URLs against them. parse
 * splits the text at unescaped ':', "//", '/', '@', '?' and '#' into protocol, userinfo, hostname,
 * port, pathname, search and hash, checking each with component. Omitted components default to
 * "*", except the port. matches then needs each component to glob-match the field that parse_url
 * produced, where '*' matches any run of characters, '.' and '/' included. Only literals, '*' and
 * '\' escapes are accepted; any other pattern syntax makes parse fail.
 */
#include "framework/policy/url_pattern.hpp"

namespace zelm::policy {
namespace {

constexpr std::string_view kAny = "*";

// Characters with meaning in fuller pattern syntax are refused rather than read as literals. ':'
// is allowed only inside a bracketed hostname.
bool unsupported(char c) { return c == ':' || c == '(' || c == ')' || c == '{' || c == '}' || c == '+' || c == '?'; }

// Checks one component's pattern: literal text, '*' and '\' escapes. In
// `lowercase` components (protocol, hostname) literals are compared in lower
// case, as the URL they are matched against is.
std::optional<std::string> component(std::string_view text, bool lowercase, bool allow_colon = false) {
    // Escapes are kept in the output so that component_match can honour them, and the escaped
    // character is not lowered. A trailing lone '\' fails.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            if (i + 1 >= text.size()) return std::nullopt;
            out += c;
            out += text[++i];
            continue;
        }
        if (unsupported(c) && !(allow_colon && c == ':')) return std::nullopt;
        out += (lowercase && c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// Like glob_match but with '\' escapes in the pattern.
bool component_match(std::string_view pattern, std::string_view text) {
    // On a mismatch the scan returns to the last '*' and lets it take one more character. For
    // "*.b" against "a.b", '*' first takes nothing and 'a' fails against '.'. '*' then takes "a",
    // and ".b" matches.
    std::size_t p = 0, t = 0, star_p = std::string_view::npos, star_t = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star_p = ++p;
            star_t = t;
            continue;
        }
        if (p < pattern.size()) {
            bool escaped = pattern[p] == '\\' && p + 1 < pattern.size();
            char want = escaped ? pattern[p + 1] : pattern[p];
            if (want == text[t]) {
                p += escaped ? 2 : 1;
                ++t;
                continue;
            }
        }
        // With no earlier '*' to widen, a mismatch, or a pattern shorter than the text, fails.
        if (star_p == std::string_view::npos) return false;
        p = star_p;
        t = ++star_t;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Only trailing '*'s may be left over, so "**" behaves as "*" and pattern "ab" does not match
    // "a".
    return p == pattern.size();
}

// Position of the first unescaped `c` in `text` from `from`.
std::size_t find_unescaped(std::string_view text, std::string_view chars, std::size_t from = 0) {
    // The character after a '\' is skipped, so "\:" is never found as ':'.
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (chars.find(text[i]) != std::string_view::npos) return i;
    }
    return std::string_view::npos;
}

}  // namespace

// Runs the same scan as component_match but without escapes: "a*c" matches "abbc" and "ac" but not
// "ab".
bool glob_match(std::string_view pattern, std::string_view text) {
    std::size_t p = 0, t = 0, star_p = std::string_view::npos, star_t = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star_p = ++p;
            star_t = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star_p != std::string_view::npos) {
            p = star_p;
            t = ++star_t;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::optional<UrlPattern> UrlPattern::parse(std::string_view text) {
    UrlPattern pattern;
    pattern.source_ = std::string(text);
    // Components a string pattern leaves out match anything, except the port,
    // which is the default one once a host is given.
    pattern.username_ = pattern.password_ = pattern.search_ = pattern.hash_ = pattern.pathname_ = kAny;

    std::size_t colon = find_unescaped(text, ":");
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    auto protocol = component(text.substr(0, colon), true);
    if (!protocol) return std::nullopt;
    pattern.protocol_ = *protocol;
    std::string_view rest = text.substr(colon + 1);

    std::size_t path_end = find_unescaped(rest, "?#");
    std::string_view tail = path_end == std::string_view::npos ? std::string_view() : rest.substr(path_end);
    rest = rest.substr(0, path_end);

    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        std::size_t slash = find_unescaped(rest, "/");
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // Userinfo ends at the first unescaped '@'. A password pattern is set only when a ':'
        // follows the username.
        if (std::size_t at = find_unescaped(authority, "@"); at != std::string_view::npos) {
            std::string_view info = authority.substr(0, at);
            authority.remove_prefix(at + 1);
            std::size_t sep = find_unescaped(info, ":");
            auto user = component(info.substr(0, sep), false);
            if (!user) return std::nullopt;
            pattern.username_ = *user;
            if (sep != std::string_view::npos) {
                auto password = component(info.substr(sep + 1), false);
                if (!password) return std::nullopt;
                pattern.password_ = *password;
            }
        }
        std::string_view host = authority, port;
        std::size_t bracket = authority.rfind(']');
        // The port's ':' is searched for from any ']' onward, so colons inside an IPv6 host are
        // left to the hostname.
        std::size_t port_colon = find_unescaped(authority, ":", bracket == std::string_view::npos ? 0 : bracket);
        if (port_colon != std::string_view::npos) {
            host = authority.substr(0, port_colon);
            port = authority.substr(port_colon + 1);
        }
        auto hostname = component(host, true, !host.empty() && host.front() == '[');
        auto port_pattern = component(port, false);
        if (!hostname || hostname->empty() || !port_pattern) return std::nullopt;
        pattern.hostname_ = *hostname;
        pattern.port_ = *port_pattern;
        if (!rest.empty()) {
            auto path = component(rest, false);
            if (!path) return std::nullopt;
            pattern.pathname_ = *path;
        }
    } else {
        // "mailto:*": no authority, the rest is the path.
        pattern.hostname_.clear();
        // Empty hostname and port patterns match only URLs without a host or port, such as
        // "mailto:" ones.
        pattern.port_.clear();
        auto path = component(rest, false);
        if (!path) return std::nullopt;
        pattern.pathname_ = *path;
    }

    if (!tail.empty() && tail.front() == '?') {
        std::size_t hash = find_unescaped(tail, "#");
        auto search = component(tail.substr(1, hash == std::string_view::npos ? std::string_view::npos : hash - 1), false);
        if (!search) return std::nullopt;
        pattern.search_ = *search;
        tail = hash == std::string_view::npos ? std::string_view() : tail.substr(hash);
    }
    if (!tail.empty() && tail.front() == '#') {
        auto hash = component(tail.substr(1), false);
        if (!hash) return std::nullopt;
        pattern.hash_ = *hash;
    }
    return pattern;
}

// Fields are compared as parse_url leaves them: scheme and host lowered, the path resolved and
// percent-encoded.
bool UrlPattern::matches(const Url& url) const {
    return component_match(protocol_, url.scheme) && component_match(username_, url.username) &&
           component_match(password_, url.password) && component_match(hostname_, url.host) &&
           component_match(port_, url.port) && component_match(pathname_, url.path) &&
           component_match(search_, url.query) && component_match(hash_, url.fragment);
}

// Text that does not parse matches no pattern.
bool UrlPattern::matches(std::string_view url) const {
    auto parsed = parse_url(url);
    return parsed && matches(*parsed);
}

}  // namespace zelm::policy
