/*
 * Tests the package unpacker and the installer launcher by building ZIP archives in memory and
 * unpacking them into temporary directories. make_zip writes each entry's Unix mode into the
 * external attributes, so the tests can check that executable bits survive and that symbolic-link
 * entries are refused. Each test checks the returned result and what the call left on disk.
 */
#include "package.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <sstream>

#include "framework/plugins/http/testing/temp_dir.hpp"

namespace zelm::updater {
namespace {

struct Entry {
    std::string name;
    std::string content;
    // A regular file with rw-r--r--, written as a stat mode: the 0100000 bits mark a regular file
    // and 0120000 marks a symbolic link.
    mode_t mode = 0100644;
};

// Builds a ZIP in memory with libzip, modes as a Unix zip records them.
std::vector<std::uint8_t> make_zip(const std::vector<Entry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close would otherwise free this source along with the archive; keeping it lets its bytes
    // be read back after the archive is written.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // Holds each content string so the buffers given to zip_source_buffer stay valid until
    // zip_close writes them. The reserve stops push_back from moving earlier strings, which would
    // leave those buffers pointing at freed memory.
    std::vector<std::string> keep;
    keep.reserve(entries.size());
    for (const auto& e : entries) {
        keep.push_back(e.content);
        zip_source_t* data = zip_source_buffer(archive, keep.back().data(), keep.back().size(), 0);
        auto index = zip_file_add(archive, e.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        // A Unix zip keeps the mode in the upper 16 bits of the external attributes, so 0100755 is
        // stored as 0x81ED0000.
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(e.mode) << 16);
    }
    // The archive is written only at close, so the buffer holds the finished ZIP only after this
    // call.
    zip_close(archive);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    auto size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

using testing::TempDir;

TEST(Package, UnpacksFilesWithTheirExecutableBit) {
    TempDir dir;
    auto zip = make_zip({{"install", "#!/bin/sh\n", 0100755}, {"app/zelm-desktop", "binary", 0100755}, {"app/README", "text"}});
    ASSERT_TRUE(unpack_package(zip, dir.path).ok());
    struct stat info {};
    ASSERT_EQ(::stat((dir.path / "install").c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);
    ASSERT_EQ(::stat((dir.path / "app/README").c_str(), &info), 0);
    EXPECT_FALSE(info.st_mode & S_IXUSR);
    std::ifstream in(dir.path / "app/zelm-desktop");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "binary");
}

TEST(Package, RefusesEntriesThatLeaveTheDirectory) {
    const std::vector<Entry> unsafe[] = {
        {{"../escape", "x"}},
        {{"app/../../escape", "x"}},
        {{"/abs", "x"}},
        {{"link", "/etc/passwd", 0120777}},
    };
    for (const auto& entries : unsafe) {
        TempDir dir;
        // Appending an empty component gives the target a trailing separator. Both "../escape" and
        // "app/../../escape" would resolve to escape in the temporary directory's parent, which
        // the next line checks.
        EXPECT_FALSE(unpack_package(make_zip(entries), dir.path / "").ok()) << entries[0].name;
        EXPECT_FALSE(std::filesystem::exists(dir.path.parent_path() / "escape"));
    }
}

TEST(Package, RefusesDamagedAndOversizedPackages) {
    TempDir dir;
    // Seven bytes of text are not a ZIP archive, so opening them must fail before anything is
    // written.
    EXPECT_FALSE(unpack_package({'n', 'o', 't', ' ', 'z', 'i', 'p'}, dir.path).ok());
    auto big = make_zip({{"install", std::string(10000, 'a')}});
    TempDir other;
    // 10000 bytes of content against a 1000-byte limit. A fresh directory keeps the earlier call's
    // leftovers out of this check.
    EXPECT_FALSE(unpack_package(big, other.path, 1000).ok());
}

TEST(Package, NeedsAnInstaller) {
    TempDir dir;
    // An empty directory has no install entry, so there is nothing to start.
    EXPECT_FALSE(start_installer(dir.path, "passive").ok());
}

}  // namespace
}  // namespace zelm::updater
