#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "framework/core/plugin.hpp"
#include "store_file.hpp"

namespace zelm::store {

struct StoreOptions {
    OrderedJson defaults = OrderedJson::object();
    bool auto_save = true;   // write after every change
    bool create_new = false;  // start empty even when the file exists
    // A file that does not parse is moved aside (owner-only, beside it) and
    // the store starts from its defaults, instead of failing every load.
    bool set_aside_unparsable = false;
};

Result<StoreOptions> store_options_from_json(const Json& options);

// The key-value store plugin: stores are files below the app's data
// directory, opened by a relative path and addressed by a resource id.
class StorePlugin final : public Plugin {
public:
    std::string_view name() const override { return "store"; }
    Result<void> setup(AppHandle& app) override;
    CommandTable commands() override;

    // For the host's own plugins: the same store a page would get for path.
    Result<std::uint64_t> load(const std::string& path, const StoreOptions& options);
    // Runs action on the store with its lock held; an unknown id is an error.
    template <typename F>
    auto with_store(std::uint64_t rid, F&& action) -> Result<decltype(action(std::declval<StoreFile&>()))>;

    // Stores live in this directory; set by setup, or directly in tests.
    void set_base_dir(std::filesystem::path dir) { base_dir_ = std::move(dir); }

private:
    Result<std::filesystem::path> resolve(const std::string& path) const;
    Result<void> changed(StoreFile& store, std::uint64_t rid);

    std::filesystem::path base_dir_;
    std::mutex mutex_;
    struct Entry {
        std::unique_ptr<StoreFile> file;
        bool auto_save = true;
    };
    std::map<std::uint64_t, Entry> stores_;
    std::map<std::filesystem::path, std::uint64_t> by_path_;
    std::uint64_t next_rid_ = 1;
};

template <typename F>
auto StorePlugin::with_store(std::uint64_t rid, F&& action) -> Result<decltype(action(std::declval<StoreFile&>()))> {
    std::lock_guard lock(mutex_);
    auto it = stores_.find(rid);
    if (it == stores_.end()) return make_error("the resource id " + std::to_string(rid) + " is invalid");
    if constexpr (std::is_void_v<decltype(action(*it->second.file))>) {
        action(*it->second.file);
        return {};
    } else {
        return action(*it->second.file);
    }
}

inline PluginPtr make_store_plugin() { return std::make_unique<StorePlugin>(); }

}  // namespace zelm::store
