#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_certificate.hpp"
#include "json.hpp"
#include "media_capture.hpp"
#include "permission.hpp"
#include "window.hpp"

namespace zelm {

struct Asset {
    std::shared_ptr<const std::string> body;  // shared with every other request of the file
    std::string mime_type;
    std::string content_security_policy;  // empty when the response carries none
};

// Request path of the app origin -> the packed asset that answers it. Called
// off the main thread.
using AssetResolver = std::function<std::optional<Asset>(std::string_view path)>;

// 32-bit RGBA pixels, row by row.
struct RgbaImage {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The tray icon the configuration declares; clicks on it do nothing.
struct TrayConfig {
    std::string id = "main";
    std::string tooltip;
    RgbaImage image;
    bool icon_as_template = false;
    bool show_menu_on_left_click = true;
};

// The application context the core is built from: the compiled-in
// configuration with the resolved permission set and the packed assets.
struct AppContext {
    std::string product_name;
    std::string version;
    std::string identifier;  // reverse-domain; names the per-user directories
    std::vector<WindowConfig> windows;
    std::optional<TrayConfig> tray;
    RgbaImage default_window_icon;  // for windows that set none
    Json plugin_config = Json::object();  // keyed by plugin name
    PermissionCheck permissions;
    MediaCaptureCheck media_capture;  // unset: every capture is refused
    std::vector<HostCertificate> host_certificates;
    AssetResolver assets;
};

}  // namespace zelm
