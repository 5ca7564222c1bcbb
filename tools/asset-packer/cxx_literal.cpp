/*
 * Turns arbitrary bytes into adjacent C++ string literals for generated source, starting a new
 * indented quoted line every per_line bytes and writing each byte outside printable ASCII, and
 * each quote, backslash or question mark, as a three-digit octal escape.
 */
#include "cxx_literal.hpp"

namespace zelm::packer {

std::string cxx_string_literal(std::string_view bytes, std::string_view indent, std::size_t per_line) {
    std::string out;
    out.reserve(bytes.size() * 3 + 16);
    auto open_line = [&] {
        out += indent;
        out += '"';
    };
    if (bytes.empty()) {
        open_line();
        out += '"';
        return out;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % per_line == 0) {
            if (i != 0) out += "\"\n";
            open_line();
        }
        auto c = static_cast<unsigned char>(bytes[i]);
        // '?' is escaped so that no trigraph can form in the output.
        bool plain = c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '\\';
            // Octal digits run from high to low, so byte 10 becomes \012.
            out += static_cast<char>('0' + ((c >> 6) & 7));
            out += static_cast<char>('0' + ((c >> 3) & 7));
            out += static_cast<char>('0' + (c & 7));
        }
    }
    out += '"';
    return out;
}

}  // namespace zelm::packer
