/*
 * Table-driven check of mime_type_for. Each case pairs a key and its leading bytes with the
 * expected content type, and the loop compares them one by one, tagging any failure with the key.
 * The cases cover the extension lookup, detection from bytes winning over the name, the ".svg"
 * name winning over the bytes, and the "application/octet-stream" fallback.
 */
#include "framework/policy/mime.hpp"

#include <gtest/gtest.h>

namespace zelm::policy {
namespace {

using namespace std::string_view_literals;

TEST(MimeType, SignatureThenExtension) {
    struct Case {
        std::string_view key;
        std::string_view bytes;
        std::string_view mime;
    };
    // Cases with empty bytes test the extension lookup alone. The last two check that a key
    // without an extension, or with a '.' only in a directory name, gets the fallback type.
    const Case cases[] = {
        {"/index.html", "<!doctype html>", "text/html"},
        {"/assets/index-DDYOqOTV.js", "import x from './a.js'", "text/javascript"},
        {"/a.mjs", "", "text/javascript"},
        {"/assets/index.css", ":root{}", "text/css"},
        {"/a.less", "", "text/css"},
        {"/a.sass", "", "text/css"},
        {"/a.styl", "", "text/css"},
        {"/favicon.ico", "\x00\x00\x01\x00\x04\x00"sv, "image/vnd.microsoft.icon"},
        {"/favicon.png", "\x89PNG\r\n\x1a\n...."sv, "image/png"},
        // A PNG by its bytes whatever its name; SVG by its name whatever its bytes.
        {"/image.bin", "\x89PNG\r\n\x1a\n...."sv, "image/png"},
        {"/favicon.svg", "\x89PNG\r\n\x1a\n"sv, "image/svg+xml"},
        {"/favicon.svg", "<svg/>", "image/svg+xml"},
        {"/photo", "\xff\xd8\xff\xe0"sv, "image/jpeg"},
        {"/font.woff2", "wOF2....", "font/woff2"},
        {"/a.webp", "RIFF\x10\x00\x00\x00WEBPVP8 "sv, "image/webp"},
        {"/data.json", "{}", "application/json"},
        {"/data.jsonld", "{}", "application/ld+json"},
        {"/a.csv", "a,b", "text/csv"},
        {"/a.txt", "text", "text/plain"},
        {"/a.rtf", "{\\rtf1", "application/rtf"},
        {"/a.mp4", "", "video/mp4"},
        {"/a.bin", "", "application/octet-stream"},
        {"/a.unknown", "", "application/octet-stream"},
        {"/no-extension", "plain", "application/octet-stream"},
        {"/dir.d/file", "plain", "application/octet-stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(mime_type_for(c.key, c.bytes), c.mime);
    }
}

}  // namespace
}  // namespace zelm::policy
