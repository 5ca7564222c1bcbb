#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelm::policy {

struct CspDirective {
    std::string name;
    std::vector<std::string> sources;
};

// A policy as directives in their written order.
using Csp = std::vector<CspDirective>;

// "name src src; name src": directives separated by ';', sources by blanks.
Csp parse_csp(std::string_view text);
std::string to_string(const Csp& policy);

// The program's policy, built from the build settings: eight directives
// (default-src, connect-src, script-src, style-src, img-src, font-src,
// frame-src, worker-src).
std::string app_csp();

// Placeholders a page may carry where a fresh nonce belongs.
inline constexpr std::string_view kScriptNoncePlaceholder = "__ZELM_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__ZELM_STYLE_NONCE__";

struct ServedPage {
    std::string body;  // the page with every nonce placeholder filled
    std::string content_security_policy;
};

// The serving step for one HTML page: each nonce placeholder gets a fresh
// random number and a "'nonce-<n>'" source; the script hashes are appended to
// script-src (which keeps or gains 'self' when anything was added).
ServedPage serve_page(std::string_view policy, std::span<const std::string_view> script_hashes, std::string page);

}  // namespace zelm::policy
