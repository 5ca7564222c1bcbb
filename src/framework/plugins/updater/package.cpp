/*
 * Unpacks an update package, a ZIP archive held in memory, into a directory using libzip. It also
 * reads the version entry from such a package and launches the unpacked installer. unpack_package
 * walks the entries in order and refuses absolute names, backslashes, ".." parts and entries
 * marked as Unix symbolic links. It creates directories and writes files under one byte budget
 * shared by all entries. Files are created exclusively and without following links, with mode 0755
 * when the archive marks them owner-executable and 0644 otherwise. start_installer runs the
 * installer in a new session, passing the install mode and this program's path.
 */
#include "package.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

// posix_spawn is given this so the installer inherits the current environment.
extern char** environ;

namespace zelm::updater {
namespace {

using ZipPtr = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using ZipFilePtr = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// Parts are judged alone, so "a/../b" fails on its ".." part even though it stays inside the
// target.
bool safe_relative(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        auto end = name.find('/', start);
        auto part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

Result<void> write_entry(zip_t* archive, zip_uint64_t index, const std::filesystem::path& target, mode_t mode,
                         std::uint64_t& budget) {
    // The entry's handle is closed when this function returns, on every path.
    ZipFilePtr file(zip_fopen_index(archive, index, 0), &zip_fclose);
    if (!file) return make_error("cannot read " + target.filename().string() + " from the package");
    // O_EXCL fails when the target already exists, so a duplicate entry name is an error rather
    // than an overwrite. O_NOFOLLOW refuses a link as the last component.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) return make_error("cannot write " + target.string() + ": " + std::strerror(errno));
    char buffer[64 * 1024];
    for (;;) {
        auto n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            return make_error("the package is damaged");
        }
        if (n == 0) break;
        // The budget counts bytes actually decompressed, not sizes the archive claims, and is
        // shared across entries. For example, with a limit of 100, entries of 60 and 50 bytes fail
        // while the second is read.
        if (static_cast<std::uint64_t>(n) > budget) {
            ::close(fd);
            return make_error("the package unpacks to more than the limit");
        }
        budget -= static_cast<std::uint64_t>(n);
        // write may store fewer bytes than asked or be interrupted, so the loop repeats until the
        // whole chunk is written.
        for (zip_int64_t done = 0; done < n;) {
            auto w = ::write(fd, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                ::close(fd);
                return make_error("cannot write " + target.string());
            }
            done += w;
        }
    }
    // A failing close is treated as a failed write.
    if (::close(fd) != 0) return make_error("cannot write " + target.string());
    return {};
}

Result<ZipPtr> open_archive(const std::vector<std::uint8_t>& zip) {
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0 libzip does not free the buffer. The archive reads from zip's bytes, so the
    // vector must outlive the archive, as it does in both callers.
    zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
    if (!source) return make_error("cannot read the package");
    // ZIP_CHECKCONS asks libzip to check the archive's consistency when opening it.
    ZipPtr archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error), &zip_discard);
    if (!archive) {
        // The source was not taken over by a failed open, so it is freed here.
        zip_source_free(source);
        zip_error_fini(&error);
        return make_error("the package is not a ZIP archive");
    }
    zip_error_fini(&error);
    return archive;
}

}  // namespace

Result<void> unpack_package(const std::vector<std::uint8_t>& zip, const std::filesystem::path& into, std::uint64_t max_unpacked_bytes) {
    auto opened = open_archive(zip);
    if (!opened) return opened.error();
    ZipPtr archive = std::move(*opened);

    std::uint64_t budget = max_unpacked_bytes;
    auto count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        auto index = static_cast<zip_uint64_t>(i);
        // Names are taken raw, without encoding conversion, so the path checks see the stored
        // bytes.
        const char* raw = zip_get_name(archive.get(), index, ZIP_FL_ENC_RAW);
        if (!raw) return make_error("the package is damaged");
        std::string name(raw);
        if (!safe_relative(name)) return make_error("the package holds an unsafe path: " + name);

        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(archive.get(), index, 0, &system, &attributes);
        // Unix mode bits sit in the upper 16 bits of the external attributes and are used only for
        // entries made on Unix. Other entries get mode 0: neither a link nor executable.
        mode_t unix_mode = system == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attributes >> 16) : 0;
        if (S_ISLNK(unix_mode)) return make_error("the package holds a link: " + name);

        auto target = into / name;
        std::error_code made;
        // A trailing slash marks a directory entry; back() is valid because safe_relative refused
        // empty names.
        if (name.back() == '/') {
            std::filesystem::create_directories(target, made);
            if (made) return make_error("cannot create " + target.string());
            continue;
        }
        // Parents are created as needed, so a file may precede its directory's entry or have none.
        std::filesystem::create_directories(target.parent_path(), made);
        if (made) return make_error("cannot create " + target.parent_path().string());
        // Only the owner-execute bit of the archive's mode matters; everything else comes from
        // these two fixed modes.
        mode_t mode = (unix_mode & 0100) ? 0755 : 0644;
        // The first failure stops unpacking; entries already written stay in place.
        if (auto written = write_entry(archive.get(), index, target, mode, budget); !written) return written;
    }
    return {};
}

// Answers nullopt when the package cannot be opened or has no version entry. It answers an empty
// string when the entry cannot be opened or read, and otherwise at most its first 64 bytes, minus
// trailing whitespace.
std::optional<std::string> package_version(const std::vector<std::uint8_t>& zip) {
    auto archive = open_archive(zip);
    if (!archive) return std::nullopt;
    const auto index = zip_name_locate(archive->get(), kVersionEntry, 0);
    if (index < 0) return std::nullopt;
    ZipFilePtr file(zip_fopen_index(archive->get(), static_cast<zip_uint64_t>(index), 0), &zip_fclose);
    if (!file) return std::string();
    char buffer[64];
    const auto n = zip_fread(file.get(), buffer, sizeof buffer);
    std::string text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

Result<void> start_installer(const std::filesystem::path& unpacked, std::string_view install_mode) {
    auto installer = unpacked / kInstallerName;
    struct stat info {};
    // lstat rather than stat, so a symbolic link in the installer's place is refused rather than
    // followed.
    if (::lstat(installer.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return make_error("the package has no installer");
    std::error_code error;
    // If the link cannot be read, self is empty and the installer's third argument is an empty
    // string.
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string program = installer.string();
    std::string mode = "--" + std::string(install_mode);
    std::string self_text = self.string();
    // The strings must stay alive during posix_spawn, which reads argv through these pointers; the
    // array ends with the required null pointer.
    std::vector<char*> argv = {program.data(), mode.data(), self_text.data(), nullptr};

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The installer starts in its own session.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int started = ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn answers an error number instead of setting errno, hence strerror(started); the
    // installer is not waited for.
    if (started != 0) return make_error("cannot start the installer: " + std::string(std::strerror(started)));
    return {};
}

}  // namespace zelm::updater
