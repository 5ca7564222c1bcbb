// The smallest WebKitGTK program that does what the host does for one page:
// a window, a web view, the app scheme serving the same packed page with its
// policy header, and a script message handler that answers every message.
// The benchmark runs it beside the host to show what the host adds.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <memory>
#include <string>

#include "framework/policy/app_context.hpp"

namespace {

// The context is built on first use and shared by every later request.
const zelm::policy::AppContext& context() {
    static const zelm::policy::AppContext built = zelm::policy::build_app_context();
    return built;
}

// Answers each request on the app scheme from the packed assets, keyed by the request path;
// unknown paths finish with a not-found error.
void serve(WebKitURISchemeRequest* request, gpointer) {
    auto answer = context().serve_asset(webkit_uri_scheme_request_get_path(request));
    if (!answer) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // A heap-held shared_ptr keeps the body alive for as long as the GBytes exists, and the free
    // function deletes it when the last reference to the bytes goes.
    auto* body = new std::shared_ptr<const std::string>(std::move(answer->body));
    GBytes* bytes = g_bytes_new_with_free_func(
        (*body)->data(), (*body)->size(),
        [](gpointer owned) { delete static_cast<std::shared_ptr<const std::string>*>(owned); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, g_bytes_get_size(bytes));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, answer->mime_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", answer->mime_type.c_str());
    // The policy header is sent only for assets that carry a policy.
    if (!answer->content_security_policy.empty()) {
        soup_message_headers_append(headers, "Content-Security-Policy", answer->content_security_policy.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    // These release the references this function created.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// Every message gets the same fixed JSON string, whatever it contains; returning TRUE marks the
// message as handled by this reply.
gboolean echo(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer) {
    JSCValue* answer = jsc_value_new_string(jsc_value_get_context(message), R"({"ok":true,"value":"0.0.1"})");
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    const char* data_home = g_get_user_data_dir();
    const char* cache_home = g_get_user_cache_dir();
    // Storage and cache go in per-user folders of their own, apart from the host's.
    g_autofree char* data = g_build_filename(data_home, "minimal-webview", nullptr);
    g_autofree char* cache = g_build_filename(cache_home, "minimal-webview", nullptr);
    WebKitWebsiteDataManager* manager =
        webkit_website_data_manager_new("base-data-directory", data, "base-cache-directory", cache, nullptr);
    WebKitWebContext* web_context = webkit_web_context_new_with_website_data_manager(manager);
    webkit_web_context_register_uri_scheme(web_context, "zelm-app", serve, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    // Treating the scheme as secure lets its pages use features restricted to secure origins.
    webkit_security_manager_register_uri_scheme_as_secure(security, "zelm-app");
    // Module scripts are fetched in CORS mode.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "zelm-app");

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // Pages post to the "zelm" handler and await a reply; a null world name selects the default
    // script world.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "zelm", nullptr);
    // The signal detail must match the handler name registered just above.
    g_signal_connect(content, "script-message-with-reply-received::zelm", G_CALLBACK(echo), nullptr);

    auto* view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager", content, nullptr));
    // Page console output is printed to stdout, where the benchmark can read it.
    webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view), TRUE);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "minimal web view");
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    // Closing the window ends gtk_main, and main then returns 0.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    // Loading the scheme's root makes serve look up the path "/".
    webkit_web_view_load_uri(view, "zelm-app://localhost/");
    gtk_main();
    return 0;
}
