/*
 * Describes the running Linux system from uname and the locale environment, and turns that
 * description into the JSON pages read.
 */
#include "os_info.hpp"

#include <sys/utsname.h>

#include <cstdlib>

namespace zelm::os {

// Cuts at the first '.' or '@' and turns '_' into '-': "de_DE.UTF-8@euro" becomes "de_DE", then
// "de-DE". With neither mark, the whole text is kept.
std::optional<std::string> bcp47_from_posix_locale(std::string_view posix) {
    const auto end = posix.find_first_of(".@");
    std::string tag(posix.substr(0, end));
    if (tag.empty() || tag == "C" || tag == "POSIX") return std::nullopt;
    for (auto& c : tag) {
        if (c == '_') c = '-';
    }
    return tag;
}

OsInfo current_os_info() {
    // When uname fails, arch and version stay empty.
    OsInfo info{"linux", "linux", "unix", "", "", "", "\n", std::nullopt};
    utsname name{};
    if (uname(&name) == 0) {
        info.arch = name.machine;
        info.version = name.release;
    }
    // The first set, non-empty variable decides. If it names "C", locale stays nullopt rather than
    // falling through to LANG.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            info.locale = bcp47_from_posix_locale(value);
            break;
        }
    }
    return info;
}

// The locale is left out of this JSON.
Json os_info_json(const OsInfo& info) {
    return {{"platform", info.platform}, {"os_type", info.os_type},
            {"family", info.family},     {"arch", info.arch},
            {"version", info.version},   {"exe_extension", info.exe_extension},
            {"eol", info.eol}};
}

}  // namespace zelm::os
