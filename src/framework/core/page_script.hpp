#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelm {

// The script every page of the host runs at document start in its top frame:
// the IPC global, bound to this window and page token, followed by the
// plugins' page scripts (each isolated, so one failing does not stop the rest).
std::string page_init_script(std::string_view window_label, std::string_view token, std::string_view post_function,
                             const std::vector<std::string>& plugin_scripts);

// A fresh per-load secret: 32 hexadecimal digits from the system's CSPRNG.
std::string new_page_token();

}  // namespace zelm
