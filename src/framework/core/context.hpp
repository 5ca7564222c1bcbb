#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json.hpp"
#include "permission.hpp"
#include "window.hpp"

namespace zelm {

struct Asset {
    std::vector<std::uint8_t> bytes;
    std::string mime_type;
    std::string content_security_policy;  // empty when the response carries none
};

// Request path of the app origin -> the packed asset that answers it.
using AssetResolver = std::function<std::optional<Asset>(std::string_view path)>;

// The application context the core is built from: the compiled-in
// configuration with the resolved permission set and the packed assets.
struct AppContext {
    std::string product_name;
    std::string version;
    std::string identifier;  // reverse-domain; names the per-user directories
    std::vector<WindowConfig> windows;
    Json tray = nullptr;                  // the configured tray icon, null when none
    Json plugin_config = Json::object();  // keyed by plugin name
    PermissionCheck permissions;
    AssetResolver assets;
};

}  // namespace zelm
