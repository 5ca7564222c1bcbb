#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelm::packer {

// The text of every inline script element of an HTML page (no src
// attribute), exactly as it stands between the opening and closing tags.
// Elements inside comments are not scripts.
std::vector<std::string> inline_scripts(std::string_view html);

}  // namespace zelm::packer
