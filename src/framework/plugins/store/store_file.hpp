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
};

// Writes text to path through a sibling temporary file created with mode
// 0600, so the file is never readable by others, not even for a moment.
Result<void> write_private_file(const std::filesystem::path& path, std::string_view text);

}  // namespace zelm::store
