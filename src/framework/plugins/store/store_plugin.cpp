/*
 * Serves page commands over key-value stores kept below a base directory. load resolves a relative
 * path, opens or reuses a StoreFile and hands back a numeric resource id. Every other command
 * finds its store through with_store, which holds mutex_ while the command body runs. Mutating
 * commands then call changed, which saves at once when that store was opened with auto-save.
 * by_path_ maps each resolved path to its current id, so one file has at most one live StoreFile.
 */
#include "store_plugin.hpp"

#include <iostream>

#include "framework/core/app_handle.hpp"
#include "framework/core/private_file.hpp"

namespace zelm::store {

namespace fs = std::filesystem;

// A null options value gives the defaults. set_aside_unparsable is never read from JSON, so only
// host code calling load directly can turn it on.
Result<StoreOptions> store_options_from_json(const Json& options) {
    StoreOptions out;
    if (options.is_null()) return out;
    if (!options.is_object()) return make_error("options must be an object");
    if (auto it = options.find("defaults"); it != options.end() && !it->is_null()) {
        if (!it->is_object()) return make_error("defaults must be an object");
        out.defaults = OrderedJson(*it);
    }
    if (auto it = options.find("autoSave"); it != options.end() && !it->is_null()) {
        // A number is a debounce delay in milliseconds; every change is
        // written at once here, so any number means "save".
        if (!it->is_boolean() && !it->is_number()) return make_error("autoSave must be a boolean or a number");
        out.auto_save = it->is_boolean() ? it->get<bool>() : true;
    }
    if (auto it = options.find("createNew"); it != options.end() && !it->is_null()) {
        if (!it->is_boolean()) return make_error("createNew must be a boolean");
        out.create_new = it->get<bool>();
    }
    return out;
}

Result<void> StorePlugin::setup(AppHandle& app) {
    // A directory set earlier through set_base_dir, as in tests, is kept.
    if (base_dir_.empty()) base_dir_ = app.paths().data_dir;
    return {};
}

// Pages name stores by a path relative to the data directory; an absolute
// path or a ".." step would let a page write any file the user can.
Result<fs::path> StorePlugin::resolve(const std::string& path) const {
    fs::path relative(path);
    if (path.empty() || relative.is_absolute()) {
        return make_error("store path must be relative to the app's data directory: " + path);
    }
    // The check walks each path element. For example, "a/../b" is rejected even though it
    // normalizes inside the directory, while "a/./b" becomes base/a/b.
    for (const auto& part : relative) {
        if (part == "..") return make_error("store path must not leave the app's data directory: " + path);
    }
    return (base_dir_ / relative).lexically_normal();
}

Result<std::uint64_t> StorePlugin::load(const std::string& path, const StoreOptions& options) {
    auto full = resolve(path);
    if (!full) return full.error();
    std::lock_guard lock(mutex_);
    // Loading a path that is already open returns its existing id, so two loads of "x.json" both
    // get the same id, say 1. createNew skips this reuse.
    if (auto it = by_path_.find(*full); it != by_path_.end() && !options.create_new) return it->second;
    auto file = std::make_unique<StoreFile>(*full, options.defaults);
    if (!options.create_new) {
        if (auto loaded = file->load(); !loaded) {
            // Only a parse failure can be set aside; read errors and loads without the option fail
            // the command.
            if (!options.set_aside_unparsable || !file->unparsable()) return loaded.error();
            // Presumably this renames the bad file to a new path, which the message on the next
            // lines reports; the store then keeps its defaults.
            auto aside = move_file_aside(*full);
            if (!aside) return aside.error();
            std::cerr << loaded.error().message << "; kept as " << aside->string() << ", starting empty\n";
        }
    }
    // When createNew replaces an open path, the old id is dropped. After a second createNew load
    // of "x.json" gives id 2, calls with id 1 get the invalid-id error.
    if (auto it = by_path_.find(*full); it != by_path_.end()) stores_.erase(it->second);
    // Ids start at 1 and are never reused within a plugin's life.
    const std::uint64_t rid = next_rid_++;
    stores_[rid] = Entry{std::move(file), options.auto_save};
    by_path_[*full] = rid;
    return rid;
}

Result<void> StorePlugin::changed(StoreFile& store, std::uint64_t rid) {
    // Called with the lock held, from inside with_store.
    auto it = stores_.find(rid);
    // This must not take mutex_ again: with_store already holds it and std::mutex is not
    // recursive.
    if (it != stores_.end() && it->second.auto_save) return store.save();
    return {};
}

namespace {

Result<std::uint64_t> rid_arg(const Invocation& call) {
    auto it = call.args.find("rid");
    // Negative integers are rejected before the unsigned conversion below, which would otherwise
    // wrap them to huge ids.
    if (it == call.args.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0) {
        return invalid_args(call, "rid must be a resource id");
    }
    return it->get<std::uint64_t>();
}

Result<std::string> string_arg(const Invocation& call, const char* name) {
    auto it = call.args.find(name);
    if (it == call.args.end() || !it->is_string()) {
        return invalid_args(call, std::string(name) + " must be a string");
    }
    return it->get<std::string>();
}

Json to_json(const OrderedJson& value) { return Json(value); }

// Unwraps a Result<Result<T>> from with_store around an action that can fail.
template <typename T>
Result<Json> flatten(Result<Result<T>> outer) {
    if (!outer) return outer.error();
    if (!*outer) return outer->error();
    if constexpr (std::is_void_v<T>) {
        return Json(nullptr);
    } else {
        return Json(std::move(**outer));
    }
}

}  // namespace

CommandTable StorePlugin::commands() {
    CommandTable table;
    // Commands over one store: (invocation, store, rid) -> answer.
    auto over_store = [this](auto body) {
        return Command::sync([this, body](Invocation& call) -> Result<Json> {
            auto rid = rid_arg(call);
            if (!rid) return rid.error();
            // The body runs inside the lock, so every command on any store is serialized by one
            // mutex.
            return flatten(with_store(*rid, [&](StoreFile& store) { return body(call, store, *rid); }));
        });
    };

    table["load"] = Command::sync([this](Invocation& call) -> Result<Json> {
        auto path = string_arg(call, "path");
        if (!path) return path.error();
        // A missing "options" argument becomes null and therefore the default options.
        auto options = store_options_from_json(call.args.value("options", Json()));
        if (!options) return invalid_args(call, options.error().message);
        auto rid = load(*path, *options);
        if (!rid) return rid.error();
        return Json(*rid);
    });
    table["get_store"] = Command::sync([this](Invocation& call) -> Result<Json> {
        auto path = string_arg(call, "path");
        if (!path) return path.error();
        auto full = resolve(*path);
        if (!full) return full.error();
        std::lock_guard lock(mutex_);
        auto it = by_path_.find(*full);
        return it == by_path_.end() ? Json(nullptr) : Json(it->second);
    });
    table["get"] = over_store([](Invocation& call, StoreFile& store, std::uint64_t) -> Result<Json> {
        auto key = string_arg(call, "key");
        if (!key) return key.error();
        const OrderedJson* value = store.find(*key);
        // Answers [value, found] so that a stored null can be told apart from a missing key.
        return Json::array({value ? to_json(*value) : Json(nullptr), value != nullptr});
    });
    table["has"] = over_store([](Invocation& call, StoreFile& store, std::uint64_t) -> Result<Json> {
        auto key = string_arg(call, "key");
        if (!key) return key.error();
        return Json(store.find(*key) != nullptr);
    });
    table["set"] = over_store([this](Invocation& call, StoreFile& store, std::uint64_t rid) -> Result<Json> {
        auto key = string_arg(call, "key");
        if (!key) return key.error();
        // A missing "value" argument stores null under the key.
        store.set(*key, call.args.value("value", Json()));
        if (auto saved = changed(store, rid); !saved) return saved.error();
        return Json(nullptr);
    });
    table["delete"] = over_store([this](Invocation& call, StoreFile& store, std::uint64_t rid) -> Result<Json> {
        auto key = string_arg(call, "key");
        if (!key) return key.error();
        const bool existed = store.erase(*key);
        // Deleting a key that was not there changes nothing and so triggers no save.
        if (existed) {
            if (auto saved = changed(store, rid); !saved) return saved.error();
        }
        return Json(existed);
    });
    table["clear"] = over_store([this](Invocation&, StoreFile& store, std::uint64_t rid) -> Result<Json> {
        store.clear();
        if (auto saved = changed(store, rid); !saved) return saved.error();
        return Json(nullptr);
    });
    table["reset"] = over_store([this](Invocation&, StoreFile& store, std::uint64_t rid) -> Result<Json> {
        store.reset();
        if (auto saved = changed(store, rid); !saved) return saved.error();
        return Json(nullptr);
    });
    table["reload"] = over_store([](Invocation&, StoreFile& store, std::uint64_t) -> Result<Json> {
        // When the file has vanished, the entries in memory stay as they are rather than going
        // back to the defaults.
        if (auto loaded = store.load(); !loaded) return loaded.error();
        return Json(nullptr);
    });
    table["save"] = over_store([](Invocation&, StoreFile& store, std::uint64_t) -> Result<Json> {
        if (auto saved = store.save(); !saved) return saved.error();
        return Json(nullptr);
    });
    table["keys"] = over_store([](Invocation&, StoreFile& store, std::uint64_t) -> Result<Json> {
        Json keys = Json::array();
        // Keys come back in the order they were first inserted, since the store's object is
        // ordered.
        for (const auto& [key, value] : store.entries().items()) keys.push_back(key);
        return keys;
    });
    table["values"] = over_store([](Invocation&, StoreFile& store, std::uint64_t) -> Result<Json> {
        Json values = Json::array();
        for (const auto& [key, value] : store.entries().items()) values.push_back(to_json(value));
        return values;
    });
    table["entries"] = over_store([](Invocation&, StoreFile& store, std::uint64_t) -> Result<Json> {
        Json entries = Json::array();
        for (const auto& [key, value] : store.entries().items()) entries.push_back(Json::array({key, to_json(value)}));
        return entries;
    });
    table["length"] = over_store([](Invocation&, StoreFile& store, std::uint64_t) -> Result<Json> {
        return Json(store.entries().size());
    });
    return table;
}

}  // namespace zelm::store
