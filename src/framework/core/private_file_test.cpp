/*
 * Tests the private file helpers inside a temporary home. A save must replace the contents, end
 * with owner-only mode and remove only true leftovers. A file moved aside must keep its bytes,
 * become owner-only and never overwrite an earlier one.
 */
#include "private_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "framework/headless/testing/headless_app.hpp"

namespace zelm {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

fs::perms mode_of(const fs::path& file) { return fs::status(file).permissions() & fs::perms::all; }

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

constexpr auto kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

TEST(PrivateFile, ReplacesTheFileOwnerOnlyWhateverTheUmaskAndRemovesLeftovers) {
    testing::TempHome home;
    const auto dir = home.path() / "data";
    fs::create_directories(dir);
    const auto file = dir / "state.json";
    std::ofstream(file) << "old";
    // The file starts readable by others, so the test shows that the save tightens the mode.
    fs::permissions(file, fs::perms(0644));
    // What interrupted saves leave, and neighbours that only look alike.
    for (const char* name : {"state.json.tmp", "state.json.tmp-1234", "state.json.tmp-aB3xYz", "state.json.tmpl",
                             "state.json.bak", "other.json.tmp-1"}) {
        std::ofstream(dir / name) << "x";
    }
    // With a zero umask nothing narrows the mode, so the 0600 must come from the file's creation
    // itself.
    const mode_t old_mask = ::umask(0);
    const auto written = write_private_file(file, "new");
    ::umask(old_mask);
    ASSERT_TRUE(written.ok()) << written.error().message;
    EXPECT_EQ(read_text(file), "new");
    EXPECT_EQ(mode_of(file), kOwnerOnly);
    // Only the exact ".tmp" name and this file's ".tmp-" names are removed; "tmpl", "bak" and the
    // other file's temporary stay.
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"other.json.tmp-1", "state.json", "state.json.bak",
                                                       "state.json.tmpl"}));
}

TEST(PrivateFile, AFileMovedAsideKeepsItsBytesForItsOwnerOnly) {
    testing::TempHome home;
    const auto file = home.path() / "clerk-store";
    std::ofstream(file) << "{ torn";
    fs::permissions(file, fs::perms(0644));
    auto first = move_file_aside(file);
    ASSERT_TRUE(first.ok()) << first.error().message;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(first->parent_path(), file.parent_path());
    EXPECT_TRUE(first->filename().string().starts_with("clerk-store.corrupt-"));
    EXPECT_EQ(read_text(*first), "{ torn");
    EXPECT_EQ(mode_of(*first), kOwnerOnly);

    // A second one in the same second does not replace the first.
    std::ofstream(file) << "{ torn again";
    // This move likely happens in the same second as the first, so the numbered suffix must keep
    // the two names apart.
    auto second = move_file_aside(file);
    ASSERT_TRUE(second.ok());
    EXPECT_NE(*second, *first);
    // The first copy still holds its own bytes, so nothing was written over it.
    EXPECT_EQ(read_text(*first), "{ torn");
}

}  // namespace
}  // namespace zelm
