/*
 * Turns a manifest, already parsed as JSON, into an Update offer for one platform, and holds the
 * text helpers the updater uses around it. read_manifest first requires a plain three-number
 * version newer than the running one. It then takes url and signature from the top-level object,
 * or from the entry under platforms keyed by the platform string. It accepts only an https URL
 * with a host. The other helpers scan free text for plain versions and fill the placeholders of an
 * endpoint template.
 */
#include "manifest.hpp"

#include "framework/plugins/http/proxy.hpp"

namespace zelm::updater {
namespace {

Result<std::string> string_field(const Json& object, const char* key) {
    // A missing key, a non-string value and an empty string all fail with the same message.
    if (!object.is_object() || !object.contains(key) || !object[key].is_string() || object[key].get<std::string>().empty()) {
        return make_error(std::string("the manifest has no ") + key);
    }
    return object[key].get<std::string>();
}

std::string optional_string(const Json& object, const char* key) {
    // An absent or non-string value gives an empty string instead of an error.
    return object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : std::string();
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so text that the replacement itself contains is
    // not replaced again; for example, replacing "a" with "aa" in "a" gives "aa" and stops.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
}

}  // namespace

bool is_https_url(const std::string& url) {
    auto parts = http::url_parts(url);
    return parts.scheme == "https" && !parts.host.empty();
}

bool is_plain_version(std::string_view text) {
    int numbers = 0;
    std::size_t digits = 0;
    bool leading_zero = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // A number of a version has no leading zero; a date has them
            // ("2025.01.02"), and must not be read as one.
            if (leading_zero) return false;
            // The flag is set only by a number's first digit being 0, so any digit after it fails
            // the check above. Thus "0.10.0" passes, while "1.0.00" fails at its final 0.
            leading_zero = digits == 0 && c == '0';
            ++digits;
        } else if (c == '.' && digits > 0) {
            leading_zero = false;
            ++numbers;
            digits = 0;
        } else {
            return false;
        }
    }
    return digits > 0 && numbers == 2;
}

std::vector<std::string> versions_named_in(std::string_view text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto start = text.find_first_of("0123456789", at);
        if (start == std::string_view::npos) break;
        auto end = text.find_first_not_of("0123456789.", start);
        if (end == std::string_view::npos) end = text.size();
        auto run = text.substr(start, end - start);
        while (!run.empty() && run.back() == '.') run.remove_suffix(1);
        if (is_plain_version(run)) out.emplace_back(run);
        // Scanning resumes after the whole run, so no version is taken from the middle of a longer
        // run.
        at = end;
    }
    return out;
}

std::string platform_key(std::string_view target, std::string_view arch) { return std::string(target) + "-" + std::string(arch); }

std::string fill_endpoint(std::string endpoint, std::string_view target, std::string_view arch, std::string_view current_version) {
    replace_all(endpoint, "{{target}}", target);
    replace_all(endpoint, "{{arch}}", arch);
    replace_all(endpoint, "{{current_version}}", current_version);
    return endpoint;
}

Result<std::optional<Update>> read_manifest(const Json& manifest, const Version& current, std::string_view platform) {
    if (!manifest.is_object()) return make_error("the manifest is not a JSON object");
    auto version_text = string_field(manifest, "version");
    if (!version_text) return version_text.error();
    // Only plain numbers: a pre-release or build suffix would let a package
    // named for one version be offered as another that compares higher.
    auto version = is_plain_version(*version_text) ? Version::parse(*version_text) : std::nullopt;
    if (!version) return make_error("the manifest's version is not a plain version number: " + *version_text);
    // An equal or older version answers an empty offer, not an error.
    if (!(current < *version)) return std::optional<Update>{};

    const Json* entry = &manifest;
    // When platforms is present, top-level url and signature are ignored, and a missing entry for
    // this platform is an error rather than an empty offer.
    if (manifest.contains("platforms")) {
        const auto& platforms = manifest["platforms"];
        if (!platforms.is_object() || !platforms.contains(std::string(platform))) {
            return make_error("the manifest has no package for " + std::string(platform));
        }
        entry = &platforms[std::string(platform)];
    }
    auto url = string_field(*entry, "url");
    if (!url) return url.error();
    // Only the chosen entry's URL is checked.
    if (!is_https_url(*url)) return make_error("the update package URL is not an https URL: " + *url);
    auto signature = string_field(*entry, "signature");
    if (!signature) return signature.error();

    Update update;
    // The version is kept as the manifest's text, already limited to digits and dots.
    // current_version and headers are left empty here.
    update.version = *version_text;
    update.url = *url;
    update.signature = *signature;
    update.date = optional_string(manifest, "pub_date");
    update.notes = optional_string(manifest, "notes");
    update.raw = manifest;
    return std::optional<Update>(std::move(update));
}

}  // namespace zelm::updater
