/*
 * Tests the manifest reader and its text helpers against a running version of 0.0.1 and the
 * platform "linux-x86_64". They cover which versions are offered and how a per-platform package is
 * chosen. They also cover the manifests that are refused, the versions found in a signed comment's
 * text, and endpoint template filling.
 */
#include "manifest.hpp"

#include <gtest/gtest.h>

namespace zelm::updater {
namespace {

// Every manifest test compares against this running version, so only versions above 0.0.1 are
// offered.
const Version kCurrent = *Version::parse("0.0.1");

TEST(Manifest, OffersOnlyAStrictlyNewerVersion) {
    Json single = {{"version", "0.0.2"}, {"url", "https://dl/p.zip"}, {"signature", "sig"}, {"notes", "n"}, {"pub_date", "2026-01-01T00:00:00Z"}};
    auto offered = read_manifest(single, kCurrent, "linux-x86_64");
    ASSERT_TRUE(offered.ok() && *offered);
    EXPECT_EQ((*offered)->url, "https://dl/p.zip");
    EXPECT_EQ((*offered)->notes, "n");

    // Equal and older versions answer ok with an empty optional, not an error.
    for (const char* version : {"0.0.1", "0.0.0"}) {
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
    // A manifest with platforms but no entry for the requested platform is an error.
    EXPECT_FALSE(read_manifest(manifest, kCurrent, "linux-aarch64").ok());
}

TEST(Manifest, MalformedManifestsFail) {
    // Each entry fails for one reason. The reasons are: not an object; a missing, mistyped or
    // non-https field; a platforms value that is not an object; or a version with a suffix, a
    // prefix, or other than three numbers.
    const Json bad[] = {
        Json::array(),
        {{"url", "u"}, {"signature", "s"}},
        {{"version", "two"}, {"url", "u"}, {"signature", "s"}},
        {{"version", "1.0.0"}, {"signature", "s"}},
        {{"version", "1.0.0"}, {"url", "u"}},
        {{"version", "1.0.0"}, {"url", 5}, {"signature", "s"}},
        {{"version", "1.0.0"}, {"platforms", "x"}},
        // Only https packages and plain numeric versions are offered.
        {{"version", "1.0.0"}, {"url", "http://dl/p.zip"}, {"signature", "s"}},
        {{"version", "1.0.0"}, {"url", "file:///tmp/p.zip"}, {"signature", "s"}},
        {{"version", "1.0.0"}, {"platforms", {{"linux-x86_64", {{"url", "ftp://dl/l.zip"}, {"signature", "l"}}}}}},
        {{"version", "1.0.0-rc.1"}, {"url", "https://dl/p.zip"}, {"signature", "s"}},
        {{"version", "1.0.0+build.5"}, {"url", "https://dl/p.zip"}, {"signature", "s"}},
        {{"version", "v1.0.0"}, {"url", "https://dl/p.zip"}, {"signature", "s"}},
        {{"version", "1.0"}, {"url", "https://dl/p.zip"}, {"signature", "s"}},
        {{"version", "1.0.0.0"}, {"url", "https://dl/p.zip"}, {"signature", "s"}},
    };
    for (const auto& manifest : bad) EXPECT_FALSE(read_manifest(manifest, kCurrent, "linux-x86_64").ok()) << manifest.dump();
}

// The expected lists follow versions_named_in: a trailing dot is dropped, runs of two or four
// numbers are skipped whole, a leading zero voids its run, and text without digits gives nothing.
TEST(Manifest, FindsTheVersionsATrustedCommentNames) {
    struct Case {
        const char* comment;
        std::vector<std::string> versions;
    };
    const Case cases[] = {
        {"zelm-desktop 0.0.2", {"0.0.2"}},
        {"timestamp:1767225600\tfile:zelm-desktop_1.12.0_amd64.zip", {"1.12.0"}},
        {"version 2.0.1.", {"2.0.1"}},
        {"timestamp:1767225600\tfile:package.zip", {}},
        {"build 1.2 of 3.4.5.6", {}},
        {"built 2025.01.02", {}},
        {"0.10.0 and 1.0.00", {"0.10.0"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(versions_named_in(c.comment), c.versions) << c.comment;
}

TEST(Manifest, FillsTheEndpointTemplate) {
    // Each placeholder is replaced where it stands; the rest of the URL is left as written.
    EXPECT_EQ(fill_endpoint("https://dl/desktop/manifest.json?target={{target}}&arch={{arch}}&current_version={{current_version}}",
                            "linux", "x86_64", "0.0.1"),
              "https://dl/desktop/manifest.json?target=linux&arch=x86_64&current_version=0.0.1");
}

}  // namespace
}  // namespace zelm::updater
