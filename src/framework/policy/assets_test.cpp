/*
 * Tests serving from a packed asset table. asset_key_for_path turns a request path into a table
 * key. serve_asset answers each request with a file of the table, or with /index.html when no
 * usable file matches, and gives pages a Content-Security-Policy made from the configured policy
 * plus the table's script hashes. AssetProvider wraps a PackedAssets table: it finds entries,
 * decodes their brotli streams into shared bodies and treats streams that fail to decode as
 * absent. Every test here except two builds its provider from the table returned by
 * fixture_assets.
 */
#include "framework/policy/assets.hpp"

#include <array>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/policy/csp.hpp"

namespace zelm::policy {
namespace testing {
// The shared packed table the tests serve from; the expectations below need it to hold
// /index.html, three favicons, and script and style bundles under /assets.
const PackedAssets& fixture_assets();
}
namespace {

using testing::fixture_assets;

// A key is the percent-decoded path with empty segments collapsed and a trailing slash dropped,
// and an empty or root path becomes /index.html. Dot segments, even encoded ones, stay in the key
// and are not resolved, so traversal paths yield keys that are simply looked up as written.
// Malformed escapes such as %zz or %4 are kept as written, and %00 becomes a real NUL byte. Bytes
// that do not form valid UTF-8 become one replacement group each, so the three escapes of
// %e0%80%af give three groups.
TEST(AssetKey, DecodesAndKeepsDotSegments) {
    struct Case {
        std::string_view path;
        std::string_view key;
    };
    const Case cases[] = {
        {"", "/index.html"},
        {"/", "/index.html"},
        {"//", "/index.html"},
        {"/index", "/index"},
        {"/assets/", "/assets"},
        {"/chat/agent_1", "/chat/agent_1"},
        {"/a//b", "/a/b"},
        {"/assets/index-m%61in.js", "/assets/index-main.js"},
        {"/assets%2Findex-main.js", "/assets/index-main.js"},
        {"/../etc/passwd", "/../etc/passwd"},
        {"/%2e%2e/%2E%2E/etc/passwd", "/../../etc/passwd"},
        {"/./a", "/./a"},
        {"/a%00b", std::string_view("/a\0b", 4)},
        {"/%ff", "/\xef\xbf\xbd"},
        {"/%c3%bc", "/\xc3\xbc"},
        {"/%e0%80%af", "/\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"/%zz", "/%zz"},
        {"/%4", "/%4"},
    };
    for (const auto& c : cases) {
        // Tags any failure inside the loop with its path, so the failing row of the table can be
        // found.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(asset_key_for_path(c.path), c.key);
    }
}

// One expected answer: the request path, the table key that should answer it and that file's MIME
// type.
struct Served {
    std::string_view path;
    std::string_view key;
    std::string_view mime;
};

// Every request finds a file of the table: the one it names, or the page.
TEST(ServeAsset, PathsFallBackToThePage) {
    AssetProvider assets(fixture_assets());
    std::string policy = app_csp();
    // A 100,001-byte path must still get the page; the trace below prints only its first 60 bytes.
    const std::string long_path = "/" + std::string(100000, 'a');
    // A query or fragment is cut before lookup, and a trailing slash after a file name still finds
    // the file. Any key the table lacks falls back to /index.html: a directory, a dot segment, an
    // encoded NUL, or /index, whose key stays /index.
    const Served cases[] = {
        {"/", "/index.html", "text/html"},
        {"", "/index.html", "text/html"},
        {"/index", "/index.html", "text/html"},
        {"/index.html", "/index.html", "text/html"},
        {"/assets/", "/index.html", "text/html"},
        {"/chat/agent_1A2b", "/index.html", "text/html"},
        {"/chat/", "/index.html", "text/html"},
        {"/favicon.svg", "/favicon.svg", "image/svg+xml"},
        {"/favicon.svg/", "/favicon.svg", "image/svg+xml"},
        {"//favicon.svg", "/favicon.svg", "image/svg+xml"},
        {"/favicon.svg?v=2#x", "/favicon.svg", "image/svg+xml"},
        {"/favicon.png", "/favicon.png", "image/png"},
        {"/favicon.ico", "/favicon.ico", "image/vnd.microsoft.icon"},
        {"/assets/index-main.js", "/assets/index-main.js", "text/javascript"},
        {"/assets/index-%6Dain.js", "/assets/index-main.js", "text/javascript"},
        {"/assets%2findex-main.js", "/assets/index-main.js", "text/javascript"},
        {"/assets/index-style.css", "/assets/index-style.css", "text/css"},
        {"/assets/../favicon.svg", "/index.html", "text/html"},
        {"/../../../../etc/passwd", "/index.html", "text/html"},
        {"/%2e%2e/%2e%2e/etc/passwd", "/index.html", "text/html"},
        {"/..%2f..%2fetc%2fpasswd", "/index.html", "text/html"},
        {"/favicon.svg%00.png", "/index.html", "text/html"},
        {"/%ff%fe", "/index.html", "text/html"},
        {long_path, "/index.html", "text/html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 60));
        auto response = serve_asset(assets, c.path, policy);
        ASSERT_TRUE(response.has_value());
        EXPECT_EQ(response->key, c.key);
        EXPECT_EQ(response->mime_type, c.mime);
        // The body is the fully decoded file: its length equals the recorded plain size of the
        // answering key, for the page as well as other files.
        EXPECT_EQ(response->body->size(), assets.find(c.key)->plain_size);
        // Only pages carry the policy.
        EXPECT_EQ(response->content_security_policy.empty(), c.mime != "text/html");
    }
}

// The header is the configured policy with the table's hashes for /index.html appended to
// script-src, while other directives pass through unchanged. The zelm-theme check shows the page's
// own content is served.
TEST(ServeAsset, PageCarriesTheScriptHashesOfTheTable) {
    AssetProvider assets(fixture_assets());
    auto response = serve_asset(assets, "/chat/agent-1", app_csp());
    ASSERT_TRUE(response.has_value());
    EXPECT_NE(response->body->find("zelm-theme"), std::string::npos);

    Csp header = parse_csp(response->content_security_policy);
    Csp configured = parse_csp(app_csp());
    // Eight directives as in app_csp; appending hashes creates no new directive, since script-src
    // already exists.
    ASSERT_EQ(header.size(), 8u);
    auto hashes = assets.hashes_for("/index.html");
    // Two script files of the fixture and its one inline script.
    ASSERT_EQ(hashes.size(), 3u);
    // Index 2 is script-src in app_csp's order. Configured sources come first and hashes after,
    // with no second 'self', because one is already present.
    std::vector<std::string> expected = configured[2].sources;
    expected.insert(expected.end(), hashes.begin(), hashes.end());
    EXPECT_EQ(header[2].name, "script-src");
    EXPECT_EQ(header[2].sources, expected);
    EXPECT_EQ(header[3].sources, configured[3].sources);

    // Without a configured policy a page gets no header.
    EXPECT_TRUE(serve_asset(assets, "/", "")->content_security_policy.empty());
}

// A page with no hashes of its own gets the table's global script_hashes. get on a missing key
// tests false.
TEST(AssetProvider, HashesForAPageWithoutInlineScriptsAreTheGlobalOnes) {
    AssetProvider assets(fixture_assets());
    EXPECT_EQ(assets.hashes_for("/other.html").size(), fixture_assets().script_hashes.size());
    EXPECT_FALSE(assets.get("/missing"));
    EXPECT_EQ(assets.iterate().size(), 7u);
}

// Three broken streams are made from the page's real one: text that is not brotli, the first half
// of the stream, and the whole stream followed by extra bytes. All three count as absent, so a
// stream must decode completely and end exactly where its data ends.
TEST(AssetProvider, UndecodableStreamCountsAsAbsent) {
    const PackedAsset* page = AssetProvider(fixture_assets()).find("/index.html");
    ASSERT_NE(page, nullptr);
    std::string truncated(page->brotli.substr(0, page->brotli.size() / 2));
    std::string trailing = std::string(page->brotli) + "garbage";
    const std::array<PackedAsset, 4> files{{
        {"/chat.html", "not brotli at all", 10},
        {"/index.html", page->brotli, page->plain_size},
        {"/trailing.js", trailing, page->plain_size},
        {"/truncated.js", truncated, page->plain_size},
    }};
    PackedAssets table{files, {}, {}};
    AssetProvider assets(table);
    EXPECT_FALSE(assets.get("/chat.html"));
    EXPECT_FALSE(assets.get("/truncated.js"));
    EXPECT_FALSE(assets.get("/trailing.js"));
    // "/chat" would be answered by "/chat.html"; that does not decode, so the page answers.
    for (std::string_view path : {"/chat", "/truncated.js", "/trailing.js"}) {
        // An empty policy is passed because only the answering key matters here.
        auto response = serve_asset(assets, path, "");
        ASSERT_TRUE(response.has_value()) << path;
        EXPECT_EQ(response->key, "/index.html") << path;
    }
}

// Eight threads, alternating between the provider and its copy, request the same file. Every body
// pointer must be the same, so the file is decoded once and the result is shared across copies,
// even when first requests arrive at once.
TEST(AssetProvider, AFileIsDecodedOnceAndSharedByEveryRequestAndCopy) {
    AssetProvider assets(fixture_assets());
    const AssetProvider copy = assets;
    std::vector<std::shared_ptr<const std::string>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // i is captured by value, so each thread writes only its own slot; seen was sized up front
        // so no slot moves while threads run.
        threads.emplace_back([&, i] { seen[i] = serve_asset(i % 2 ? copy : assets, "/favicon.ico", "")->body; });
    }
    for (auto& t : threads) t.join();
    for (const auto& body : seen) EXPECT_EQ(body, seen[0]);
    EXPECT_EQ(seen[0]->size(), assets.find("/favicon.ico")->plain_size);
    // A page carries its own policy additions, so each request gets its own.
    EXPECT_NE(serve_asset(assets, "/", "script-src 'self'")->body, serve_asset(assets, "/", "script-src 'self'")->body);
}

// With no /index.html to fall back on, even the root request gets no response at all.
TEST(AssetProvider, TableWithoutThePageAnswersNothing) {
    PackedAssets empty{};
    EXPECT_FALSE(serve_asset(AssetProvider(empty), "/", "").has_value());
}

TEST(BrotliDecode, LargeOutputCrossesManyWindows) {
    // The packed icon decodes to more than one 4,096-byte window.
    const PackedAsset* ico = AssetProvider(fixture_assets()).find("/favicon.ico");
    // brotli_decode works directly on a packed stream and returns an optional; here it must
    // reproduce the recorded plain size.
    auto plain = brotli_decode(ico->brotli);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->size(), ico->plain_size);
    EXPECT_GT(plain->size(), 4096u);
}

}  // namespace
}  // namespace zelm::policy
