/*
 * Builds and rewrites Content-Security-Policy text. app_csp assembles the program's policy from
 * build settings, checking each URL or origin setting and throwing std::logic_error on a bad one,
 * then writes it out with to_string. serve_page takes that text for each HTML page and parses it
 * back into ordered directives. It then replaces nonce placeholders in the page with fresh random
 * numbers and appends nonce and hash sources to script-src and style-src. parse_csp and to_string
 * undo each other for text in to_string's own form.
 */
#include "framework/policy/csp.hpp"

#include <algorithm>
#include <stdexcept>

#include <sodium.h>

#include "framework/policy/build_settings.hpp"
#include "framework/policy/url.hpp"

namespace zelm::policy {
namespace {

// The blank characters that separate sources; vertical tab is not among them, so it stays inside a
// word.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Splits on runs of blanks: leading, trailing and repeated blanks give no empty words, and
// all-blank text gives an empty vector.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_space(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && !is_space(text[i])) ++i;
        if (i > start) out.emplace_back(text.substr(start, i - start));
    }
    return out;
}

// Reduces a URL setting to its origin, dropping any path or query. An unparsable value, or one
// without an origin, throws and names the setting, so a bad build setting fails policy building
// instead of producing a broken header.
std::string origin_of_setting(std::string_view name, std::string_view url) {
    auto parsed = parse_url(url);
    if (!parsed || parsed->origin().empty()) {
        throw std::logic_error("build setting " + std::string(name) + " is not a URL: " + std::string(url));
    }
    return parsed->origin();
}

// An origin setting that may stand for every subdomain ("https://*.host"),
// as a single CSP source: exactly a scheme, a host and a port, nothing more.
std::string origin_source_of_setting(std::string_view name, std::string_view value) {
    std::string_view scheme_end = "://*.";
    std::size_t wildcard = value.find(scheme_end);
    std::string concrete(value);
    if (wildcard != std::string_view::npos) concrete.erase(wildcard + 3, 2);
    auto parsed = parse_url(concrete);
    if (!parsed || (parsed->scheme != "https" && parsed->scheme != "http") || parsed->origin() != concrete) {
        throw std::logic_error("build setting " + std::string(name) + " is not an origin: " + std::string(value));
    }
    return std::string(value);
}

std::string https(std::string_view host) { return "https://" + std::string(host); }
// Under CSP host-source rules this matches any subdomain but not the bare domain itself.
std::string https_subdomains(std::string_view domain) { return "https://*." + std::string(domain); }

// Returns the first directive with this name, or appends an empty one at the end so that new
// directives follow the existing ones. A later append to the same policy can invalidate the
// returned reference.
CspDirective& directive(Csp& policy, std::string_view name) {
    auto it = std::find_if(policy.begin(), policy.end(), [&](const auto& d) { return d.name == name; });
    if (it != policy.end()) return *it;
    return policy.emplace_back(CspDirective{std::string(name), {}});
}

// Empty sources add nothing and create no directive, which is how a page with no nonces or hashes
// keeps the configured policy as it is. 'self' is put first only when missing. A newly created
// script-src stops default-src from applying to scripts, so without 'self' same-origin scripts
// would be shut out.
void add_sources(Csp& policy, std::string_view name, const std::vector<std::string>& sources) {
    if (sources.empty()) return;
    auto& d = directive(policy, name);
    if (std::find(d.sources.begin(), d.sources.end(), "'self'") == d.sources.end()) d.sources.insert(d.sources.begin(), "'self'");
    d.sources.insert(d.sources.end(), sources.begin(), sources.end());
}

// Replaces every placeholder with its own fresh number and returns the
// matching nonce sources.
std::vector<std::string> fill_nonces(std::string& page, std::string_view placeholder) {
    std::vector<std::string> sources;
    // Searching resumes just past the inserted number, so digits just written are never scanned
    // again. Each occurrence gets its own 64-bit random value from libsodium, written in decimal.
    for (std::size_t at = page.find(placeholder); at != std::string::npos; at = page.find(placeholder, at)) {
        std::uint64_t n = 0;
        randombytes_buf(&n, sizeof n);
        std::string number = std::to_string(n);
        page.replace(at, placeholder.size(), number);
        at += number.size();
        sources.push_back("'nonce-" + number + "'");
    }
    return sources;
}

}  // namespace

// Splits on ';' and then on blanks: the first word names the directive and the rest are its
// sources. Empty segments from ";;" or a trailing ';' are skipped, and repeated names are kept in
// order without any check. For example, "a x; ; b" gives a with [x] and b with no sources.
Csp parse_csp(std::string_view text) {
    Csp policy;
    std::size_t start = 0;
    // Using <= lets text that ends with ';' run one last, empty segment; the break on a missing
    // ';' is what ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        auto tokens = words(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!tokens.empty()) {
            CspDirective d{tokens.front(), {tokens.begin() + 1, tokens.end()}};
            policy.push_back(std::move(d));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return policy;
}

// Puts "; " between directives and one blank before each source, with no trailing separator; a
// directive with no sources is just its name.
std::string to_string(const Csp& policy) {
    std::string out;
    for (const auto& d : policy) {
        if (!out.empty()) out += "; ";
        out += d.name;
        for (const auto& s : d.sources) out += " " + s;
    }
    return out;
}

// Throws std::logic_error for any malformed setting, so callers get either the whole policy or an
// exception. connect-src has 13 fixed sources before the extras.
std::string app_csp() {
    namespace s = settings;
    std::vector<std::string> connect{"'self'",
                                     "ipc:",
                                     origin_of_setting("ipcOrigin", s::ipc_origin),
                                     origin_of_setting("apiUrl", s::api_url),
                                     origin_of_setting("chatServiceUrl", s::chat_service_url),
                                     origin_of_setting("authFrontendApi", s::auth_frontend_api),
                                     https_subdomains(s::auth_accounts_domain),
                                     https(s::payments_api_host),
                                     https_subdomains(s::crash_report_ingest_domain),
                                     https_subdomains(s::crash_report_us_ingest_domain),
                                     origin_of_setting("analyticsHost", s::analytics_host),
                                     origin_of_setting("analyticsAssetsHost", s::analytics_assets_host),
                                     https_subdomains(s::object_store_domain)};
    for (std::string_view extra : s::extra_connect_sources) {
        // One source each: a ';' or a blank would smuggle in more.
        if (extra.empty() || extra.find_first_of("; ,\t\r\n") != std::string_view::npos) {
            throw std::logic_error("build setting extraConnectSources holds a malformed source: " + std::string(extra));
        }
        connect.emplace_back(extra);
    }
    // Callers and tests index by this order: script-src is at position 2 and img-src at 4.
    Csp policy{
        {"default-src", {"'self'", "customprotocol:", "asset:"}},
        {"connect-src", connect},
        {"script-src",
         {"'self'", "'unsafe-inline'", https_subdomains(s::auth_accounts_domain), https(s::payments_script_host),
          origin_of_setting("analyticsAssetsHost", s::analytics_assets_host)}},
        {"style-src", {"'self'", "'unsafe-inline'"}},
        {"img-src",
         {"'self'", "data:", "blob:", "asset:", https_subdomains(s::auth_main_domain), https(s::auth_image_host),
          https_subdomains(s::product_domain), https_subdomains(s::payments_domain),
          // Attachment previews load straight from the object store's presigned URLs.
          origin_source_of_setting("objectStoreOrigin", s::object_store_origin)}},
        {"font-src", {"'self'", "data:"}},
        {"frame-src",
         {https(s::payments_script_host), https(s::payments_hooks_host), https(s::bot_check_host),
          https_subdomains(s::console_domain)}},
        {"worker-src", {"'self'", "blob:"}},
    };
    return to_string(policy);
}

// sodium_init runs on every call and libsodium allows repeat calls; it must succeed before
// randombytes_buf is used, and a failure throws. Script nonces come before hashes in script-src,
// and hashes are added even when the page has no placeholders. For example, policy "default-src
// 'self'" with one hash and no placeholders gives "default-src 'self'; script-src 'self'
// 'sha256-X='".
ServedPage serve_page(std::string_view policy_text, std::span<const std::string_view> script_hashes, std::string page) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
    Csp policy = parse_csp(policy_text);
    std::vector<std::string> script = fill_nonces(page, kScriptNoncePlaceholder);
    std::vector<std::string> style = fill_nonces(page, kStyleNoncePlaceholder);
    script.insert(script.end(), script_hashes.begin(), script_hashes.end());
    add_sources(policy, "script-src", script);
    add_sources(policy, "style-src", style);
    return ServedPage{std::move(page), to_string(policy)};
}

}  // namespace zelm::policy
