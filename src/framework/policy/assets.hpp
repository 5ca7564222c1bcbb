#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelm::policy {

// One file of the web build as the asset packer emits it: its key (the path
// in the build with a leading '/') and its bytes as one Brotli stream.
struct PackedAsset {
    std::string_view key;
    std::string_view brotli;
    std::size_t plain_size = 0;
};

// The inline-script hashes of one page.
struct PageHashes {
    std::string_view key;
    std::span<const std::string_view> script_hashes;
};

// A packed web build: files sorted by key, the hashes ("'sha256-<base64>'")
// of every script file, and per page the hashes of its inline scripts.
struct PackedAssets {
    std::span<const PackedAsset> files;
    std::span<const std::string_view> script_hashes;
    std::span<const PageHashes> page_hashes;
};

// What the framework asks of the packed web UI: a reference to the constant
// table, and each file's plain bytes once decompressed, shared by every later
// request (the main modules take tens of milliseconds to decompress, and
// every window loads them). Copies share those bytes; safe from any thread.
class AssetProvider {
public:
    AssetProvider();  // an empty table
    explicit AssetProvider(const PackedAssets& assets);

    // The file's plain bytes; null when the key is absent or its stream does
    // not decode.
    std::shared_ptr<const std::string> get(std::string_view key) const;
    // The packed entry, for a caller that serves Brotli as it is.
    const PackedAsset* find(std::string_view key) const;
    std::span<const PackedAsset> iterate() const { return assets_->files; }
    // The script files' hashes followed by the page's own.
    std::vector<std::string_view> hashes_for(std::string_view key) const;

private:
    struct Decoded;
    const PackedAssets* assets_;
    std::shared_ptr<Decoded> decoded_;
};

// Decodes one whole Brotli stream; nullopt when it is malformed or truncated.
std::optional<std::string> brotli_decode(std::string_view packed, std::size_t size_hint = 0);

// Request path -> table key: one trailing '/' removed, percent-decoded
// (invalid UTF-8 becoming U+FFFD), one leading '/' removed, "index.html" when
// nothing is left, then '/' + the non-empty segments. "." and ".." are kept
// as they are: the key is only ever looked up, never resolved on a disk.
std::string asset_key_for_path(std::string_view path);

// The keys tried for a request, in order: the key, key + ".html",
// key + "/index.html", and "/index.html".
std::vector<std::string> asset_candidates(std::string_view path);

struct AssetResponse {
    std::string key;  // the key of the file that answered
    std::shared_ptr<const std::string> body;  // never null
    std::string mime_type;
    std::string content_security_policy;  // empty for anything but a page
};

// Answers one request of the app origin: the first candidate that exists and
// decodes, with its content type and, for ".html" keys when `policy` is not
// empty, the served policy. Nullopt only when no candidate exists at all (a
// table without "/index.html"). Query and fragment of `path` are ignored.
std::optional<AssetResponse> serve_asset(const AssetProvider& assets, std::string_view path, std::string_view policy);

}  // namespace zelm::policy
