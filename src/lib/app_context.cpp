/*
 * Converts the policy layer's application context into the core's AppContext. Plain fields are
 * copied, windows and plugin settings pass through JSON, and images are copied byte by byte. The
 * permission check, the media-capture check and the asset lookup become callbacks that the core
 * calls later.
 */
#include "app_context.hpp"

#include "framework/policy/media_capture.hpp"

namespace zelm::host {
namespace {

// Copies the pixel bytes into a new vector, so the core's image holds its own data apart from the
// policy image.
RgbaImage copy_image(const policy::RgbaImage& image) {
    return {{image.rgba.begin(), image.rgba.end()}, image.width, image.height};
}

}  // namespace

AppContext core_context(const policy::AppContext& config) {
    AppContext out;
    out.product_name = config.product_name;
    out.version = config.version;
    out.identifier = config.identifier;
    // Each window goes through its JSON form, so window_config_from_json decides how every field
    // lands in the core's window config.
    for (const auto& window : config.windows) out.windows.push_back(window_config_from_json(window.to_json()));
    if (config.tray_icon) {
        TrayConfig tray;
        // An empty tray id falls back to 'main'.
        tray.id = config.tray_icon->id.empty() ? "main" : config.tray_icon->id;
        tray.tooltip = config.tray_icon->tooltip;
        tray.image = copy_image(config.tray_icon->image);
        tray.icon_as_template = config.tray_icon->icon_as_template;
        tray.show_menu_on_left_click = config.tray_icon->show_menu_on_left_click;
        out.tray = std::move(tray);
    }
    out.default_window_icon = copy_image(config.default_window_icon);
    // Plugin settings are dumped to text and parsed again, which turns the policy JSON into the
    // core's Json type.
    out.plugin_config = Json::parse(config.plugins.dump());
    // The label is passed as both of check_call's label arguments. A refusal becomes an Error
    // carrying the decision's message. An allowance returns a Grant holding, as JSON, whichever
    // command and global scopes the decision carried.
    out.permissions = [&config](std::string_view key, std::string_view label, std::string_view origin) -> Result<Grant> {
        const auto decision = config.check_call(key, label, label, origin);
        if (!decision.allowed) return Error(decision.error);
        Grant grant;
        if (decision.command_scope) grant.command_scope = decision.command_scope->to_json();
        if (decision.global_scope) grant.global_scope = decision.global_scope->to_json();
        return grant;
    };
    // Media capture is judged against the app's compiled-in grants, not against anything in
    // config.
    out.media_capture = [](const MediaCaptureRequest& request) {
        return policy::media_capture_allowed(policy::app_media_capture_grants(), request);
    };
    out.host_certificates = config.security.host_certificates;
    // A path the policy context cannot serve yields nullopt. Otherwise the body, MIME type and
    // content security policy are moved into an Asset.
    out.assets = [&config](std::string_view path) -> std::optional<Asset> {
        auto response = config.serve_asset(path);
        if (!response) return std::nullopt;
        return Asset{std::move(response->body), std::move(response->mime_type),
                     std::move(response->content_security_policy)};
    };
    return out;
}

}  // namespace zelm::host
