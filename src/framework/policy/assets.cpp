/*
 * Serves the packed web UI. `serve_asset` turns a request path into candidate keys through
 * `asset_key_for_path`, and asks `AssetProvider::get` for each in order. `get` binary-searches the
 * sorted table and returns cached bytes, or decodes the Brotli stream once and caches the result
 * in a mutex-guarded map. Copies of the provider share that map. A page's response is rebuilt
 * through `serve_page` with the script hashes from `hashes_for`; other files are returned as the
 * shared cached bytes.
 */
#include "framework/policy/assets.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <mutex>

#include <brotli/decode.h>

#include "framework/policy/csp.hpp"
#include "framework/policy/mime.hpp"
#include "framework/policy/url.hpp"

namespace zelm::policy {
namespace {

// The size of each input slice fed to the decoder and of its output buffer.
constexpr std::size_t kWindow = 4096;
constexpr std::string_view kPage = "/index.html";

// Length of the valid UTF-8 sequence at `at`, or 0 when it is not one
// (overlong forms, surrogates and code points beyond U+10FFFF are invalid).
std::size_t utf8_sequence(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(at);
    if (c < 0x80) return 1;
    std::size_t len;
    std::uint32_t cp;
    // 0xC0 and 0xC1 are left out because a two-byte form from them is always overlong. Leads above
    // 0xF4 would exceed U+10FFFF.
    if (c >= 0xc2 && c <= 0xdf) len = 2, cp = c & 0x1f;
    else if (c >= 0xe0 && c <= 0xef) len = 3, cp = c & 0x0f;
    else if (c >= 0xf0 && c <= 0xf4) len = 4, cp = c & 0x07;
    else return 0;
    // A sequence cut off by the end of the string is invalid rather than read past the end.
    if (at + len > s.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (byte(at + i) & 0x3f);
    }
    // For example, E0 80 80 decodes to 0 (overlong), ED A0 80 to 0xD800 (a surrogate), and F4 90
    // 80 80 to 0x110000 (too large); all three return 0.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff))) {
        return 0;
    }
    return len;
}

// Invalid sequences become U+FFFD, one per maximal invalid byte.
std::string utf8_lossy(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = utf8_sequence(s, i);
        if (len == 0) {
            out += "\xef\xbf\xbd";
            // Only one byte is skipped. Truncated "E2 82" therefore gives two U+FFFD, because 0x82
            // alone is also invalid.
            ++i;
        } else {
            out.append(s.substr(i, len));
            i += len;
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> brotli_decode(std::string_view packed, std::size_t size_hint) {
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!state) return std::nullopt;
    std::string out;
    // The hint is the recorded plain size, so usually one allocation holds the whole output.
    out.reserve(std::max(size_hint, packed.size()));
    std::array<std::uint8_t, kWindow> buffer;
    std::size_t offset = 0;
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT;
    while (true) {
        // This cannot underflow, because the loop exits once `offset` reaches the input size.
        std::size_t chunk = std::min(kWindow, packed.size() - offset);
        std::size_t available_in = chunk;
        const auto* next_in = reinterpret_cast<const std::uint8_t*>(packed.data()) + offset;
        // The inner loop drains output in 4096-byte pieces until the decoder stops asking for more
        // room for this slice.
        do {
            std::size_t available_out = buffer.size();
            std::uint8_t* next_out = buffer.data();
            result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
        } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
        // `available_in` is what the decoder left unread of the slice, so only consumed bytes
        // advance the offset.
        offset += chunk - available_in;
        // The loop stops on success, on error, or when all input is consumed even if the stream is
        // unfinished.
        if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT || offset >= packed.size()) break;
    }
    BrotliDecoderDestroyInstance(state);
    // A stream that ends early or carries bytes after its end is not a file.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || offset != packed.size()) return std::nullopt;
    return out;
}

struct AssetProvider::Decoded {
    std::mutex mutex;
    // Keyed by the table's own key views, which stay valid as long as the table does.
    std::map<std::string_view, std::shared_ptr<const std::string>> files;  // keys point into the table
};

AssetProvider::AssetProvider() : decoded_(std::make_shared<Decoded>()) {
    // A static empty table keeps `assets_` non-null, so `find` and `iterate` work on an empty
    // span.
    static constexpr PackedAssets empty{};
    assets_ = &empty;
}

// Only the pointer is stored; the caller's table must outlive every copy of the provider.
AssetProvider::AssetProvider(const PackedAssets& assets) : assets_(&assets), decoded_(std::make_shared<Decoded>()) {}

const PackedAsset* AssetProvider::find(std::string_view key) const {
    auto files = assets_->files;
    // `lower_bound` depends on the files being sorted by key; in an unsorted table a present key
    // can be missed.
    auto it = std::lower_bound(files.begin(), files.end(), key, [](const PackedAsset& a, std::string_view k) { return a.key < k; });
    return (it != files.end() && it->key == key) ? &*it : nullptr;
}

std::shared_ptr<const std::string> AssetProvider::get(std::string_view key) const {
    const PackedAsset* asset = find(key);
    if (!asset) return nullptr;
    {
        std::lock_guard lock(decoded_->mutex);
        if (auto it = decoded_->files.find(asset->key); it != decoded_->files.end()) return it->second;
    }
    // Decoded outside the lock; two first requests at once both decode, and
    // the first to finish is kept.
    auto plain = brotli_decode(asset->brotli, asset->plain_size);
    if (!plain) return nullptr;
    auto shared = std::make_shared<const std::string>(std::move(*plain));
    std::lock_guard lock(decoded_->mutex);
    // `try_emplace` keeps an entry stored first by another thread and returns that one, so every
    // caller shares the same bytes.
    return decoded_->files.try_emplace(asset->key, std::move(shared)).first->second;
}

// The hashes of all script files come first, then those of every page entry whose key matches.
std::vector<std::string_view> AssetProvider::hashes_for(std::string_view key) const {
    std::vector<std::string_view> hashes(assets_->script_hashes.begin(), assets_->script_hashes.end());
    for (const auto& page : assets_->page_hashes) {
        if (page.key == key) hashes.insert(hashes.end(), page.script_hashes.begin(), page.script_hashes.end());
    }
    return hashes;
}

// Trace "/chat//agent-1/": the trailing '/' goes, then the leading one, which leaves
// "chat//agent-1". The segments are "chat", "" and "agent-1", which gives "/chat/agent-1".
// Decoding before splitting makes an encoded "%2F" a separator too.
std::string asset_key_for_path(std::string_view path) {
    if (!path.empty() && path.back() == '/') path.remove_suffix(1);
    std::string decoded = utf8_lossy(percent_decode(path));
    std::string_view rest = decoded;
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    if (rest.empty()) rest = "index.html";
    std::string key;
    key.reserve(rest.size() + 1);
    std::size_t start = 0;
    // `<=` lets the text after the last '/' be read as a final segment.
    while (start <= rest.size()) {
        std::size_t end = rest.find('/', start);
        std::string_view segment = rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!segment.empty()) {
            key += '/';
            key += segment;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The key is empty when every segment is empty, as for "///", and then the page is served.
    return key.empty() ? std::string(kPage) : key;
}

std::vector<std::string> asset_candidates(std::string_view path) {
    std::string key = asset_key_for_path(path);
    return {key, key + ".html", key + "/index.html", std::string(kPage)};
}

std::optional<AssetResponse> serve_asset(const AssetProvider& assets, std::string_view path, std::string_view policy) {
    // Query and fragment are cut before percent-decoding, so an encoded "%3F" stays part of the
    // path.
    if (auto end = path.find_first_of("?#"); end != std::string_view::npos) path = path.substr(0, end);
    for (auto& key : asset_candidates(path)) {
        auto body = assets.get(key);
        // `get` is null both for an absent key and for a stream that does not decode, so a broken
        // file falls through to the next candidate.
        if (!body) continue;
        AssetResponse response;
        response.mime_type = std::string(mime_type_for(key, *body));
        // A page's body is a new string with the served policy applied; the cached plain bytes
        // stay unchanged.
        if (key.ends_with(".html") && !policy.empty()) {
            auto hashes = assets.hashes_for(key);
            ServedPage page = serve_page(policy, hashes, *body);
            response.body = std::make_shared<const std::string>(std::move(page.body));
            response.content_security_policy = std::move(page.content_security_policy);
        } else {
            response.body = std::move(body);
        }
        response.key = std::move(key);
        return response;
    }
    return std::nullopt;
}

}  // namespace zelm::policy
