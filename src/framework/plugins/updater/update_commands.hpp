#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/core/json.hpp"
#include "framework/core/result.hpp"
#include "updater.hpp"

namespace zelm::updater {

// The plugin's commands over the updater its settings build: "check" offers
// an update under a resource id; "download" fetches and verifies its package;
// "install" hands a verified package to its installer.
class UpdateCommands {
public:
    explicit UpdateCommands(Result<UpdaterConfig> config);

    // Builds an updater from the settings; the error says why none can be built.
    Result<Updater> updater() const;

    // {} -> null, or {rid, currentVersion, version, date, body, rawJson}.
    Result<Json> check();
    // {rid} -> null once the package is downloaded and its signature verified.
    Result<Json> download(const Json& args);
    // {rid} -> starts the installer and ends the process; answers only a failure.
    Result<Json> install(const Json& args, const ExitProcess& exit = exit_now);
    Result<Json> download_and_install(const Json& args, const ExitProcess& exit = exit_now);

private:
    struct Pending {
        Update update;
        std::optional<std::vector<std::uint8_t>> verified_package;
    };
    Result<std::uint64_t> rid_of(const Json& args, std::string_view command) const;

    Result<UpdaterConfig> config_;
    std::mutex mutex_;
    std::uint64_t next_rid_ = 1;
    std::map<std::uint64_t, Pending> pending_;
};

}  // namespace zelm::updater
