#include "asset_scheme.hpp"

#include <libsoup/soup.h>

#include <string>

#include "framework/core/permission.hpp"
#include "gobject_ptr.hpp"

namespace zelm::gtk {

namespace {

constexpr std::string_view kAppHost = "localhost";

void fail(WebKitURISchemeRequest* request, int code, const char* message) {
    g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, code, message);
    webkit_uri_scheme_request_finish_error(request, error);
}

void respond(WebKitURISchemeRequest* request, Asset asset) {
    // The body's bytes move into the GBytes, which frees them when WebKit is done.
    auto* owned = new std::vector<std::uint8_t>(std::move(asset.bytes));
    const std::size_t size = owned->size();
    g_autoptr(GBytes) body = g_bytes_new_with_free_func(
        owned->data(), size, [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, owned);
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(body));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    webkit_uri_scheme_response_set_content_type(response.get(), asset.mime_type.c_str());
    // Once headers are set WebKit takes the type from them and ignores the
    // content type above, so both carry it.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", asset.mime_type.c_str());
    if (!asset.content_security_policy.empty()) {
        soup_message_headers_append(headers, "Content-Security-Policy", asset.content_security_policy.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void on_request(WebKitURISchemeRequest* request, gpointer user_data) {
    const auto* resolver = static_cast<const AssetResolver*>(user_data);
    g_autoptr(GError) error = nullptr;
    // The path stays percent-encoded: decoding is the resolver's step.
    g_autoptr(GUri) uri =
        g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_PATH, &error);
    if (!uri || !g_uri_get_host(uri) || kAppHost != g_uri_get_host(uri)) {
        fail(request, G_IO_ERROR_NOT_FOUND, "not found");
        return;
    }
    auto asset = (*resolver)(g_uri_get_path(uri));
    if (!asset) {
        fail(request, G_IO_ERROR_NOT_FOUND, "not found");
        return;
    }
    respond(request, std::move(*asset));
}

}  // namespace

std::string_view app_scheme() {
    static const std::string scheme(kAppOrigin.substr(0, kAppOrigin.find(':')));
    return scheme;
}

void register_asset_scheme(WebKitWebContext* context, const AssetResolver* resolver) {
    const std::string scheme(app_scheme());
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request, const_cast<AssetResolver*>(resolver),
                                           nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Pages of a secure scheme are secure contexts (crypto.subtle, media
    // capture) and may reach https and wss services without mixed-content
    // blocking.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace zelm::gtk
