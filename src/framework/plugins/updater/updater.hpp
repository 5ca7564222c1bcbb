#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/json.hpp"
#include "framework/core/result.hpp"
#include "framework/plugins/http/proxy.hpp"
#include "manifest.hpp"
#include "version.hpp"

namespace zelm::updater {

struct UpdaterConfig {
    // From the configuration's "updater" section.
    std::vector<std::string> endpoints;
    std::string pubkey;
    std::string install_mode = "passive";

    // From the host.
    std::string current_version;
    std::string target = "linux";
    std::string arch = current_arch();
    std::filesystem::path extra_ca_file;  // tests only
    std::uint64_t max_manifest_bytes = 1u << 20;
    std::uint64_t max_download_bytes = 1ull << 30;
    // Connecting, and waiting for the next byte, give up after this long.
    std::uint32_t timeout_s = 30;
    http::EnvLookup env = http::process_env();
    http::SystemProxyLookup system_proxy = http::system_proxy_lookup();

    static std::string current_arch();
};

// Reads {"endpoints": [...], "pubkey": "...", "windows": {"installMode": ...}}.
Result<UpdaterConfig> config_from_json(const Json& section, std::string current_version);

// Ends the process once the installer runs; tests put their own.
using ExitProcess = std::function<void(int code)>;
void exit_now(int code);

// Checks an endpoint for a newer version, downloads its package, verifies
// its signature and installs it.
class Updater {
public:
    // Fails when there is no endpoint, an endpoint is not an https URL or the
    // running version is not a semantic version.
    static Result<Updater> build(UpdaterConfig config);

    Result<std::optional<Update>> check() const;
    // "Download request failed with status: <status>" outside 200-299.
    Result<std::vector<std::uint8_t>> download(const Update& update) const;
    Result<void> verify(const Update& update, const std::vector<std::uint8_t>& package) const;
    // Unpacks the package, starts its installer and ends the process with 0.
    // Returns only when that failed.
    Result<void> install(const std::vector<std::uint8_t>& package, const ExitProcess& exit = exit_now) const;

    const UpdaterConfig& config() const { return config_; }

private:
    explicit Updater(UpdaterConfig config, Version current) : config_(std::move(config)), current_(std::move(current)) {}

    UpdaterConfig config_;
    Version current_;
};

}  // namespace zelm::updater
