/*
 * Keeps one store's entries as an ordered JSON object that starts as a copy of the defaults. load
 * lays the file's object over those defaults, and save writes the whole object as JSON indented by
 * two spaces. set, find, erase, clear and reset touch only the in-memory object, so a change
 * reaches disk only when save is called.
 */
#include "store_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "framework/core/private_file.hpp"

namespace zelm::store {

namespace fs = std::filesystem;

namespace {

Error io_error(std::string_view what, const fs::path& path, int err) {
    return make_error(std::string(what) + " " + path.string() + ": " + std::strerror(err));
}

}  // namespace

StoreFile::StoreFile(fs::path path, OrderedJson defaults)
    : path_(std::move(path)),
      defaults_(defaults.is_object() ? std::move(defaults) : OrderedJson::object()),
      entries_(defaults_) {}

Result<void> StoreFile::load() {
    unparsable_ = false;
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        // A missing file is not an error; entries_ is left as it was, whether that is the defaults
        // or entries from an earlier load.
        if (errno == ENOENT) return {};
        return io_error("failed to read", path_, errno);
    }
    std::stringstream text;
    text << in.rdbuf();
    // With no callback and exceptions off, malformed text gives a discarded value instead of
    // throwing, and the next line checks for it.
    auto parsed = OrderedJson::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        unparsable_ = true;
        return make_error("failed to parse store " + path_.string() + ": not a JSON object");
    }
    // Saved entries win over defaults; defaults fill keys the file lacks.
    OrderedJson merged = defaults_;
    for (auto& [key, value] : parsed.items()) merged[key] = value;
    entries_ = std::move(merged);
    return {};
}

Result<void> StoreFile::save() const { return write_private_file(path_, entries_.dump(2)); }

void StoreFile::set(const std::string& key, Json value) { entries_[key] = OrderedJson(value); }

const OrderedJson* StoreFile::find(const std::string& key) const {
    auto it = entries_.find(key);
    // The pointer points into entries_ and is only good until the next set, erase, clear, reset or
    // load.
    return it == entries_.end() ? nullptr : &*it;
}

bool StoreFile::erase(const std::string& key) { return entries_.erase(key) > 0; }

}  // namespace zelm::store
