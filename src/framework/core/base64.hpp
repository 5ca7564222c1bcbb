#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelm {

// Standard alphabet with padding: how bytes travel over IPC.
std::string base64_encode(const std::uint8_t* data, std::size_t size);
inline std::string base64_encode(const std::vector<std::uint8_t>& bytes) { return base64_encode(bytes.data(), bytes.size()); }
// Nothing when the text is not valid base64; surrounding white space is ignored.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace zelm
