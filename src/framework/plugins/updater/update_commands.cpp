/*
 * Keeps the updates that check offers under increasing resource ids, so that download and install
 * can name one later. check stores an offer with no package. download fetches and verifies the
 * package and stores its bytes on the entry. install copies those bytes out and hands them to the
 * updater, and refuses an entry that no download has completed. The mutex guards the id counter
 * and the pending map, and it is released during network and install work. Each command builds a
 * fresh Updater from the stored settings, so a bad configuration surfaces as that command's error.
 */
#include "update_commands.hpp"

namespace zelm::updater {

UpdateCommands::UpdateCommands(Result<UpdaterConfig> config) : config_(std::move(config)) {}

Result<Updater> UpdateCommands::updater() const {
    if (!config_) return config_.error();
    return Updater::build(*config_);
}

// Callers hold mutex_, because pending_ is read here. A missing, non-integer or negative rid is
// rejected first, and then any id that check never issued.
Result<std::uint64_t> UpdateCommands::rid_of(const Json& args, std::string_view command) const {
    if (!args.is_object() || !args.contains("rid") || !args["rid"].is_number_integer() || args["rid"].get<std::int64_t>() < 0) {
        return make_error("invalid args for command plugin:updater|" + std::string(command) + ": rid must be a resource id");
    }
    auto rid = args["rid"].get<std::uint64_t>();
    if (!pending_.count(rid)) return make_error("the resource id " + std::to_string(rid) + " is invalid");
    return rid;
}

Result<Json> UpdateCommands::check() {
    auto built = updater();
    if (!built) return built.error();
    auto update = built->check();
    if (!update) return update.error();
    // When no update is on offer the answer is null and no id is used up.
    if (!*update) return Json(nullptr);
    const auto& offered = **update;
    Json metadata = {{"currentVersion", offered.current_version},
                     {"version", offered.version},
                     {"date", offered.date.empty() ? Json(nullptr) : Json(offered.date)},
                     {"body", offered.notes.empty() ? Json(nullptr) : Json(offered.notes)},
                     {"rawJson", offered.raw}};
    // Ids count up from 1 and entries are never erased here, so an id stays valid for every later
    // command.
    std::lock_guard lock(mutex_);
    auto rid = next_rid_++;
    pending_.emplace(rid, Pending{offered, std::nullopt});
    metadata["rid"] = rid;
    return metadata;
}

Result<Json> UpdateCommands::download(const Json& args) {
    Update update;
    {
        std::lock_guard lock(mutex_);
        auto rid = rid_of(args, "download");
        if (!rid) return rid.error();
        // The offer is copied out so the lock can be released before the network work below.
        update = pending_.at(*rid).update;
    }
    auto built = updater();
    if (!built) return built.error();
    auto package = built->download(update);
    if (!package) return package.error();
    if (auto verified = built->verify(update, *package); !verified) return verified.error();
    std::lock_guard lock(mutex_);
    // rid passed validation under the earlier lock, so it reads as an unsigned integer. The entry
    // is looked up again because the lock was released in between.
    auto rid = args["rid"].get<std::uint64_t>();
    // A second download for the same id replaces the stored package.
    if (auto it = pending_.find(rid); it != pending_.end()) it->second.verified_package = std::move(*package);
    return Json(nullptr);
}

Result<Json> UpdateCommands::install(const Json& args, const ExitProcess& exit) {
    std::vector<std::uint8_t> package;
    {
        std::lock_guard lock(mutex_);
        auto rid = rid_of(args, "install");
        if (!rid) return rid.error();
        auto& pending = pending_.at(*rid);
        // Only a package that download verified is installed. It is copied so that install runs
        // without the lock.
        if (!pending.verified_package) return make_error("the update has not been downloaded");
        package = *pending.verified_package;
    }
    auto built = updater();
    if (!built) return built.error();
    if (auto installed = built->install(package, exit); !installed) return installed.error();
    return Json(nullptr);
}

Result<Json> UpdateCommands::download_and_install(const Json& args, const ExitProcess& exit) {
    // A download error is returned unchanged and nothing is installed.
    if (auto downloaded = download(args); !downloaded) return downloaded;
    return install(args, exit);
}

}  // namespace zelm::updater
