#include "navigation.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "permission.hpp"

namespace zelm {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// scheme://host, lower-cased; empty when the URL has no authority.
std::string origin_of(std::string_view url) {
    const auto scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos) return {};
    const auto host_end = url.find_first_of("/?#", scheme_end + 3);
    return lower(url.substr(0, host_end));
}

}  // namespace

NavigationTarget navigation_target(std::string_view url) {
    const auto colon = url.find(':');
    // No colon, or one at position 0, means there is no scheme to judge.
    if (colon == std::string_view::npos || colon == 0) return NavigationTarget::Other;
    const auto scheme = lower(url.substr(0, colon));
    if (scheme == "http" || scheme == "https") {
        const auto origin = origin_of(url);
        const bool has_host = origin.size() > scheme.size() + 3;
        return has_host ? NavigationTarget::Web : NavigationTarget::Other;
    }
    if (origin_of(url) == kAppOrigin) return NavigationTarget::App;
    const auto rest = lower(url.substr(colon + 1));
    // rest is everything after the colon, so about:blank#a does not equal "blank" and falls to
    // Other.
    if (scheme == "about" && rest == "blank") return NavigationTarget::Blank;
    if (scheme == "about" && rest == "srcdoc") return NavigationTarget::Srcdoc;
    if (scheme == "blob" || scheme == "data") return NavigationTarget::Data;
    return NavigationTarget::Other;
}

// Web URLs load only as a Request; other kinds are handed outside. Data and blob URLs load unless
// they are a whole Page. Blank and Other fall through to Refuse.
NavigationVerdict navigation_verdict(NavigationTarget target, NavigationKind kind) {
    switch (target) {
        case NavigationTarget::App:
            return NavigationVerdict::Allow;
        case NavigationTarget::Srcdoc:
            // A frame loads its inline document on its own, never from a link.
            return kind == NavigationKind::Request ? NavigationVerdict::Allow : NavigationVerdict::Refuse;
        case NavigationTarget::Web:
            return kind == NavigationKind::Request ? NavigationVerdict::Allow : NavigationVerdict::OpenedExternally;
        case NavigationTarget::Data:
            return kind == NavigationKind::Page ? NavigationVerdict::Refuse : NavigationVerdict::Allow;
        case NavigationTarget::Blank:
        case NavigationTarget::Other:
            break;
    }
    return NavigationVerdict::Refuse;
}

}  // namespace zelm
