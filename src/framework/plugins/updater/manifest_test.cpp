#include "manifest.hpp"

#include <gtest/gtest.h>

namespace zelm::updater {
namespace {

const Version kCurrent = *Version::parse("0.0.1");

TEST(Manifest, OffersOnlyAStrictlyNewerVersion) {
    Json single = {{"version", "0.0.2"}, {"url", "https://dl/p.zip"}, {"signature", "sig"}, {"notes", "n"}, {"pub_date", "2026-01-01T00:00:00Z"}};
    auto offered = read_manifest(single, kCurrent, "linux-x86_64");
    ASSERT_TRUE(offered.ok() && *offered);
    EXPECT_EQ((*offered)->url, "https://dl/p.zip");
    EXPECT_EQ((*offered)->notes, "n");

    for (const char* version : {"0.0.1", "0.0.0", "0.0.1-rc.1"}) {
        Json manifest = single;
        manifest["version"] = version;
        auto none = read_manifest(manifest, kCurrent, "linux-x86_64");
        ASSERT_TRUE(none.ok()) << version;
        EXPECT_FALSE(*none) << version;
    }
}

TEST(Manifest, PicksThisPlatformsPackage) {
    Json manifest = {{"version", "1.0.0"},
                     {"platforms",
                      {{"windows-x86_64", {{"url", "https://dl/w.zip"}, {"signature", "w"}}},
                       {"linux-x86_64", {{"url", "https://dl/l.zip"}, {"signature", "l"}}}}}};
    auto offered = read_manifest(manifest, kCurrent, "linux-x86_64");
    ASSERT_TRUE(offered.ok() && *offered);
    EXPECT_EQ((*offered)->url, "https://dl/l.zip");
    EXPECT_EQ((*offered)->signature, "l");
    EXPECT_FALSE(read_manifest(manifest, kCurrent, "linux-aarch64").ok());
}

TEST(Manifest, MalformedManifestsFail) {
    const Json bad[] = {
        Json::array(),
        {{"url", "u"}, {"signature", "s"}},
        {{"version", "two"}, {"url", "u"}, {"signature", "s"}},
        {{"version", "1.0.0"}, {"signature", "s"}},
        {{"version", "1.0.0"}, {"url", "u"}},
        {{"version", "1.0.0"}, {"url", 5}, {"signature", "s"}},
        {{"version", "1.0.0"}, {"platforms", "x"}},
    };
    for (const auto& manifest : bad) EXPECT_FALSE(read_manifest(manifest, kCurrent, "linux-x86_64").ok()) << manifest.dump();
}

TEST(Manifest, FillsTheEndpointTemplate) {
    EXPECT_EQ(fill_endpoint("https://dl/desktop/manifest.json?target={{target}}&arch={{arch}}&current_version={{current_version}}",
                            "linux", "x86_64", "0.0.1"),
              "https://dl/desktop/manifest.json?target=linux&arch=x86_64&current_version=0.0.1");
}

}  // namespace
}  // namespace zelm::updater
