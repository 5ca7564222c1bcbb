/*
 * Keeps an auth client's authorization header in a file of the key-value store plugin. setup finds
 * that plugin, and the first command to need the store loads it once and caches its id under a
 * mutex. Reads and writes go through with_store on that id. A write either sets or erases
 * kHeaderKey and saves explicitly before answering.
 */
#include "clerk_plugin.hpp"

#include <mutex>
#include <optional>

#include "framework/plugins/store/store_plugin.hpp"

namespace zelm::clerk {
namespace {

class ClerkPlugin final : public Plugin {
public:
    explicit ClerkPlugin(Settings settings) : settings_(std::move(settings)) {}

    std::string_view name() const override { return "clerk"; }
    Json settings() const override {
        Json json = {{"publishableKey", settings_.publishable_key}, {"useOwnStore", settings_.use_own_store}};
        // The store name is reported only when the plugin keeps its own store.
        if (settings_.use_own_store) json["storeName"] = kStoreName;
        return json;
    }
    Result<void> setup(AppHandle& app) override {
        store_ = app.plugin_as<store::StorePlugin>("store");
        // plugin_as yields null when no store plugin is registered, and setup then fails.
        if (!store_) return Error("the key-value store plugin must be registered first");
        return {};
    }

    CommandTable commands() override {
        CommandTable table;
        table["initialize"] = Command::sync([this](Invocation&) -> Result<Json> {
            auto header = read_header();
            if (!header) return header.error();
            return Json{{"publishableKey", settings_.publishable_key}, {"authorizationHeader", *header}};
        });
        table["get_client_authorization_header"] = Command::sync([this](Invocation&) -> Result<Json> { return read_header(); });
        table["set_client_authorization_header"] = Command::sync([this](Invocation& call) -> Result<Json> {
            const auto header = call.args.value("header", Json());
            // A null header is allowed and clears the stored one; any other non-string is
            // rejected.
            if (!header.is_null() && !header.is_string()) return invalid_args(call, "header must be a string or null");
            auto rid = store_rid();
            if (!rid) return rid.error();
            // with_store returns a Result around the callback's own Result, so two levels are
            // checked below: the store lookup, then the save.
            auto saved = store_->with_store(*rid, [&](store::StoreFile& file) -> Result<void> {
                if (header.is_null()) {
                    file.erase(kHeaderKey);
                } else {
                    file.set(kHeaderKey, header);
                }
                return file.save();
            });
            if (!saved) return saved.error();
            if (!*saved) return saved->error();
            return Json(nullptr);
        });
        return table;
    }

private:
    Result<std::uint64_t> store_rid() {
        // The lock makes concurrent first calls load the store once. Later calls return the cached
        // id.
        std::lock_guard lock(mutex_);
        if (rid_) return *rid_;
        store::StoreOptions options;
        options.auto_save = false;  // saved explicitly, before each answer
        // A damaged file would fail every start; the user signs in again.
        options.set_aside_unparsable = true;
        auto rid = store_->load(kStoreName, options);
        // A failed load leaves rid_ empty, so the next command tries again.
        if (!rid) return rid.error();
        rid_ = *rid;
        return *rid;
    }

    Result<Json> read_header() {
        auto rid = store_rid();
        if (!rid) return rid.error();
        return store_->with_store(*rid, [](store::StoreFile& file) -> Json {
            const auto* value = file.find(kHeaderKey);
            // A stored value that is not a string is treated as absent.
            return value && value->is_string() ? Json(value->get<std::string>()) : Json(nullptr);
        });
    }

    Settings settings_;
    store::StorePlugin* store_ = nullptr;
    std::mutex mutex_;
    std::optional<std::uint64_t> rid_;
};

}  // namespace

PluginPtr make_clerk_plugin(Settings settings) { return std::make_unique<ClerkPlugin>(std::move(settings)); }

}  // namespace zelm::clerk
