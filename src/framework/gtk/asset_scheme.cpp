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
    // The GBytes keeps the shared body alive until WebKit is done with it;
    // nothing is copied.
    auto* owned = new std::shared_ptr<const std::string>(std::move(asset.body));
    g_autoptr(GBytes) body = g_bytes_new_with_free_func(
        (*owned)->data(), (*owned)->size(),
        [](gpointer data) { delete static_cast<std::shared_ptr<const std::string>*>(data); }, owned);
    const auto size = static_cast<gint64>(g_bytes_get_size(body));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(body));
    GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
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

// One request in flight: what the worker thread needs, and its answer.
struct Lookup {
    const AssetResolver* resolver;
    std::string path;
    std::optional<Asset> asset;
};

// Looked up (and, the first time, decompressed) on a worker thread, so the
// main thread never waits on a large module; answered back on the main
// thread, where WebKit wants its requests finished.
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
    GTask* task = g_task_new(request, nullptr, [](GObject* source, GAsyncResult* result, gpointer) {
        auto* lookup = static_cast<Lookup*>(g_task_get_task_data(G_TASK(result)));
        auto* answered = WEBKIT_URI_SCHEME_REQUEST(source);
        if (lookup->asset) {
            respond(answered, std::move(*lookup->asset));
        } else {
            fail(answered, G_IO_ERROR_NOT_FOUND, "not found");
        }
    }, nullptr);
    g_task_set_task_data(task, new Lookup{resolver, g_uri_get_path(uri), std::nullopt},
                         [](gpointer data) { delete static_cast<Lookup*>(data); });
    g_task_run_in_thread(task, [](GTask* running, gpointer, gpointer data, GCancellable*) {
        auto* lookup = static_cast<Lookup*>(data);
        lookup->asset = (*lookup->resolver)(lookup->path);
        g_task_return_boolean(running, TRUE);
    });
    g_object_unref(task);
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
