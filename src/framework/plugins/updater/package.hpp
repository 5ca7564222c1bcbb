#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/result.hpp"

namespace zelm::updater {

// Unpacks a ZIP package into a directory that must exist. Entries that would
// land outside it (absolute paths, "..", links) fail the whole unpack, as
// does more content than the limit.
Result<void> unpack_package(const std::vector<std::uint8_t>& zip, const std::filesystem::path& into,
                            std::uint64_t max_unpacked_bytes = 4ull << 30);

// The version a package names in a "version" file at its root (trimmed; an
// unreadable one names ""), or nothing when it has none.
inline constexpr const char* kVersionEntry = "version";
std::optional<std::string> package_version(const std::vector<std::uint8_t>& zip);

// The package's installer, at its root.
inline constexpr const char* kInstallerName = "install";

// Starts the unpacked installer detached, in a session of its own, with the
// install mode and the running executable as arguments, and does not wait.
Result<void> start_installer(const std::filesystem::path& unpacked, std::string_view install_mode);

}  // namespace zelm::updater
