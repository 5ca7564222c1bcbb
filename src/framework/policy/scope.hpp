#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/policy/url_pattern.hpp"

namespace zelm::policy {

// Which URLs a command may reach: a URL passes when it matches an allowed
// pattern and no denied one.
struct UrlScope {
    std::vector<UrlPattern> allow;
    std::vector<UrlPattern> deny;

    bool allows(std::string_view url) const;

    // {"allow": [{"url": "<pattern>"}, ...], "deny": [...]}: the form in
    // which a handler receives its scope.
    nlohmann::json to_json() const;
    // Nullopt when the JSON is not of that form or a pattern does not parse.
    static std::optional<UrlScope> from_json(const nlohmann::json& scope);
};

// Nullopt when the request may run, else "url not allowed on the configured
// scope: <url>". The JSON overload takes the command scope as a handler
// receives it; a null or malformed scope admits nothing.
//
// HTTP clients split URLs by the older URI rules, where a backslash or a
// blank inside the authority is not a delimiter: curl takes
// "https://api.zelm.ai\@evil.example/" to evil.example while the scope sees
// api.zelm.ai. Such URLs are refused outright; better still, request
// canonical_url(url), the form the scope judged.
std::optional<std::string> http_scope_refusal(const UrlScope& scope, std::string_view url);
std::optional<std::string> http_scope_refusal(const nlohmann::json& scope, std::string_view url);

// The URL as the scope test reads it, serialised; empty when it does not
// parse. Hand this, not the page's text, to an HTTP client.
std::string canonical_url(std::string_view url);

// Nullopt when the URL may be opened, else "Not allowed to open url <url>".
std::optional<std::string> opener_scope_refusal(const UrlScope& scope, std::string_view url);
std::optional<std::string> opener_scope_refusal(const nlohmann::json& scope, std::string_view url);

}  // namespace zelm::policy
