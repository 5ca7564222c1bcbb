// "<pattern>\n<url>": pattern parsing and matching, URL parsing and the app's
// scopes. A parsed URL must serialise to text that parses to itself, and the
// HTTP scope must never admit anything but https.
#include <cstdint>
#include <string_view>

#include "framework/policy/acl.hpp"
#include "framework/policy/url.hpp"
#include "framework/policy/url_pattern.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelm::policy;
    static const UrlScope& http = app_permissions().command_scopes.at(1);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t newline = input.find('\n');
    std::string_view pattern_text = input.substr(0, newline);
    std::string_view url_text = newline == std::string_view::npos ? input : input.substr(newline + 1);

    glob_match(pattern_text, url_text);
    if (auto pattern = UrlPattern::parse(pattern_text)) pattern->matches(url_text);

    if (auto url = parse_url(url_text)) {
        auto again = parse_url(url->href());
        if (!again || again->href() != url->href()) __builtin_trap();
        if (http.allows(url_text) && url->scheme != "https") __builtin_trap();
    }
    return 0;
}
