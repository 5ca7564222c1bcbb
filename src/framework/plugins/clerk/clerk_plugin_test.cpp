/*
 * Tests the clerk plugin on a headless app whose store plugin is rooted in a temporary directory.
 * It checks that the header survives across two app instances and that a corrupt store file is
 * moved aside with owner-only permissions and then replaced. It also checks that setup fails
 * without the store plugin.
 */
#include "clerk_plugin.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "framework/headless/testing/headless_app.hpp"
#include "framework/plugins/store/store_plugin.hpp"

namespace zelm::clerk {
namespace {

Result<testing::HeadlessApp> host_in(const std::filesystem::path& data_dir) {
    Builder builder;
    auto store = std::make_unique<store::StorePlugin>();
    // The store file for kStoreName lands directly in data_dir, which the tests read and damage.
    store->set_base_dir(data_dir);
    builder.plugin(std::move(store));
    builder.plugin(make_clerk_plugin({"pk_test_key", true}));
    auto built = testing::build_headless(builder);
    // The app is started only when the build succeeded; a failed build is returned for the
    // caller's ASSERT.
    if (built) built->app->start({});
    return built;
}

TEST(Clerk, TheHeaderIsKeptInTheStoreAcrossRuns) {
    testing::TempHome dir;
    {
        auto host = host_in(dir.path());
        ASSERT_TRUE(host.ok());
        const auto first = host->call("main", "plugin:clerk|initialize", {{"publishableKey", "pk_test_key"}});
        EXPECT_EQ(first["value"], Json({{"publishableKey", "pk_test_key"}, {"authorizationHeader", nullptr}}));
        ASSERT_EQ(host->call("main", "plugin:clerk|set_client_authorization_header", {{"header", "Bearer abc"}})["ok"],
                  true);
        EXPECT_EQ(host->call("main", "plugin:clerk|get_client_authorization_header")["value"], "Bearer abc");
    }
    std::ifstream file(dir.path() / kStoreName);
    std::stringstream text;
    text << file.rdbuf();
    // The saved file holds exactly the header key and nothing else.
    EXPECT_EQ(Json::parse(text.str()), Json({{"authorizationHeader", "Bearer abc"}}));

    auto again = host_in(dir.path());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->call("main", "plugin:clerk|initialize", {{"publishableKey", "pk_test_key"}})["value"]["authorizationHeader"],
              "Bearer abc");
    ASSERT_EQ(again->call("main", "plugin:clerk|set_client_authorization_header", {{"header", nullptr}})["ok"], true);
    EXPECT_EQ(again->call("main", "plugin:clerk|get_client_authorization_header")["value"], nullptr);
    // A number is neither a string nor null, so the call must fail.
    EXPECT_EQ(again->call("main", "plugin:clerk|set_client_authorization_header", {{"header", 5}})["ok"], false);
}

TEST(Clerk, ACorruptStoreIsKeptAsideAndTheSessionStartsEmpty) {
    namespace fs = std::filesystem;
    testing::TempHome dir;
    // Truncated JSON stands in for a damaged file. Its 0644 mode lets the test check that the
    // set-aside copy ends up owner-only.
    std::ofstream(dir.path() / kStoreName) << "{\"authorizationHeader\": \"Bearer ab";
    fs::permissions(dir.path() / kStoreName, fs::perms(0644));

    auto host = host_in(dir.path());
    ASSERT_TRUE(host.ok());
    const auto first = host->call("main", "plugin:clerk|initialize", {{"publishableKey", "pk_test_key"}});
    EXPECT_EQ(first["value"]["authorizationHeader"], nullptr) << first.dump();
    // Loading moved the damaged file away instead of leaving it under the store name.
    EXPECT_FALSE(fs::exists(dir.path() / kStoreName));

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename().string().starts_with(std::string(kStoreName) + ".corrupt-")) aside.push_back(entry);
    }
    ASSERT_EQ(aside.size(), 1u);
    // Only read and write for the owner may remain on the set-aside copy.
    EXPECT_EQ(fs::status(aside[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream kept(aside[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{\"authorizationHeader\": \"Bearer ab");

    ASSERT_EQ(host->call("main", "plugin:clerk|set_client_authorization_header", {{"header", "Bearer new"}})["ok"],
              true);
    // The first save after the reset writes a fresh store file under the original name.
    EXPECT_TRUE(fs::exists(dir.path() / kStoreName));
}

TEST(Clerk, SetupNeedsTheStorePlugin) {
    Builder builder;
    builder.plugin(make_clerk_plugin({"pk_test_key", true}));
    // The build fails because clerk's setup cannot find the store plugin.
    EXPECT_FALSE(testing::build_headless(builder).ok());
}

}  // namespace
}  // namespace zelm::clerk
