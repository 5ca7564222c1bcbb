/*
 * Saves files atomically and privately, and moves unreadable files aside. write_private_file
 * clears stale temporaries, writes a 0600 temporary beside the target, syncs it and renames it
 * over the target. move_file_aside picks an unused timestamped name, restricts the file to its
 * owner and renames it. Both report failures as an action, the path and the system's error text.
 */
#include "private_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "unix_io.hpp"

namespace zelm {

namespace fs = std::filesystem;

namespace {

Error io_error(std::string_view what, const fs::path& path, int err) {
    return Error(std::string(what) + " " + path.string() + ": " + std::strerror(err));
}

// "<name>.tmp" is what older versions of the cookie jar used.
bool is_leftover_temporary(const std::string& entry, const std::string& name) {
    // Matches exactly "<name>.tmp" or any name starting with "<name>.tmp-", so "state.json.tmpl"
    // is kept.
    return entry == name + ".tmp" || entry.starts_with(name + ".tmp-");
}

void remove_leftover_temporaries(const fs::path& path) {
    const auto dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const auto name = path.filename().string();
    std::error_code ec;
    // Any error ends the scan quietly, so leftovers never fail the save.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (is_leftover_temporary(it->path().filename().string(), name)) fs::remove(it->path(), ec);
    }
}

}  // namespace

Result<void> write_private_file(const fs::path& path, std::string_view text) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) return Error("failed to create " + path.parent_path().string() + ": " + ec.message());
    }
    remove_leftover_temporaries(path);
    std::string tmp = path.string() + ".tmp-XXXXXX";
    // mkostemp replaces the six X's with a unique suffix and opens the file exclusively.
    UniqueFd fd(::mkostemp(tmp.data(), O_CLOEXEC));  // created 0600
    if (fd.get() < 0) return io_error("failed to create a file beside", path, errno);
    std::size_t written = 0;
    while (written < text.size()) {
        const auto n = ::write(fd.get(), text.data() + written, text.size() - written);
        // An interrupted write is retried; any other error removes the temporary.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // errno is saved first because unlink may set it again.
            const int err = errno;
            ::unlink(tmp.c_str());
            return io_error("failed to write", path, err);
        }
        written += static_cast<std::size_t>(n);
    }
    // Syncing before the rename puts the bytes on disk before the name points at them; release
    // hands the descriptor to close so that UniqueFd does not close it a second time.
    if (::fsync(fd.get()) != 0 || ::close(fd.release()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return io_error("failed to write", path, err);
    }
    // rename replaces the target in one step, since both names are in the same directory.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return io_error("failed to replace", path, err);
    }
    return {};
}

Result<fs::path> move_file_aside(const fs::path& path) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    fs::path aside = path;
    aside += ".corrupt-" + std::to_string(seconds);
    // Never over an earlier one: each may hold what the user lost.
    for (int n = 1; fs::exists(aside); ++n) {
        aside = path;
        aside += ".corrupt-" + std::to_string(seconds) + "-" + std::to_string(n);
    }
    // The file is restricted before the move so the copy set aside is owner-only; if the file is
    // missing, rename is left to report it.
    if (::chmod(path.c_str(), 0600) != 0 && errno != ENOENT) return io_error("failed to restrict", path, errno);
    if (::rename(path.c_str(), aside.c_str()) != 0) return io_error("failed to move aside", path, errno);
    return aside;
}

}  // namespace zelm
