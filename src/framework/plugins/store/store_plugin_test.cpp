/*
 * Exercises the store plugin's synchronous commands through its command table, much as an
 * invocation named "plugin:store|<command>" reaches them. Each test gets its own directory under
 * the system temp directory. That directory is set as the plugin's base directory and is removed
 * both before and after the test. The call helper looks up a command's handler and runs it with
 * the given args. The ok helper also records a failure when the result is an error and then
 * returns an empty Json, so later expectations fail instead of crashing. Stores are addressed by
 * the resource id that load answers.
 */
#include "store_plugin.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zelm::store {
namespace {

namespace fs = std::filesystem;

class StorePluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Joining the process id and the test name keeps parallel test processes and separate
        // tests from sharing files; removing the directory first clears anything a run left behind
        // when it never reached TearDown.
        dir_ = fs::temp_directory_path() / ("zelm-store-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        plugin_ = fresh_plugin();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Builds a plugin rooted at the test directory and refreshes commands_ from it. Calling it
    // again replaces the plugin, which is how the reload test reads a saved store back in a new
    // plugin instance.
    std::unique_ptr<StorePlugin> fresh_plugin() {
        auto plugin = std::make_unique<StorePlugin>();
        plugin->set_base_dir(dir_);
        commands_ = plugin->commands();
        return plugin;
    }

    Result<Json> call(const std::string& command, Json args) {
        Invocation invocation;
        invocation.command = "plugin:store|" + command;
        invocation.args = std::move(args);
        // at() throws std::out_of_range for a command missing from the table, and std::get throws
        // std::bad_variant_access when the handler is not a SyncHandler, so every command used
        // here must be synchronous.
        return std::get<SyncHandler>(commands_.at(command).handler)(invocation);
    }

    Json ok(const std::string& command, Json args) {
        auto result = call(command, std::move(args));
        EXPECT_TRUE(result.ok()) << command << ": " << (result.ok() ? "" : result.error().message);
        // On failure the empty Json lets the test keep going, so the expectations that follow
        // still report.
        return result.ok() ? *result : Json();
    }

    // Reads the whole file as text; a missing file yields an empty string because the stream just
    // produces nothing.
    std::string read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
    std::unique_ptr<StorePlugin> plugin_;
    CommandTable commands_;
};

// Pins the saved format: two-space indentation, the keys in the order shown and no trailing
// newline. It also checks the file's permission bits and that a new plugin loading the same path
// sees the saved values.
TEST_F(StorePluginTest, SavedStoreIsPrettyJsonReadableByItsOwnerOnlyAndLoadsInTheNextRun) {
    const auto rid = ok("load", {{"path", "clerk-store"}});
    ok("set", {{"rid", rid}, {"key", "authorizationHeader"}, {"value", "Bearer abc"}});
    ok("set", {{"rid", rid}, {"key", "n"}, {"value", {{"a", 1}}}});
    ok("save", {{"rid", rid}});

    const fs::path file = dir_ / "clerk-store";
    EXPECT_EQ(read(file), "{\n  \"authorizationHeader\": \"Bearer abc\",\n  \"n\": {\n    \"a\": 1\n  }\n}");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Only the permission bits are compared: read and write for the owner, nothing for group or
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0600);

    plugin_ = fresh_plugin();
    const auto again = ok("load", {{"path", "clerk-store"}});
    // get answers a pair of the value and whether the key was present; a missing key gives null
    // and false.
    EXPECT_EQ(ok("get", {{"rid", again}, {"key", "authorizationHeader"}}), Json::array({"Bearer abc", true}));
    EXPECT_EQ(ok("get", {{"rid", again}, {"key", "missing"}}), Json::array({nullptr, false}));
    EXPECT_EQ(ok("keys", {{"rid", again}}), Json::array({"authorizationHeader", "n"}));
    EXPECT_EQ(ok("length", {{"rid", again}}), 2);
}

TEST_F(StorePluginTest, LoadingOnePathTwiceGivesTheSameStore) {
    const auto first = ok("load", {{"path", "s.json"}});
    // "s.json" and "./s.json" give the same resource id. get_store answers that id for a loaded
    // path and null for a path that was never loaded.
    EXPECT_EQ(ok("load", {{"path", "./s.json"}}), first);
    EXPECT_EQ(ok("get_store", {{"path", "s.json"}}), first);
    EXPECT_EQ(ok("get_store", {{"path", "other.json"}}), nullptr);
}

TEST_F(StorePluginTest, PathsOutsideTheDataDirectoryAreRefused) {
    // Parent escapes, absolute paths, an escape hidden behind a nested part and the empty path
    // must all fail. The check after the loop confirms a refused load wrote nothing next to the
    // data directory.
    for (const char* path : {"../escape.json", "/tmp/abs.json", "a/../../b.json", ""}) {
        auto result = call("load", {{"path", path}});
        EXPECT_FALSE(result.ok()) << path;
    }
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape.json"));
    EXPECT_TRUE(call("load", {{"path", "nested/dir/store.json"}}).ok());
}

TEST_F(StorePluginTest, AutoSaveWritesEveryChangeAndCanBeTurnedOff) {
    const auto saving = ok("load", {{"path", "auto.json"}});
    // With default options each set writes the file at once; delete answers whether the key
    // existed, and the emptied store is saved as "{}".
    ok("set", {{"rid", saving}, {"key", "k"}, {"value", 1}});
    EXPECT_EQ(read(dir_ / "auto.json"), "{\n  \"k\": 1\n}");
    EXPECT_EQ(ok("delete", {{"rid", saving}, {"key", "k"}}), true);
    EXPECT_EQ(ok("delete", {{"rid", saving}, {"key", "k"}}), false);
    EXPECT_EQ(read(dir_ / "auto.json"), "{}");

    // With autoSave false, changes stay in memory until save, so the file does not exist before
    // it.
    const auto manual = ok("load", {{"path", "manual.json"}, {"options", {{"autoSave", false}}}});
    ok("set", {{"rid", manual}, {"key", "k"}, {"value", 1}});
    EXPECT_FALSE(fs::exists(dir_ / "manual.json"));
    ok("save", {{"rid", manual}});
    EXPECT_TRUE(fs::exists(dir_ / "manual.json"));
}

TEST_F(StorePluginTest, DefaultsFillMissingKeysAndResetReturnsToThem) {
    {
        std::error_code ec;
        fs::create_directories(dir_, ec);
        // The temporary stream is flushed and closed at the end of this statement, before load
        // reads the file.
        std::ofstream(dir_ / "d.json") << R"({"theme": "dark"})";
    }
    const Json options = {{"defaults", {{"theme", "light"}, {"size", 2}}}, {"autoSave", false}};
    const auto rid = ok("load", {{"path", "d.json"}, {"options", options}});
    // A value from the file wins over its default, and defaults fill only the missing keys.
    EXPECT_EQ(ok("entries", {{"rid", rid}}), Json::parse(R"([["size",2],["theme","dark"]])"));
    // reset returns to the defaults alone. Because autoSave is off, clear leaves the file as
    // written, so reload brings "theme" back from it.
    ok("reset", {{"rid", rid}});
    EXPECT_EQ(ok("values", {{"rid", rid}}), Json::parse(R"([2,"light"])"));
    ok("clear", {{"rid", rid}});
    EXPECT_EQ(ok("length", {{"rid", rid}}), 0);
    ok("reload", {{"rid", rid}});
    EXPECT_EQ(ok("has", {{"rid", rid}, {"key", "theme"}}), true);

    // With createNew the store starts without the file's content, even though d.json exists and
    // was loaded above.
    const auto fresh = ok("load", {{"path", "d.json"}, {"options", {{"createNew", true}}}});
    EXPECT_EQ(ok("get", {{"rid", fresh}, {"key", "theme"}}), Json::array({nullptr, false}));
}

TEST_F(StorePluginTest, ACorruptFileIsReportedAndLeftAsItIs) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    std::ofstream(dir_ / "bad.json") << "{ not json";
    auto result = call("load", {{"path", "bad.json"}});
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().message.find("failed to parse store"), std::string::npos);
    // The corrupt file keeps its bytes; the failed load does not overwrite it.
    EXPECT_EQ(read(dir_ / "bad.json"), "{ not json");
}

// Each case pins the exact error text: an unknown resource id, a missing rid, a path that is not a
// string, and an autoSave that is neither boolean nor number.
TEST_F(StorePluginTest, BadArgumentsAndUnknownResourcesAnswerErrors) {
    const struct {
        const char* command;
        Json args;
        const char* error;
    } cases[] = {
        {"get", {{"rid", 99}, {"key", "k"}}, "the resource id 99 is invalid"},
        {"get", {{"key", "k"}}, "invalid args for command plugin:store|get: rid must be a resource id"},
        {"load", {{"path", 3}}, "invalid args for command plugin:store|load: path must be a string"},
        {"load", {{"path", "x"}, {"options", {{"autoSave", "yes"}}}},
         "invalid args for command plugin:store|load: autoSave must be a boolean or a number"},
    };
    for (const auto& c : cases) {
        auto result = call(c.command, c.args);
        // ASSERT stops the test before result.error() could be read from a successful result.
        ASSERT_FALSE(result.ok()) << c.command;
        EXPECT_EQ(result.error().message, c.error);
    }
}

}  // namespace
}  // namespace zelm::store
