#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/json.hpp"
#include "framework/core/result.hpp"
#include "framework/plugins/http/transfer.hpp"
#include "version.hpp"

namespace zelm::updater {

// An offered update: a newer version, where its package is and its signature.
struct Update {
    std::string version;
    std::string current_version;
    std::string url;
    std::string signature;
    std::string date;
    std::string notes;
    http::Headers headers;  // sent with the download
    Json raw;
};

// The platform key a static manifest lists packages under, e.g. "linux-x86_64".
std::string platform_key(std::string_view target, std::string_view arch);

// Reads a manifest: either one package ({version, url, signature, notes?,
// pub_date?}) or packages per platform ({version, platforms: {<key>: {url,
// signature}}}). Empty when it offers nothing newer than the running version.
Result<std::optional<Update>> read_manifest(const Json& manifest, const Version& current, std::string_view platform);

// "<n>.<n>.<n>" and nothing else, no number with a leading zero.
bool is_plain_version(std::string_view text);

// Every plain version written in a text, such as "zelm-desktop 0.0.2" or
// "file:zelm-desktop_0.0.2_amd64.zip", in order.
std::vector<std::string> versions_named_in(std::string_view text);

// Whether a URL is https with a host.
bool is_https_url(const std::string& url);

// Fills {{target}}, {{arch}} and {{current_version}} into an endpoint.
std::string fill_endpoint(std::string endpoint, std::string_view target, std::string_view arch, std::string_view current_version);

}  // namespace zelm::updater
