#pragma once

#include <string_view>

namespace zelm::policy {

// Content type of a packed file: ".svg" by name; else the file's leading
// bytes when they identify a binary format; else the extension after the
// key's last '.', and "application/octet-stream" when nothing is known.
std::string_view mime_type_for(std::string_view key, std::string_view bytes);

}  // namespace zelm::policy
