/*
 * Decides whether a URL lies inside a UrlScope and builds the refusal messages that handlers
 * return. Each decision parses the URL with parse_url and tests it against the allow patterns,
 * then the deny patterns, so a deny match always wins and an empty allow list admits nothing. The
 * HTTP check also refuses URLs whose authority text is written ambiguously, while the opener check
 * uses the scope alone. The JSON overloads rebuild the scope with from_json and fall back to an
 * empty scope when it does not parse.
 */
#include "framework/policy/scope.hpp"

namespace zelm::policy {
namespace {

bool any_match(const std::vector<UrlPattern>& patterns, const Url& url) {
    for (const auto& p : patterns) {
        if (p.matches(url)) return true;
    }
    return false;
}

// A null list gives no patterns, and a missing key yields null. Entries may be bare strings or
// objects carrying "url", and one bad entry fails the whole list.
std::optional<std::vector<UrlPattern>> patterns_from_json(const nlohmann::json& list) {
    std::vector<UrlPattern> out;
    if (list.is_null()) return out;
    if (!list.is_array()) return std::nullopt;
    for (const auto& entry : list) {
        const nlohmann::json* text = &entry;
        if (entry.is_object()) {
            auto it = entry.find("url");
            if (it == entry.end()) return std::nullopt;
            text = &*it;
        }
        if (!text->is_string()) return std::nullopt;
        auto pattern = UrlPattern::parse(text->get<std::string>());
        if (!pattern) return std::nullopt;
        out.push_back(std::move(*pattern));
    }
    return out;
}

// Always writes the object form with each pattern's source text, which patterns_from_json reads
// back.
nlohmann::json patterns_to_json(const std::vector<UrlPattern>& patterns) {
    auto list = nlohmann::json::array();
    for (const auto& p : patterns) list.push_back({{"url", p.source()}});
    return list;
}

std::optional<std::string> refusal(const UrlScope& scope, std::string_view url, std::string_view prefix) {
    if (scope.allows(url)) return std::nullopt;
    return std::string(prefix) + std::string(url);
}

// True when the text between "scheme://" and the first '/', '?' or '#' holds
// a character on which URL parsers disagree, or when a special scheme is
// written without "//".
bool ambiguous_authority(std::string_view raw, const Url& url) {
    // Without "://", only a special scheme counts as ambiguous, so "https:host/" is refused while
    // "mailto:a@b" is not.
    std::size_t start = raw.find("://");
    if (start == std::string_view::npos) return is_special_scheme(url.scheme);
    for (std::size_t i = start + 3; i < raw.size(); ++i) {
        auto c = static_cast<unsigned char>(raw[i]);
        if (c == '/' || c == '?' || c == '#') break;
        if (c == '\\' || c <= 0x20 || c == 0x7f) return true;
    }
    return false;
}

bool http_allows(const UrlScope& scope, std::string_view url) {
    auto parsed = parse_url(url);
    // The URL is parsed first because ambiguous_authority needs the scheme; scope.allows parses it
    // again.
    return parsed && !ambiguous_authority(url, *parsed) && scope.allows(url);
}

constexpr std::string_view kHttpRefusal = "url not allowed on the configured scope: ";
constexpr std::string_view kOpenerRefusal = "Not allowed to open url ";

// A scope that does not parse becomes an empty UrlScope, which admits nothing.
UrlScope scope_or_empty(const nlohmann::json& json) { return UrlScope::from_json(json).value_or(UrlScope{}); }

}  // namespace

bool UrlScope::allows(std::string_view url) const {
    auto parsed = parse_url(url);
    return parsed && any_match(allow, *parsed) && !any_match(deny, *parsed);
}

nlohmann::json UrlScope::to_json() const { return {{"allow", patterns_to_json(allow)}, {"deny", patterns_to_json(deny)}}; }

// A missing "allow" or "deny" key reads as null, so {} gives an empty scope, and a scope without
// "deny" denies nothing.
std::optional<UrlScope> UrlScope::from_json(const nlohmann::json& scope) {
    if (!scope.is_object()) return std::nullopt;
    auto allow = patterns_from_json(scope.value("allow", nlohmann::json()));
    auto deny = patterns_from_json(scope.value("deny", nlohmann::json()));
    if (!allow || !deny) return std::nullopt;
    return UrlScope{std::move(*allow), std::move(*deny)};
}

std::optional<std::string> http_scope_refusal(const UrlScope& scope, std::string_view url) {
    if (http_allows(scope, url)) return std::nullopt;
    return std::string(kHttpRefusal) + std::string(url);
}

std::optional<std::string> http_scope_refusal(const nlohmann::json& scope, std::string_view url) {
    return http_scope_refusal(scope_or_empty(scope), url);
}

std::string canonical_url(std::string_view url) {
    auto parsed = parse_url(url);
    return parsed ? parsed->href() : std::string();
}

std::optional<std::string> opener_scope_refusal(const UrlScope& scope, std::string_view url) {
    return refusal(scope, url, kOpenerRefusal);
}

std::optional<std::string> opener_scope_refusal(const nlohmann::json& scope, std::string_view url) {
    return refusal(scope_or_empty(scope), url, kOpenerRefusal);
}

}  // namespace zelm::policy
