/*
 * Chooses a response MIME type from a file's key and its content. A .svg key decides at once.
 * Otherwise the leading bytes are checked against known binary signatures, and only when none
 * matches does the extension decide. That is the text after the last dot, if no slash follows it.
 * Anything unrecognised is application/octet-stream.
 */
#include "framework/policy/mime.hpp"

#include <array>

namespace zelm::policy {
namespace {

// Matches when magic appears at offset in the content; content too short for it does not match.
struct Signature {
    std::size_t offset;
    std::string_view magic;
    std::string_view mime;
};

using namespace std::string_view_literals;

// Binary formats a web build may ship. Text formats are left to the
// extension: their leading bytes say too little.
constexpr std::array<Signature, 13> kSignatures{{
    {0, "\x89PNG\r\n\x1a\n"sv, "image/png"},
    {0, "\xff\xd8\xff"sv, "image/jpeg"},
    {0, "GIF87a"sv, "image/gif"},
    {0, "GIF89a"sv, "image/gif"},
    {4, "ftypavif"sv, "image/avif"},
    {0, "BM"sv, "image/bmp"},
    {0, "wOFF"sv, "font/woff"},
    {0, "wOF2"sv, "font/woff2"},
    {0, "\x00\x01\x00\x00\x00"sv, "font/ttf"},
    {0, "OTTO"sv, "font/otf"},
    {0, "%PDF-"sv, "application/pdf"},
    {0, "\x00" "asm"sv, "application/wasm"},
    {0, "PK\x03\x04"sv, "application/zip"},
}};

struct Extension {
    std::string_view ext;
    std::string_view mime;
};

// Compared case-sensitively, so an upper-case extension falls through to application/octet-stream.
constexpr std::array<Extension, 16> kExtensions{{
    {"html", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"ico", "image/vnd.microsoft.icon"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"csv", "text/csv"},
    {"txt", "text/plain"},
    {"rtf", "application/rtf"},
    {"mp4", "video/mp4"},
    {"svg", "image/svg+xml"},
    {"bin", "application/octet-stream"},
}};

}  // namespace

std::string_view mime_type_for(std::string_view key, std::string_view bytes) {
    // SVG is text with no fixed leading bytes, so the key decides before any content is checked.
    if (key.ends_with(".svg")) return "image/svg+xml";
    // WebP needs two checks with a four-byte gap between them, so it cannot be one table entry.
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP") return "image/webp";
    // The first matching entry in table order wins.
    for (const auto& s : kSignatures) {
        if (bytes.size() >= s.offset + s.magic.size() && bytes.substr(s.offset, s.magic.size()) == s.magic) {
            return s.mime;
        }
    }
    std::size_t dot = key.rfind('.');
    // A dot followed by a slash, as in /v1.2/file, belongs to a directory, so such keys have no
    // extension.
    if (dot != std::string_view::npos && key.find('/', dot) == std::string_view::npos) {
        std::string_view ext = key.substr(dot + 1);
        for (const auto& e : kExtensions) {
            if (e.ext == ext) return e.mime;
        }
    }
    return "application/octet-stream";
}

}  // namespace zelm::policy
