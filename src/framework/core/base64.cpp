/*
 * Wraps libsodium's base64 in the standard alphabet with padding. Decoding trims line breaks and
 * spaces at both ends, and it refuses text that libsodium does not read to its end.
 */
#include "base64.hpp"

#include <sodium.h>

namespace zelm {

std::string base64_encode(const std::uint8_t* data, std::size_t size) {
    const int variant = sodium_base64_VARIANT_ORIGINAL;
    std::string out(sodium_base64_encoded_len(size, variant), '\0');
    sodium_bin2base64(out.data(), out.size(), data, size, variant);
    // sodium_base64_encoded_len counts a trailing NUL.
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    while (!text.empty() && (text.front() == '\n' || text.front() == '\r' || text.front() == ' ')) text.remove_prefix(1);
    // Every 4 characters give at most 3 bytes; 8 characters get room for 9 bytes, cut to the
    // decoded length below.
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

}  // namespace zelm
