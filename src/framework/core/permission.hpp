#pragma once

#include <functional>
#include <string_view>

#include "json.hpp"
#include "result.hpp"

namespace zelm {

// What a permitted call carries to its handler: the scope of the matching
// grant (null when it has none) and the plugin's global scope (null likewise).
struct Grant {
    Json command_scope;
    Json global_scope;
};

// The one permission check of the host: command key x window label x page
// origin. A refusal's error text is what the page sees.
using PermissionCheck =
    std::function<Result<Grant>(std::string_view key, std::string_view window_label, std::string_view origin)>;

// The origin from which the packed web UI is served; the only one that may call the host.
inline constexpr std::string_view kAppOrigin = "zelm-app://localhost";

}  // namespace zelm
