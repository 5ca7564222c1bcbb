/*
 * Builds the process-wide `AppContext` from compiled-in settings, two embedded icon tables, a
 * packed web UI and the program's permission set. It also parses "x.y.z" version strings.
 * Constants that fail to parse go through `bad_constant`, which throws `std::logic_error`. The
 * permission set's `std::invalid_argument` is turned into that same type, so start-up handles one
 * kind of error. `WindowOptions::to_json` writes the window's options under lowerCamelCase keys.
 */
#include "framework/policy/app_context.hpp"

#include <array>
#include <charconv>
#include <stdexcept>

#include "framework/policy/build_settings.hpp"
#include "framework/policy/csp.hpp"
#include "framework/policy/url.hpp"

namespace zelm::policy {
namespace detail {
// 4096 bytes are 32 × 32 pixels of four bytes each, the size `icon` declares.
extern const std::array<std::uint8_t, 4096> window_icon;
extern const std::array<std::uint8_t, 4096> tray_image;
}  // namespace detail

namespace {

constexpr std::uint32_t kIconSize = 32;

// The image's span refers to the static table; no pixels are copied.
RgbaImage icon(const std::array<std::uint8_t, 4096>& pixels) { return RgbaImage{pixels, kIconSize, kIconSize}; }

// `[[noreturn]]` lets callers dereference an optional right after the failed check.
[[noreturn]] void bad_constant(std::string_view what, std::string_view value) {
    throw std::logic_error("configuration constant " + std::string(what) + " does not parse: " + std::string(value));
}

// Only label, URL and title are set; every other option keeps the struct's default.
WindowOptions main_window() {
    WindowOptions w;
    w.label = "main";
    w.url = "index.html";
    w.title = std::string(settings::window_title);
    return w;
}

// `ordered_json` keeps insertion order, so the dump lists "deep-link" before "updater", and the
// tests compare that text exactly.
nlohmann::ordered_json plugin_config() {
    nlohmann::ordered_json plugins = nlohmann::ordered_json::object();
    plugins["deep-link"] = {{"desktop", {{"schemes", {std::string(settings::deep_link_scheme)}}}}};
    plugins["updater"] = {{"endpoints", {std::string(settings::updater_endpoint)}},
                          {"pubkey", std::string(settings::updater_pubkey)},
                          {"windows", {{"installMode", std::string(settings::updater_install_mode)}}}};
    return plugins;
}

}  // namespace

// Trace "12.34.56": each pass reads digits with `from_chars` into major, minor and patch in turn,
// and before the second and third it requires a '.'.
std::optional<SemVer> parse_version(std::string_view text) {
    SemVer v;
    std::uint64_t* parts[] = {&v.major, &v.minor, &v.patch};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            // A missing separator rejects "1" and "1.2". "1.2.x" fails later, when no digits
            // follow the dot.
            if (p == end || *p != '.') return std::nullopt;
            ++p;
        }
        // No leading zeros, as semantic versions have none.
        if (p != end && *p == '0' && p + 1 != end && p[1] != '.') return std::nullopt;
        auto [next, ec] = std::from_chars(p, end, *parts[i]);
        // `from_chars` for an unsigned type rejects a leading '-' and values beyond 64 bits. An
        // empty part, as in "1..3", gives no digits.
        if (ec != std::errc() || next == p) return std::nullopt;
        p = next;
    }
    // Anything after the third number, such as ".4" or a trailing space, rejects the whole text.
    if (p != end) return std::nullopt;
    return v;
}

// A braced list of key/value pairs becomes a JSON object.
nlohmann::json WindowOptions::to_json() const {
    return {
        {"label", label},
        {"create", create},
        {"url", url},
        {"title", title},
        {"width", width},
        {"height", height},
        {"center", center},
        {"resizable", resizable},
        {"maximizable", maximizable},
        {"minimizable", minimizable},
        {"closable", closable},
        {"fullscreen", fullscreen},
        {"maximized", maximized},
        {"focus", focus},
        {"focusable", focusable},
        {"visible", visible},
        {"decorations", decorations},
        {"transparent", transparent},
        {"shadow", shadow},
        {"alwaysOnTop", always_on_top},
        {"alwaysOnBottom", always_on_bottom},
        {"visibleOnAllWorkspaces", visible_on_all_workspaces},
        {"contentProtected", content_protected},
        {"skipTaskbar", skip_taskbar},
        {"dragDropEnabled", drag_drop_enabled},
        {"zoomHotkeysEnabled", zoom_hotkeys_enabled},
        {"browserExtensionsEnabled", browser_extensions_enabled},
        {"useHttpsScheme", use_https_scheme},
        {"incognito", incognito},
        {"javascriptDisabled", javascript_disabled},
    };
}

AppContext build_app_context(const PackedAssets& assets) {
    AppContext ctx;
    // The provider keeps a pointer to `assets`, so the given table must outlive the context.
    ctx.assets = AssetProvider(assets);
    ctx.product_name = std::string(settings::product_name);
    ctx.version = std::string(settings::version);
    ctx.identifier = std::string(settings::app_identifier);

    ctx.windows.push_back(main_window());

    ctx.security.csp = app_csp();

    TrayIconConfig tray;
    tray.image = icon(detail::tray_image);
    tray.tooltip = "Zelm";
    ctx.tray_icon = tray;

    auto dev_url = parse_url(settings::dev_server_url);
    if (!dev_url) bad_constant("devServerUrl", settings::dev_server_url);
    ctx.build = BuildConfig{dev_url->href(), std::string(settings::frontend_dist)};

    // In field order: icons, minimum macOS version, minimum iOS version and RPM release.
    ctx.bundle = BundleConfig{{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                               "icons/icon.ico"},
                              "10.13",
                              "14.0",
                              "1"};

    ctx.plugins = plugin_config();

    // The context points at the shared set rather than holding a copy. A malformed pattern in it
    // throws `std::invalid_argument`, which is rethrown as `std::logic_error` to keep the header's
    // contract.
    try {
        ctx.permissions = &app_permissions();
    } catch (const std::invalid_argument& e) {
        throw std::logic_error(e.what());
    }

    // The same setting fills `ctx.version` as text above; here it must also parse as three
    // numbers.
    auto version = parse_version(settings::version);
    if (!version) bad_constant("version", settings::version);
    ctx.package = PackageInfo{std::string(settings::product_name), *version, std::string(settings::app_authors),
                              std::string(settings::app_description), std::string(settings::package_name)};

    ctx.default_window_icon = icon(detail::window_icon);
    return ctx;
}

}  // namespace zelm::policy
