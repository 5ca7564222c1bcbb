#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/host_certificate.hpp"
#include "framework/policy/acl.hpp"
#include "framework/policy/assets.hpp"

namespace zelm::policy {

// 32-bit RGBA pixels, row by row.
struct RgbaImage {
    std::span<const std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct SemVer {
    std::uint64_t major = 0, minor = 0, patch = 0;
};

struct PackageInfo {
    std::string name;
    SemVer version;
    std::string authors;
    std::string description;
    std::string package_name;  // crash reports go out as "<package_name>@<version>"
};

// The configured main window. Options not listed keep the framework defaults.
struct WindowOptions {
    std::string label;
    bool create = true;
    std::string url;  // a path of the packed web UI
    std::string title;
    double width = 800;
    double height = 600;
    bool center = false;
    bool resizable = true, maximizable = true, minimizable = true, closable = true;
    bool fullscreen = false, maximized = false;
    bool focus = true, focusable = true, visible = true;
    bool decorations = true, transparent = false, shadow = true;
    bool always_on_top = false, always_on_bottom = false;
    bool visible_on_all_workspaces = false, content_protected = false, skip_taskbar = false;
    bool drag_drop_enabled = true, zoom_hotkeys_enabled = false, browser_extensions_enabled = false;
    bool use_https_scheme = false, incognito = false, javascript_disabled = false;

    // lowerCamelCase keys, the form window configurations take in JSON.
    nlohmann::json to_json() const;
};

struct TrayIconConfig {
    std::string id;  // empty: the framework names it "main"
    RgbaImage image;
    bool icon_as_template = false;
    std::string tooltip;
    bool show_menu_on_left_click = true;
};

struct SecurityConfig {
    std::string csp;
    bool freeze_prototype = false;
    bool add_hashes_and_nonces = true;  // when a page is served
    bool asset_protocol = false;
    std::string pattern = "brownfield";
    std::vector<std::string> capabilities;  // empty: every capability applies
    bool with_global_ipc_object = false;
    std::vector<HostCertificate> host_certificates;
};

struct BuildConfig {
    std::string dev_url;
    std::string frontend_dist;
};

struct BundleConfig {
    std::vector<std::string> icons;
    std::string macos_minimum_system_version;
    std::string ios_minimum_system_version;
    std::string rpm_release;
};

// Everything the framework is built from; constant for the life of the process.
struct AppContext {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::vector<WindowOptions> windows;
    SecurityConfig security;
    std::optional<TrayIconConfig> tray_icon;
    BuildConfig build;
    BundleConfig bundle;
    nlohmann::ordered_json plugins;  // "deep-link", then "updater"
    const PermissionSet* permissions = nullptr;
    PackageInfo package;
    RgbaImage default_window_icon;
    AssetProvider assets;

    CallDecision check_call(std::string_view key, std::string_view window_label, std::string_view webview_label,
                            std::string_view origin) const {
        return policy::check_call(*permissions, key, window_label, webview_label, origin);
    }
    std::optional<AssetResponse> serve_asset(std::string_view path) const {
        return policy::serve_asset(assets, path, security.csp);
    }
};

// Builds the context over the given packed web UI. Every value is a constant
// of the program; a constant that does not parse (the version, the
// development-server URL, a pattern of the permission set) is a defect of the
// build and throws std::logic_error, which start-up treats as a panic.
AppContext build_app_context(const PackedAssets& assets);

// The same over the program's own packed web UI (target zelm_web_assets).
AppContext build_app_context();

// "0.0.1" -> {0, 0, 1}; nullopt for anything else than three numbers.
std::optional<SemVer> parse_version(std::string_view text);

}  // namespace zelm::policy
