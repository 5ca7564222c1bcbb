/*
 * Runs the update steps: check asks each configured endpoint in turn for a manifest, download
 * fetches the offered package, verify checks its minisign signature and that the package names the
 * offered version, and install unpacks it and starts its installer before ending the process.
 * Every request is built by request_for, which applies the proxy, CA, timeouts, size limit and
 * https-only redirects from the same UpdaterConfig. UpdateCommands calls these steps in that
 * order, and install expects bytes that verify has accepted.
 */
#include "updater.hpp"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "framework/plugins/http/transfer.hpp"
#include "minisign.hpp"
#include "package.hpp"

namespace zelm::updater {
namespace {

http::RequestSpec request_for(const UpdaterConfig& config, std::string url, std::uint64_t max_bytes) {
    http::RequestSpec request;
    request.url = std::move(url);
    request.proxy = http::resolve_proxy(request.url, http::env_proxies(config.env), config.system_proxy);
    request.extra_ca_file = config.extra_ca_file;
    // Both timeouts come from one setting, in milliseconds for connecting and in seconds for
    // stalls: 30 s gives 30000 ms. The value is widened to 64 bits before the multiplication, so a
    // large setting cannot overflow.
    request.connect_timeout_ms = std::uint64_t{config.timeout_s} * 1000;
    request.stall_timeout_s = config.timeout_s;
    request.max_body_bytes = max_bytes;
    request.headers = {{"User-Agent", "zelm-desktop-updater"}};
    // The signature guards the package, not the privacy of the check; still,
    // nothing of an update travels in the clear, whichever hop asks for it.
    request.redirect_refusal = [](const std::string& url) -> std::optional<std::string> {
        // Returning nullopt lets the redirect go ahead; returning a message refuses it.
        if (is_https_url(url)) return std::nullopt;
        return "the update server redirected to a URL that is not https: " + url;
    };
    return request;
}

// Compares the two as semantic versions, so "v1.2.0" and "1.2.0+b1" both equal "1.2.0". Text that
// does not parse on either side never matches.
bool same_version(const std::string& a, const std::string& b) {
    auto left = Version::parse(a);
    auto right = Version::parse(b);
    return left && right && *left == *right;
}

}  // namespace

// Maps uname's machine name to the arch names used in platform keys: "amd64" becomes "x86_64",
// "arm64" becomes "aarch64", "i386" through "i686" become "i686", and anything starting with
// "armv7" becomes "armv7". Other names pass through unchanged, and a failing uname falls back to
// "x86_64".
std::string UpdaterConfig::current_arch() {
    utsname name{};
    if (::uname(&name) != 0) return "x86_64";
    std::string machine = name.machine;
    if (machine == "amd64") return "x86_64";
    if (machine == "arm64") return "aarch64";
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") return "i686";
    if (machine.starts_with("armv7")) return "armv7";
    return machine;
}

// Flushes every C output stream, because _Exit ends the process at once without running atexit
// handlers or static destructors.
void exit_now(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

// A missing endpoints or pubkey key leaves that field empty; build rejects empty endpoints and
// download rejects an unusable key. A "windows" entry that is not an object, or that has no
// installMode, keeps "passive".
Result<UpdaterConfig> config_from_json(const Json& section, std::string current_version) {
    UpdaterConfig config;
    config.current_version = std::move(current_version);
    if (!section.is_object()) return make_error("the updater configuration is missing");
    if (section.contains("endpoints")) {
        if (!section["endpoints"].is_array()) return make_error("endpoints must be a list of URLs");
        for (const auto& endpoint : section["endpoints"]) {
            if (!endpoint.is_string()) return make_error("endpoints must be a list of URLs");
            config.endpoints.push_back(endpoint.get<std::string>());
        }
    }
    if (section.contains("pubkey")) {
        if (!section["pubkey"].is_string()) return make_error("pubkey must be a string");
        config.pubkey = section["pubkey"].get<std::string>();
    }
    if (section.contains("windows") && section["windows"].is_object()) {
        config.install_mode = section["windows"].value("installMode", config.install_mode);
    }
    return config;
}

Result<Updater> Updater::build(UpdaterConfig config) {
    if (config.endpoints.empty()) return make_error("the updater has no endpoints configured");
    for (const auto& endpoint : config.endpoints) {
        // Each endpoint is filled with placeholder values, so the URL scheme of a templated
        // endpoint can be checked before the real target, arch and version are known.
        if (!is_https_url(fill_endpoint(endpoint, "t", "a", "0.0.0"))) {
            return make_error("the updater endpoint is not an https URL: " + endpoint);
        }
    }
    auto current = Version::parse(config.current_version);
    if (!current) return make_error("the running version is not a semantic version: " + config.current_version);
    return Updater(std::move(config), std::move(*current));
}

Result<std::optional<Update>> Updater::check() const {
    // Holds the error from the last endpoint that failed, so when several endpoints fail only the
    // final failure is reported.
    Error last("no endpoint answered");
    for (const auto& endpoint : config_.endpoints) {
        auto url = fill_endpoint(endpoint, config_.target, config_.arch, config_.current_version);
        auto request = request_for(config_, url, config_.max_manifest_bytes);
        request.headers.emplace_back("Accept", "application/json");
        auto transfer = http::Transfer::start(std::move(request));
        auto head = transfer->wait_head();
        // A failed connection or response head moves on to the next endpoint.
        if (!head) {
            last = head.error();
            continue;
        }
        // The server's way of saying that the running version is current.
        if (head->status == 204) {
            transfer->drop_body();
            // An empty optional is the up-to-date answer, and no later endpoint is asked.
            return std::optional<Update>{};
        }
        auto body = transfer->read_all();
        // A status outside 200-299 tries the next endpoint, and so do read, JSON and manifest
        // errors.
        if (head->status < 200 || head->status > 299) {
            last = Error("the update server answered with status " + std::to_string(head->status));
            continue;
        }
        if (!body) {
            last = body.error();
            continue;
        }
        // The false argument makes the parser return a discarded value instead of throwing on bad
        // JSON.
        auto manifest = Json::parse(body->begin(), body->end(), nullptr, false);
        if (manifest.is_discarded()) {
            last = Error("the update manifest is not JSON");
            continue;
        }
        auto update = read_manifest(manifest, current_, platform_key(config_.target, config_.arch));
        if (!update) {
            last = update.error();
            continue;
        }
        // The running version is filled in from the settings for check's currentVersion reply.
        if (*update) (*update)->current_version = config_.current_version;
        return update;
    }
    return last;
}

Result<std::vector<std::uint8_t>> Updater::download(const Update& update) const {
    // Nothing could pass the signature check: fetching the package would only
    // cost the user the bandwidth.
    if (!usable_public_key(config_.pubkey)) return make_error("the updater has no usable public key");
    auto request = request_for(config_, update.url, config_.max_download_bytes);
    // Headers from the manifest replace the default Accept header instead of adding to it.
    if (update.headers.empty()) {
        request.headers.emplace_back("Accept", "application/octet-stream");
    } else {
        request.headers.insert(request.headers.end(), update.headers.begin(), update.headers.end());
    }
    auto transfer = http::Transfer::start(std::move(request));
    auto head = transfer->wait_head();
    if (!head) return head.error();
    if (head->status < 200 || head->status > 299) {
        transfer->drop_body();
        return make_error("Download request failed with status: " + std::to_string(head->status));
    }
    // A declared length over the limit stops the download before the body is read. For example,
    // 2147483648 against the default 1073741824 fails here. A length that is not a plain decimal
    // is skipped, and the request's max_body_bytes still bounds read_all.
    if (auto length = head->header("content-length")) {
        char* end = nullptr;
        auto declared = std::strtoull(length->c_str(), &end, 10);
        if (end && *end == '\0' && declared > config_.max_download_bytes) {
            transfer->drop_body();
            return make_error("the update package is larger than " + std::to_string(config_.max_download_bytes) + " bytes");
        }
    }
    return transfer->read_all();
}

Result<void> Updater::verify(const Update& update, const std::vector<std::uint8_t>& package) const {
    // On success this holds the signature's trusted comment.
    auto trusted_comment = verify_minisign(config_.pubkey, update.signature, package);
    if (!trusted_comment) return trusted_comment.error();
    // The manifest is not signed: without this an old signed package offered
    // as a newer version would install, rolling the user back. The release's
    // signing script names the version in both places; a package that names
    // it in neither could be any version.
    const auto in_comment = versions_named_in(*trusted_comment);
    // Every version named in the trusted comment must equal the offer. For example, a comment
    // naming 0.0.2 against an offered 0.0.3 fails.
    for (const auto& named : in_comment) {
        if (!same_version(named, update.version)) {
            return make_error("the signed package is version " + named + ", not the offered " + update.version);
        }
    }
    // An unreadable version file comes back as an empty string, which never parses and so fails
    // against any offer.
    const auto in_package = package_version(package);
    if (in_package && !same_version(*in_package, update.version)) {
        return make_error("the package is version " + *in_package + ", not the offered " + update.version);
    }
    if (in_comment.empty() && !in_package) {
        return make_error("the signed package names no version, so it cannot be the offered " + update.version);
    }
    return {};
}

Result<void> Updater::install(const std::vector<std::uint8_t>& package, const ExitProcess& exit) const {
    std::error_code error;
    auto temp = std::filesystem::temp_directory_path(error);
    if (error) return make_error("no temporary directory");
    std::string templ = (temp / "zelm-update-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so templ then holds the name of the directory it
    // created.
    if (!::mkdtemp(templ.data())) return make_error("cannot create a directory for the update");
    std::filesystem::path dir = templ;
    // On failure the directory is removed and the error returned; any error from the removal
    // itself is ignored.
    if (auto unpacked = unpack_package(package, dir); !unpacked) {
        std::filesystem::remove_all(dir, error);
        return unpacked;
    }
    if (auto started = start_installer(dir, config_.install_mode); !started) {
        std::filesystem::remove_all(dir, error);
        return started;
    }
    // With exit_now this never returns. An exit function that does return, as a test may supply,
    // makes install report success.
    exit(0);
    return {};
}

}  // namespace zelm::updater
