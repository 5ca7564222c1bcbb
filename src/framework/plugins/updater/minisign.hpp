#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/core/result.hpp"

namespace zelm::updater {

// Checks a minisign signature of data against a public key. Both may be
// given as their file's text or as the base64 of that text, the way update
// manifests and configurations carry them; the key also as its bare base64
// line. Both the signature and the global signature over the trusted comment
// must verify; an empty or malformed key verifies nothing. Answers the
// trusted comment, which only the key's owner can have written.
Result<std::string> verify_minisign(std::string_view public_key, std::string_view signature,
                                    const std::vector<std::uint8_t>& data);

// Whether the key could verify anything at all.
bool usable_public_key(std::string_view public_key);

}  // namespace zelm::updater
