#pragma once

#include <filesystem>
#include <string_view>

#include "result.hpp"

namespace zelm {

// Replaces the file at path with text in one step: written to a sibling
// "<name>.tmp-XXXXXX" created with mode 0600, synced, then renamed over it,
// so the file is never torn and never readable by others, not even for a
// moment. Temporaries that an interrupted earlier save left beside it are
// removed first.
Result<void> write_private_file(const std::filesystem::path& path, std::string_view text);

// Moves a file that cannot be read as what it should hold out of the way, to
// "<name>.corrupt-<unix seconds>" beside it, readable by its owner only.
// Answers where it went.
Result<std::filesystem::path> move_file_aside(const std::filesystem::path& path);

}  // namespace zelm
