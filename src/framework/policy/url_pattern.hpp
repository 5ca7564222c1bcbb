#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/policy/url.hpp"

namespace zelm::policy {

// A URL pattern written as one string, matched component by component as the
// URL Pattern standard does: "https://*.zelm.ai/**" matches any https URL on a
// subdomain of zelm.ai at the default port, any path, query and fragment.
// Supported syntax: literal text, '*' (any run of characters, dots and slashes
// included) and '\' escapes. Named groups, regular-expression groups and
// modifiers are refused at parse time: no pattern of this program needs them.
class UrlPattern {
public:
    static std::optional<UrlPattern> parse(std::string_view pattern);

    bool matches(const Url& url) const;
    // False for text that does not parse as an absolute URL.
    bool matches(std::string_view url) const;

    const std::string& source() const { return source_; }

private:
    std::string source_;
    // Per component: the pattern text, '*' standing for the wildcard and '\'
    // escaping the next character.
    std::string protocol_, username_, password_, hostname_, port_, pathname_, search_, hash_;
};

// Glob over a whole text: '*' is any run of characters, everything else is
// literal. Window labels and pattern components use it.
bool glob_match(std::string_view pattern, std::string_view text);

}  // namespace zelm::policy
