#pragma once

#include <filesystem>

#include "framework/core/json.hpp"
#include "framework/core/result.hpp"

namespace zelm::store {

// One key-value store: a JSON object kept in memory and written to its file
// as pretty JSON. Keys keep the order in which they were first set.
class StoreFile {
public:
    StoreFile(std::filesystem::path path, OrderedJson defaults);

    // Reads the file; a missing file leaves the store at its defaults.
    Result<void> load();
    // Whether the last load failed because the file is not a JSON object.
    bool unparsable() const { return unparsable_; }
    // Writes every entry. The file is replaced in one step and is readable by
    // its owner only, since stores hold session state.
    Result<void> save() const;

    const std::filesystem::path& path() const { return path_; }
    const OrderedJson& entries() const { return entries_; }

    void set(const std::string& key, Json value);
    const OrderedJson* find(const std::string& key) const;
    bool erase(const std::string& key);
    void clear() { entries_ = OrderedJson::object(); }
    void reset() { entries_ = defaults_; }

private:
    std::filesystem::path path_;
    OrderedJson defaults_;
    OrderedJson entries_;
    bool unparsable_ = false;
};

}  // namespace zelm::store
