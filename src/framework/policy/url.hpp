#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelm::policy {

// An absolute URL split the way browsers split it: scheme and host in lower
// case, a special scheme's default port dropped, "." and ".." segments of a
// hierarchical path resolved, characters outside the allowed sets
// percent-encoded. Scope tests and origin checks read URLs only through this,
// so "https://evil.example\@api.zelm.ai" means what the web engine and the
// HTTP client take it to mean.
struct Url {
    std::string scheme;    // without ':'
    std::string username;
    std::string password;
    std::string host;      // empty when the URL has none; IPv6 keeps its brackets
    std::string port;      // empty for none or the scheme's default
    std::string path;      // an opaque path ("mailto:a@b" -> "a@b") or "/..."
    std::string query;     // without '?'
    std::string fragment;  // without '#'
    bool has_authority = false;
    bool has_query = false;
    bool has_fragment = false;

    std::string href() const;
    // "scheme://host[:port]"; empty when the URL has no host.
    std::string origin() const;
};

// Absolute URLs only; nullopt for anything a browser would refuse to parse,
// and for hosts that are not plain ASCII (internationalised names are not
// needed by any scope and are refused rather than guessed at).
std::optional<Url> parse_url(std::string_view input);

bool is_special_scheme(std::string_view scheme);

// "%41" -> "A"; a '%' not followed by two hex digits stays as it is. The
// result is bytes, not necessarily UTF-8.
std::string percent_decode(std::string_view text);

}  // namespace zelm::policy
