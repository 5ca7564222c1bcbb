#include "store_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zelm::store {

namespace fs = std::filesystem;

namespace {

Error io_error(std::string_view what, const fs::path& path, int err) {
    return make_error(std::string(what) + " " + path.string() + ": " + std::strerror(err));
}

}  // namespace

Result<void> write_private_file(const fs::path& path, std::string_view text) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) return make_error("failed to create " + path.parent_path().string() + ": " + ec.message());
    }
    std::string tmp = path.string() + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());  // mkstemp creates with 0600
    if (fd < 0) return io_error("failed to create a file beside", path, errno);
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            return io_error("failed to write", path, err);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return io_error("failed to write", path, err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return io_error("failed to replace", path, err);
    }
    return {};
}

StoreFile::StoreFile(fs::path path, OrderedJson defaults)
    : path_(std::move(path)),
      defaults_(defaults.is_object() ? std::move(defaults) : OrderedJson::object()),
      entries_(defaults_) {}

Result<void> StoreFile::load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        if (errno == ENOENT) return {};
        return io_error("failed to read", path_, errno);
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = OrderedJson::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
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
    return it == entries_.end() ? nullptr : &*it;
}

bool StoreFile::erase(const std::string& key) { return entries_.erase(key) > 0; }

}  // namespace zelm::store
