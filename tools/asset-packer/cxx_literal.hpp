#pragma once

#include <string>
#include <string_view>

namespace zelm::packer {

// Arbitrary bytes as a sequence of C++ string literals, one per line of at
// most `per_line` bytes, each line indented by `indent`. Non-printable bytes
// become three-digit octal escapes, so a digit after an escape stays a digit.
std::string cxx_string_literal(std::string_view bytes, std::string_view indent, std::size_t per_line = 48);

}  // namespace zelm::packer
