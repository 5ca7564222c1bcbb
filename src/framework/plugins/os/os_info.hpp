#pragma once

#include <optional>
#include <string>

#include "framework/core/json.hpp"

namespace zelm::os {

// What the running system is, in the words pages expect.
struct OsInfo {
    std::string platform;  // "linux"
    std::string os_type;   // "linux"
    std::string family;    // "unix"
    std::string arch;      // "x86_64", "aarch64", …
    std::string version;   // the kernel release
    std::string exe_extension;
    std::string eol;
    std::optional<std::string> locale;  // BCP 47, e.g. "en-US"
};

OsInfo current_os_info();

// "de_DE.UTF-8" -> "de-DE"; "C", "POSIX" and empty -> nullopt.
std::optional<std::string> bcp47_from_posix_locale(std::string_view posix);

Json os_info_json(const OsInfo& info);

}  // namespace zelm::os
