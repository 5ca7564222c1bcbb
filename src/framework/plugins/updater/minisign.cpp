/*
 * Verifies minisign signatures with libsodium's Ed25519 functions. The key and the signature are
 * first brought to their file text, accepted as written or as base64 of it, and recognised by the
 * "untrusted comment:" marker. The key may also be given as its bare base64 line. The second line
 * of each file holds a base64 payload of an algorithm tag, a key id, and the key or signature
 * bytes. verify_minisign matches key ids, verifies the data directly or through a BLAKE2b hash
 * chosen by the tag, then verifies the global signature over the signature bytes plus the trusted
 * comment, and answers that comment.
 */
#include "minisign.hpp"

#include <sodium.h>

#include <array>
#include <optional>
#include <string>

#include "framework/core/base64.hpp"

namespace zelm::updater {
namespace {

// Decoded payloads must have exactly these sizes; decode_exact refuses any other length before a
// field is read, which keeps the fixed offsets below in range.
constexpr std::size_t kKeyIdSize = 8;
constexpr std::size_t kPublicKeySize = 2 + kKeyIdSize + crypto_sign_PUBLICKEYBYTES;  // "Ed" + id + key
constexpr std::size_t kSignatureSize = 2 + kKeyIdSize + crypto_sign_BYTES;           // alg + id + sig
constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

// Splits on \n and drops one trailing \r from each line, so CRLF files read the same. A final
// newline yields an empty last line, and empty text yields one empty line.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        auto line = std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// The text of a minisign file, whether given plainly or as base64 of it.
std::optional<std::string> file_text(std::string_view given) {
    // Text holding the marker is used as is. Otherwise it must decode as base64 to text holding
    // the marker, or no file text is found.
    if (given.find(kUntrusted) != std::string_view::npos) return std::string(given);
    auto decoded = base64_decode(given);
    if (!decoded) return std::nullopt;
    std::string text(decoded->begin(), decoded->end());
    if (text.find(kUntrusted) == std::string::npos) return std::nullopt;
    return text;
}

std::optional<std::vector<std::uint8_t>> decode_exact(std::string_view text, std::size_t size) {
    auto bytes = base64_decode(text);
    if (!bytes || bytes->size() != size) return std::nullopt;
    return bytes;
}

Result<std::vector<std::uint8_t>> read_public_key(std::string_view given) {
    // Whitespace-only input is refused early with its own message.
    if (given.find_first_not_of(" \r\n\t") == std::string_view::npos) return make_error("the public key is empty");
    std::optional<std::vector<std::uint8_t>> key;
    // A key found as file text is read from its second line; anything else is taken as the bare
    // base64 line itself.
    if (auto text = file_text(given)) {
        auto lines = lines_of(*text);
        if (lines.size() >= 2) key = decode_exact(lines[1], kPublicKeySize);
    } else {
        key = decode_exact(given, kPublicKeySize);
    }
    // The index reads are in range because decode_exact guaranteed kPublicKeySize bytes.
    if (!key || (*key)[0] != 'E' || (*key)[1] != 'd') return make_error("the public key is not a minisign key");
    return *key;
}

}  // namespace

bool usable_public_key(std::string_view public_key) { return read_public_key(public_key).ok(); }

Result<std::string> verify_minisign(std::string_view public_key, std::string_view signature,
                                    const std::vector<std::uint8_t>& data) {
    // sodium_init may be called more than once; only a negative answer means failure.
    if (sodium_init() < 0) return make_error("the crypto library could not start");
    auto key = read_public_key(public_key);
    if (!key) return key.error();

    auto text = file_text(signature);
    if (!text) return make_error("the signature is not a minisign signature");
    auto lines = lines_of(*text);
    // Needed layout: untrusted comment, signature line, trusted comment, global signature line.
    if (lines.size() < 4 || !lines[2].starts_with(kTrusted)) return make_error("the signature is not a minisign signature");
    auto sig = decode_exact(lines[1], kSignatureSize);
    auto global = decode_exact(lines[3], crypto_sign_BYTES);
    if (!sig || !global) return make_error("the signature is not a minisign signature");

    // The raw key follows the two-byte tag and the eight-byte id.
    const std::uint8_t* pk = key->data() + 2 + kKeyIdSize;
    // Comparing key ids first gives a clearer error for a signature made with another key.
    if (!std::equal(sig->begin() + 2, sig->begin() + 2 + kKeyIdSize, key->begin() + 2)) {
        return make_error("the signature was made with another key");
    }
    const std::uint8_t* detached = sig->data() + 2 + kKeyIdSize;
    // An "ED" tag means the data was hashed before signing, and "Ed" means the data itself was
    // signed; any other tag is refused.
    bool prehashed = (*sig)[0] == 'E' && (*sig)[1] == 'D';
    bool legacy = (*sig)[0] == 'E' && (*sig)[1] == 'd';
    if (!prehashed && !legacy) return make_error("unknown signature algorithm");

    int checked;
    if (prehashed) {
        // The data is hashed without a key to crypto_generichash_BYTES_MAX bytes, and that hash is
        // what the detached signature must cover.
        std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
        crypto_generichash(hash.data(), hash.size(), data.data(), data.size(), nullptr, 0);
        checked = crypto_sign_verify_detached(detached, hash.data(), hash.size(), pk);
    } else {
        checked = crypto_sign_verify_detached(detached, data.data(), data.size(), pk);
    }
    if (checked != 0) return make_error("the signature does not match the data");

    // The global signature covers the signature bytes followed by the comment text after its
    // prefix. Changing the comment, or pairing it with another signature, fails here.
    std::vector<std::uint8_t> trusted(detached, detached + crypto_sign_BYTES);
    auto comment = std::string_view(lines[2]).substr(kTrusted.size());
    trusted.insert(trusted.end(), comment.begin(), comment.end());
    if (crypto_sign_verify_detached(global->data(), trusted.data(), trusted.size(), pk) != 0) {
        return make_error("the trusted comment's signature does not match");
    }
    // Reached only when both checks pass, so the answered comment is the one the key signed.
    return std::string(comment);
}

}  // namespace zelm::updater
