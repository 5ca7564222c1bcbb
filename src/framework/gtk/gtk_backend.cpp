/*
 * Implements the core's Backend and the NativeDesktop module on GTK 3 and WebKitGTK: each labelled
 * window is a GtkWindow holding one WebKitWebView, kept in windows_ and found again from signals
 * by label, GtkWindow, web view or content manager. GTK and WebKit signals become calls on the
 * attached BackendEvents (close, focus, geometry, page loads, navigation, IPC), and the core's
 * verdicts steer the policy decisions while IPC answers come back through deliver_ipc_answer.
 * make_gtk_backend initializes GTK, then start() builds the persistent web context. Until attach
 * is called, events are dropped. post and stop_loop share exit_mutex_ so that no task is queued
 * once the loop is ending.
 */
#include "gtk_backend.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "asset_scheme.hpp"
#include "download_prompt.hpp"
#include "framework/core/ipc_message.hpp"
#include "framework/core/navigation.hpp"
#include "framework/core/permission.hpp"
#include "framework/modules/native_desktop.hpp"
#include "gobject_ptr.hpp"
#include "media_capture.hpp"
#include "native_window.hpp"
#include "origin.hpp"
#include "render_mode.hpp"

namespace zelm::gtk {

namespace {

// The page reaches this name as window.webkit.messageHandlers.zelm, and it is also the detail of
// the reply signal connected in connect_signals.
constexpr const char* kMessageHandler = "zelm";

Error no_window(std::string_view label) { return make_error("window not found: " + std::string(label)); }

// The engine reads a reply's value inside a JavaScript context of its own,
// whichever context the value was made in, and replaces that context with a
// new one after some seconds without messages. A value made in an older
// context is then read across engines: its text is registered in the new
// context's string table and freed later by the old one, which leaves the
// table pointing at freed memory until a context is torn down on it. Only a
// value made while the engine's context is known to be current, in a
// message's own handler, is safe, and an answer may come long after that.
// The error path carries plain text and touches no context, so every answer
// travels on it and the page's post function takes the text back out.
void send_answer(WebKitScriptMessageReply* reply, const std::string& answer_json) {
    webkit_script_message_reply_return_error_message(reply, answer_json.c_str());
}

}  // namespace

NativeWindow::~NativeWindow() {
    // An unanswered reply answers the page with undefined when released,
    // which the page's bridge turns into a rejection.
    for (auto& [id, reply] : replies) webkit_script_message_reply_unref(reply);
}

// All members except post and stop_loop touch GTK and so belong on the main thread; those two take
// exit_mutex_ and use only GLib calls that may be made from any thread.
class GtkBackend final : public Backend, public NativeDesktop {
public:
    explicit GtkBackend(GtkBackendOptions options) : options_(std::move(options)) {}

    ~GtkBackend() override {
        // Handlers are disconnected before each destroy: otherwise the destroy signal would reach
        // on_destroyed, which erases the entry from windows_ during this very loop and reports to
        // the core.
        for (auto& [label, window] : windows_) {
            g_signal_handlers_disconnect_by_data(window->window, this);
            gtk_widget_destroy(GTK_WIDGET(window->window));
        }
    }

    // The persistent context keeps cookies and storage under the configured data directory and its
    // cache under the cache directory. Every web view of a non-incognito window shares it.
    Result<void> start() {
        g_autofree char* data = g_strdup(options_.website_data_dir.c_str());
        g_autofree char* cache = g_strdup(options_.website_cache_dir.c_str());
        GObjectPtr<WebKitWebsiteDataManager> manager(
            webkit_website_data_manager_new("base-data-directory", data, "base-cache-directory", cache, nullptr));
        context_ = GObjectPtr<WebKitWebContext>(webkit_web_context_new_with_website_data_manager(manager.get()));
        if (!context_) return make_error("failed to start the web engine");
        // options_ is the first member, so it is destroyed after context_ and ephemeral_ drop
        // their references; the resolver must outlive the context.
        register_asset_scheme(context_.get(), &options_.assets);
        set_default_icons();
        ask_where_downloads_go(context_.get());
        trust_host_certificates(context_.get());
        return {};
    }

    void attach(BackendEvents& events) override { events_ = &events; }

    Result<void> create_window(const WindowConfig& config) override {
        // Labels are unique keys; a duplicate fails without touching the existing window.
        if (windows_.count(config.label)) return make_error("a window labelled " + config.label + " already exists");
        auto window = std::make_unique<NativeWindow>();
        window->label = config.label;
        window->content = GObjectPtr<WebKitUserContentManager>(webkit_user_content_manager_new());
        // A null world name means the page's main script world.
        webkit_user_content_manager_register_script_message_handler_with_reply(window->content.get(),
                                                                               kMessageHandler, nullptr);

        // All incognito windows share one ephemeral context, made on first use.
        WebKitWebContext* web_context = config.incognito ? ephemeral_context() : context_.get();
        window->web_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                                        "user-content-manager", window->content.get(), nullptr));
        WebKitSettings* settings = webkit_web_view_get_settings(window->web_view);
        webkit_settings_set_enable_developer_extras(settings, options_.devtools);
        webkit_settings_set_enable_write_console_messages_to_stdout(settings, options_.console_to_stdout);
        webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
        // When gpu_render_node_usable() said no, pages are drawn without hardware acceleration.
        if (!options_.gpu_compositing) {
            webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        }
        // A page restored from the back/forward cache would not run the init
        // script again and keep a token that died when it was left; loaded
        // anew it gets a working one.
        webkit_settings_set_enable_page_cache(settings, FALSE);

        window->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
        with_icon_list([&](GList* icons) { gtk_window_set_icon_list(window->window, icons); });
        apply_config(*window, config);
        gtk_container_add(GTK_CONTAINER(window->window), GTK_WIDGET(window->web_view));
        gtk_widget_show(GTK_WIDGET(window->web_view));

        window->always_on_top = config.always_on_top;
        window->maximizable = config.maximizable;
        window->minimizable = config.minimizable;
        // The raw pointer stays valid after the move, because the map owns the NativeWindow
        // through a unique_ptr and never relocates it.
        NativeWindow* raw = window.get();
        // app_page remembers the last app page so a refused navigation can return to it; a web URL
        // leaves it empty.
        if (navigation_target(config.url) == NavigationTarget::App) raw->app_page = config.url;
        windows_.emplace(config.label, std::move(window));
        // Signals are connected only after the window is in windows_, so every handler's find()
        // succeeds.
        connect_signals(*raw);
        attach_media_capture(raw->web_view, options_.media_capture, options_.mock_capture_devices);

        // The window is shown before the load starts; focus is honoured only for a visible window.
        if (config.visible) {
            gtk_widget_show(GTK_WIDGET(raw->window));
            if (config.focus) gtk_window_present(raw->window);
        }
        webkit_web_view_load_uri(raw->web_view, config.url.c_str());
        return {};
    }

    Result<void> close_window(std::string_view label) override {
        auto* window = find(label);
        if (!window) return no_window(label);
        // Destroying a web view from inside one of its own signal handlers
        // (an IPC call asking for its window's close) is not safe: defer.
        std::string key(label);
        // The label is looked up again when the task runs, since the window may have gone in
        // between. CloseRequested is reported before the destroy, and Destroyed follows from the
        // destroy signal.
        post([this, key] {
            if (auto* w = find(key)) {
                report(key, WindowEventKind::CloseRequested);
                gtk_widget_destroy(GTK_WIDGET(w->window));
            }
        });
        return {};
    }

    Result<void> show_window(std::string_view label) override {
        return with_window(label, [](NativeWindow& w) { gtk_widget_show(GTK_WIDGET(w.window)); });
    }

    Result<void> hide_window(std::string_view label) override {
        return with_window(label, [](NativeWindow& w) { gtk_widget_hide(GTK_WIDGET(w.window)); });
    }

    Result<void> focus_window(std::string_view label) override {
        return with_window(label, [](NativeWindow& w) {
            gtk_window_present(w.window);
            gtk_widget_grab_focus(GTK_WIDGET(w.web_view));
        });
    }

    Result<void> unminimize_window(std::string_view label) override {
        return with_window(label, [](NativeWindow& w) { gtk_window_deiconify(w.window); });
    }

    Result<void> set_window_size(std::string_view label, std::uint32_t width, std::uint32_t height) override {
        return with_window(label, [&](NativeWindow& w) {
            const int scale = scale_of(w);
            // Physical pixels become logical ones: 1920x1080 at scale 2 gives 960x540. max(1, ...)
            // keeps a 1x1 request at scale 2 from becoming 0.
            const int logical_w = std::max(1, static_cast<int>(width) / scale);
            const int logical_h = std::max(1, static_cast<int>(height) / scale);
            gtk_window_resize(w.window, logical_w, logical_h);
        });
    }

    Result<void> set_window_position(std::string_view label, std::int32_t x, std::int32_t y) override {
        return with_window(label, [&](NativeWindow& w) {
            const int scale = scale_of(w);
            // Integer division truncates toward zero, so x = 5 at scale 2 moves to logical 2, and
            // x = -3 to -1.
            gtk_window_move(w.window, x / scale, y / scale);
        });
    }

    Result<void> set_window_maximized(std::string_view label, bool maximized) override {
        return with_window(label, [&](NativeWindow& w) {
            maximized ? gtk_window_maximize(w.window) : gtk_window_unmaximize(w.window);
        });
    }

    Result<void> set_window_fullscreen(std::string_view label, bool fullscreen) override {
        return with_window(label, [&](NativeWindow& w) {
            fullscreen ? gtk_window_fullscreen(w.window) : gtk_window_unfullscreen(w.window);
        });
    }

    Result<void> set_window_decorated(std::string_view label, bool decorated) override {
        return with_window(label, [&](NativeWindow& w) { gtk_window_set_decorated(w.window, decorated); });
    }

    Result<WindowGeometry> window_geometry(std::string_view label) override {
        auto* window = find(label);
        if (!window) return no_window(label);
        return geometry_of(*window);
    }

    std::vector<MonitorRect> monitors() override {
        std::vector<MonitorRect> out;
        GdkDisplay* display = gdk_display_get_default();
        for (int i = 0; display && i < gdk_display_get_n_monitors(display); ++i) {
            GdkMonitor* monitor = gdk_display_get_monitor(display, i);
            GdkRectangle area;
            gdk_monitor_get_geometry(monitor, &area);
            const int scale = gdk_monitor_get_scale_factor(monitor);
            // Logical monitor geometry times the scale factor: 1280x720 at (1280, 0) and scale 2
            // is reported as 2560x1440 at (2560, 0).
            out.push_back({area.x * scale, area.y * scale, static_cast<std::uint32_t>(area.width * scale),
                           static_cast<std::uint32_t>(area.height * scale)});
        }
        return out;
    }

    Result<void> eval_script(std::string_view label, std::string_view script) override {
        return with_window(label, [&](NativeWindow& w) {
            // The script runs with no callback and its result is never read.
            webkit_web_view_evaluate_javascript(w.web_view, script.data(), static_cast<gssize>(script.size()),
                                                nullptr, nullptr, nullptr, nullptr, nullptr);
        });
    }

    Result<void> eval_script_then(std::string_view label, std::string_view script,
                                  std::function<void()> ran) override {
        return with_window(label, [&](NativeWindow& w) {
            // Evaluated to nothing: the result is never read, and a value of
            // the engine's is dropped as soon as it is made.
            const std::string text = std::string(script) + ";void 0";
            auto owed = std::make_unique<std::function<void()>>(std::move(ran));
            // The callback owns the function through the data pointer; release() hands it over,
            // and the callback deletes it after running it, on success and on a script error
            // alike.
            webkit_web_view_evaluate_javascript(
                w.web_view, text.data(), static_cast<gssize>(text.size()), nullptr, nullptr, nullptr,
                +[](GObject* view, GAsyncResult* result, gpointer data) {
                    std::unique_ptr<std::function<void()>> ran(static_cast<std::function<void()>*>(data));
                    g_autoptr(GError) error = nullptr;
                    auto* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
                    // The finish call hands back a reference to the result, released here unread;
                    // the GError is freed by g_autoptr.
                    if (value) g_object_unref(value);
                    (*ran)();
                },
                owed.release());
        });
    }

    Result<void> open_devtools(std::string_view label) override {
        // Devtools are checked first, so with them off an unknown label also gets this error.
        if (!options_.devtools) return make_error("developer tools are off in this build");
        return with_window(label, [](NativeWindow& w) {
            webkit_web_inspector_show(webkit_web_view_get_inspector(w.web_view));
        });
    }

    void deliver_ipc_answer(std::string_view label, std::uint64_t reply_id, std::string answer_json) override {
        auto* window = find(label);
        if (!window) return;
        auto it = window->replies.find(reply_id);
        // An unknown window or reply id drops the answer: a closed window's replies were already
        // released by the NativeWindow destructor.
        if (it == window->replies.end()) return;
        WebKitScriptMessageReply* reply = it->second;
        // The entry is erased before answering, so the same id cannot be answered twice.
        window->replies.erase(it);
        send_answer(reply, answer_json);
        // Drops the reference taken in on_script_message.
        webkit_script_message_reply_unref(reply);
    }

    std::string ipc_post_function() const override {
        // Bound at document start, before any page script could replace it.
        return "(() => { const h = window.webkit.messageHandlers.zelm; const p = h.postMessage.bind(h); "
               "return (text) => p(text).then(undefined, (e) => e.message); })()";
    }

    int run_loop() override {
        // Blocks until gtk_main_quit.
        gtk_main();
        std::lock_guard lock(exit_mutex_);
        // From here on, post refuses new tasks.
        loop_ended_ = true;
        // 0 unless stop_loop recorded a code.
        return exit_code_;
    }

    void stop_loop(int code) override {
        {
            std::lock_guard lock(exit_mutex_);
            exit_code_ = code;
            // Set before the quit runs, so tasks posted in between are refused and not left queued
            // forever.
            loop_ended_ = true;
        }
        // A null context is the default main context: the call runs at once when the caller owns
        // it, otherwise on the main thread. The gtk_main_level check skips the quit when no
        // gtk_main is running.
        g_main_context_invoke(nullptr, [](gpointer) -> gboolean {
            if (gtk_main_level() > 0) gtk_main_quit();
            return G_SOURCE_REMOVE;
        }, nullptr);
    }

    bool post(std::function<void()> task) override {
        // A task queued after the loop has been told to stop would never run;
        // the caller must hear so (an exit then ends the process itself).
        std::lock_guard lock(exit_mutex_);
        if (loop_ended_) return false;
        auto* boxed = new std::function<void()>(std::move(task));
        // The destroy notify deletes the boxed function after its single run, or when the source
        // is removed without running.
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
        return true;
    }

    // NativeDesktop
    std::vector<MonitorInfo> monitor_list() override {
        std::vector<MonitorInfo> out;
        GdkDisplay* display = gdk_display_get_default();
        for (int i = 0; display && i < gdk_display_get_n_monitors(display); ++i) {
            GdkMonitor* monitor = gdk_display_get_monitor(display, i);
            const int scale = gdk_monitor_get_scale_factor(monitor);
            GdkRectangle area, work;
            gdk_monitor_get_geometry(monitor, &area);
            gdk_monitor_get_workarea(monitor, &work);
            const char* model = gdk_monitor_get_model(monitor);
            // gdk_monitor_get_model may return null, so an empty model stands in. The bounds and
            // the work area are converted to physical pixels with the monitor's own scale.
            out.push_back(MonitorInfo{model ? model : "", physical(area, scale), physical(work, scale),
                                      static_cast<double>(scale), gdk_monitor_is_primary(monitor) != FALSE});
        }
        return out;
    }

    Result<PhysicalPoint> cursor_position() override {
        GdkDisplay* display = gdk_display_get_default();
        GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
        GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
        if (!pointer) return make_error("no pointer device");
        int x = 0, y = 0;
        // The position is logical; the scale comes from the monitor under the pointer, and is 1
        // when no monitor is found there.
        gdk_device_get_position(pointer, nullptr, &x, &y);
        GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
        const int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
        return PhysicalPoint{x * scale, y * scale};
    }

    Result<WindowTraits> window_traits(std::string_view label) override {
        auto* w = find(label);
        if (!w) return no_window(label);
        WindowTraits t;
        const char* title = gtk_window_get_title(w->window);
        t.title = title ? title : "";
        t.resizable = gtk_window_get_resizable(w->window);
        // These three come from the values stored in create_window, not from GTK.
        t.maximizable = w->maximizable;
        t.minimizable = w->minimizable;
        t.closable = gtk_window_get_deletable(w->window);
        t.always_on_top = w->always_on_top;
        t.enabled = gtk_widget_get_sensitive(GTK_WIDGET(w->window));
        const int scale = scale_of(*w);
        t.scale_factor = scale;
        gboolean dark = FALSE;
        g_autofree char* theme_name = nullptr;
        g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name",
                     &theme_name, nullptr);
        // Dark when GTK's prefer-dark flag is set or the theme name ends in "-dark", as in
        // "Adwaita-dark".
        const bool dark_theme = dark || (theme_name && g_str_has_suffix(theme_name, "-dark"));
        t.theme = dark_theme ? "dark" : "light";
        const WindowGeometry g = geometry_of(*w);
        GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w->window));
        t.inner = PhysicalRect{g.x, g.y, g.width, g.height};
        t.outer = t.inner;
        // Without a GdkWindow (not realized) inner and outer are the same rectangle. Otherwise
        // outer becomes the frame extents and inner takes the client origin, both scaled to
        // physical pixels.
        if (gdk) {
            GdkRectangle frame;
            gdk_window_get_frame_extents(gdk, &frame);
            int ox = 0, oy = 0;
            gdk_window_get_origin(gdk, &ox, &oy);
            t.outer = physical(frame, scale);
            t.inner.x = ox * scale;
            t.inner.y = oy * scale;
        }
        return t;
    }

    Result<void> toggle_maximize(std::string_view label) override {
        return with_window(label, [](NativeWindow& w) {
            gtk_window_is_maximized(w.window) ? gtk_window_unmaximize(w.window) : gtk_window_maximize(w.window);
        });
    }

    Result<void> toggle_devtools(std::string_view label) override {
        if (!options_.devtools) return make_error("developer tools are off in this build");
        return with_window(label, [](NativeWindow& w) {
            WebKitWebInspector* inspector = webkit_web_view_get_inspector(w.web_view);
            // The inspector has its own web view only while it is open, which serves as the open
            // test here.
            if (webkit_web_inspector_get_web_view(inspector)) {
                webkit_web_inspector_close(inspector);
            } else {
                webkit_web_inspector_show(inspector);
            }
        });
    }

    Result<RgbaPixels> decode_image(const std::vector<std::uint8_t>& bytes) override {
        GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
        g_autoptr(GError) error = nullptr;
        // The whole buffer is fed at once; close completes decoding and fails on truncated or
        // unrecognized data.
        if (!gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), &error) ||
            !gdk_pixbuf_loader_close(loader.get(), &error)) {
            return make_error(std::string("failed to decode image: ") + (error ? error->message : "unknown format"));
        }
        GdkPixbuf* decoded = gdk_pixbuf_loader_get_pixbuf(loader.get());
        if (!decoded) return make_error("failed to decode image: no pixels");
        // The loader owns its pixbuf, so one that already has alpha gets an extra reference. One
        // without alpha is copied with an opaque alpha channel (FALSE: no colour made
        // transparent), so every pixel is 4 bytes.
        GObjectPtr<GdkPixbuf> rgba(gdk_pixbuf_get_has_alpha(decoded) ? GDK_PIXBUF(g_object_ref(decoded))
                                                                     : gdk_pixbuf_add_alpha(decoded, FALSE, 0, 0, 0));
        RgbaPixels out;
        out.width = static_cast<std::uint32_t>(gdk_pixbuf_get_width(rgba.get()));
        out.height = static_cast<std::uint32_t>(gdk_pixbuf_get_height(rgba.get()));
        const int stride = gdk_pixbuf_get_rowstride(rgba.get());
        const guint8* pixels = gdk_pixbuf_read_pixels(rgba.get());
        out.rgba.reserve(static_cast<std::size_t>(out.width) * out.height * 4);
        for (std::uint32_t row = 0; row < out.height; ++row) {
            // Rows are copied one at a time because a row may hold padding past width*4 bytes, up
            // to rowstride.
            const guint8* line = pixels + static_cast<std::size_t>(row) * stride;
            out.rgba.insert(out.rgba.end(), line, line + static_cast<std::size_t>(out.width) * 4);
        }
        return out;
    }

private:
    // The icon at its own size and, where it is larger, at 16 pixels for
    // title bars and task lists that draw small.
    void set_default_icons() {
        const RgbaImage& image = options_.window_icon;
        // An empty image, or a buffer shorter than width*height*4 (4096 bytes for 32x32), sets no
        // icon.
        if (image.width == 0 || image.height == 0 || image.rgba.size() < std::size_t{image.width} * image.height * 4) return;
        // The pixbuf wraps the options' bytes without copying them and frees nothing.
        GObjectPtr<GdkPixbuf> full(gdk_pixbuf_new_from_data(image.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                            static_cast<int>(image.width), static_cast<int>(image.height),
                                                            static_cast<int>(image.width * 4), nullptr, nullptr));
        if (!full) return;
        // A copy owns its pixels; the options' buffer may move.
        icons_.emplace_back(gdk_pixbuf_copy(full.get()));
        // The 16x16 copy is added only when both sides exceed 16.
        if (image.width > 16 && image.height > 16) {
            icons_.emplace_back(gdk_pixbuf_scale_simple(full.get(), 16, 16, GDK_INTERP_BILINEAR));
        }
        // The default list applies to windows created later; create_window also sets the same list
        // on each window.
        with_icon_list(gtk_window_set_default_icon_list);
    }

    // GTK copies the list and takes its own references.
    template <typename F>
    void with_icon_list(F&& use) {
        if (icons_.empty()) return;
        GList* list = nullptr;
        // Walking backwards with prepend keeps icons_ order in the list.
        for (auto it = icons_.rbegin(); it != icons_.rend(); ++it) list = g_list_prepend(list, it->get());
        use(list);
        // Frees only the list nodes; the pixbufs stay owned by icons_.
        g_list_free(list);
    }

    static PhysicalRect physical(const GdkRectangle& r, int scale) {
        // Each coordinate is scaled: {10, 20, 100, 50} at scale 2 gives {20, 40, 200, 100}.
        return {r.x * scale, r.y * scale, static_cast<std::uint32_t>(r.width * scale),
                static_cast<std::uint32_t>(r.height * scale)};
    }

    NativeWindow* find(std::string_view label) {
        // std::less<> in windows_ allows lookup by string_view without building a string.
        auto it = windows_.find(label);
        return it == windows_.end() ? nullptr : it->second.get();
    }

    // Signal handlers know only the widget, so the entries are scanned for it.
    NativeWindow* find(GtkWindow* gtk_window) {
        for (auto& [label, window] : windows_) {
            if (window->window == gtk_window) return window.get();
        }
        return nullptr;
    }

    template <typename F>
    Result<void> with_window(std::string_view label, F&& action) {
        auto* window = find(label);
        if (!window) return no_window(label);
        action(*window);
        return {};
    }

    // Never below 1, so the divisions in set_window_size and set_window_position cannot divide by
    // zero.
    static int scale_of(const NativeWindow& w) { return std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(w.window))); }

    void trust_host_certificates(WebKitWebContext* context) const {
        for (const auto& trusted : options_.host_certificates) {
            GError* error = nullptr;
            // A length of -1 means the PEM text is NUL-terminated.
            GObjectPtr<GTlsCertificate> certificate(g_tls_certificate_new_from_pem(trusted.pem.c_str(), -1, &error));
            if (!certificate) {
                std::fprintf(stderr, "zelm: a certificate for %s does not parse: %s\n", trusted.host.c_str(),
                             error ? error->message : "unknown error");
                g_clear_error(&error);
                continue;
            }
            // Makes WebKit accept this certificate for that host even though it fails normal
            // validation.
            webkit_web_context_allow_tls_certificate_for_host(context, certificate.get(), trusted.host.c_str());
        }
    }

    // Gets the same scheme, download and certificate setup as the persistent context. Icons are
    // process-wide defaults and need nothing per context.
    WebKitWebContext* ephemeral_context() {
        if (!ephemeral_) {
            ephemeral_ = GObjectPtr<WebKitWebContext>(webkit_web_context_new_ephemeral());
            register_asset_scheme(ephemeral_.get(), &options_.assets);
            ask_where_downloads_go(ephemeral_.get());
            trust_host_certificates(ephemeral_.get());
        }
        return ephemeral_.get();
    }

    static void apply_config(NativeWindow& w, const WindowConfig& c) {
        GtkWindow* win = w.window;
        gtk_window_set_title(win, c.title.c_str());
        // Width and height are doubles, truncated here.
        gtk_window_set_default_size(win, static_cast<int>(c.width), static_cast<int>(c.height));
        GdkGeometry hints{};
        int mask = 0;
        if (c.min_width || c.min_height) {
            // Min hints apply when either side is given; the missing side becomes 0.
            hints.min_width = static_cast<int>(c.min_width.value_or(0));
            hints.min_height = static_cast<int>(c.min_height.value_or(0));
            mask |= GDK_HINT_MIN_SIZE;
        }
        if (c.max_width || c.max_height) {
            // A missing max side becomes G_MAXSHORT, which leaves that axis practically unbounded.
            hints.max_width = static_cast<int>(c.max_width.value_or(G_MAXSHORT));
            hints.max_height = static_cast<int>(c.max_height.value_or(G_MAXSHORT));
            mask |= GDK_HINT_MAX_SIZE;
        }
        if (mask) gtk_window_set_geometry_hints(win, nullptr, &hints, static_cast<GdkWindowHints>(mask));
        if (c.center) gtk_window_set_position(win, GTK_WIN_POS_CENTER);
        // The position applies only when both x and y are given; x alone is ignored.
        if (c.x && c.y) gtk_window_move(win, static_cast<int>(*c.x), static_cast<int>(*c.y));
        gtk_window_set_resizable(win, c.resizable);
        gtk_window_set_deletable(win, c.closable);
        gtk_window_set_decorated(win, c.decorations);
        gtk_window_set_keep_above(win, c.always_on_top);
        gtk_window_set_skip_taskbar_hint(win, c.skip_taskbar);
        gtk_window_set_focus_on_map(win, c.focus);
        if (c.maximized) gtk_window_maximize(win);
        if (c.fullscreen) gtk_window_fullscreen(win);
    }

    WindowGeometry geometry_of(NativeWindow& w) {
        WindowGeometry g;
        const int scale = scale_of(w);
        int width = 0, height = 0;
        gtk_window_get_size(w.window, &width, &height);
        // gtk_window_get_size is logical; scaled to physical to match WindowGeometry.
        g.width = static_cast<std::uint32_t>(width * scale);
        g.height = static_cast<std::uint32_t>(height * scale);
        GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window));
        if (gdk) {
            GdkRectangle frame;
            // Frame extents include the decorations, giving the outer position.
            gdk_window_get_frame_extents(gdk, &frame);
            g.x = frame.x * scale;
            g.y = frame.y * scale;
            const GdkWindowState state = gdk_window_get_state(gdk);
            g.minimized = state & GDK_WINDOW_STATE_ICONIFIED;
            g.fullscreen = state & GDK_WINDOW_STATE_FULLSCREEN;
        } else {
            int x = 0, y = 0;
            gtk_window_get_position(w.window, &x, &y);
            g.x = x * scale;
            g.y = y * scale;
        }
        g.maximized = gtk_window_is_maximized(w.window);
        g.decorated = gtk_window_get_decorated(w.window);
        g.visible = gtk_widget_get_visible(GTK_WIDGET(w.window));
        g.focused = gtk_window_is_active(w.window);
        return g;
    }

    void report(const std::string& label, WindowEventKind kind, bool focused = false) {
        // Nothing is reported before attach.
        if (events_) events_->on_window_event(WindowEvent{label, kind, focused});
    }

    void connect_signals(NativeWindow& w) {
        g_signal_connect(w.window, "delete-event", G_CALLBACK(+[](GtkWidget* widget, GdkEvent*, gpointer self) {
            auto* backend = static_cast<GtkBackend*>(self);
            auto* window = backend->find(GTK_WINDOW(widget));
            // FALSE lets the default handler destroy the window; TRUE keeps
            // it while its page asks the user.
            if (!window || !backend->events_) return FALSE;
            // True from the core lets the close go ahead.
            return backend->events_->on_close_requested(window->label) ? FALSE : TRUE;
        }), this);
        g_signal_connect(w.window, "destroy", G_CALLBACK(+[](GtkWidget* widget, gpointer self) {
            static_cast<GtkBackend*>(self)->on_destroyed(GTK_WINDOW(widget));
        }), this);
        auto on_focus = +[](GtkWidget* widget, GdkEventFocus* event, gpointer self) {
            auto* backend = static_cast<GtkBackend*>(self);
            if (auto* window = backend->find(GTK_WINDOW(widget))) {
                backend->report(window->label, WindowEventKind::Focused, event->in != 0);
            }
            // FALSE lets GTK's own focus handling run as well.
            return FALSE;
        };
        g_signal_connect(w.window, "focus-in-event", G_CALLBACK(on_focus), this);
        g_signal_connect(w.window, "focus-out-event", G_CALLBACK(on_focus), this);
        g_signal_connect(w.window, "configure-event", G_CALLBACK(+[](GtkWidget* widget, GdkEventConfigure* event,
                                                                     gpointer self) {
            static_cast<GtkBackend*>(self)->on_configure(GTK_WINDOW(widget), *event);
            return FALSE;
        }), this);
        g_signal_connect(w.web_view, "load-changed", G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event,
                                                                    gpointer self) {
            static_cast<GtkBackend*>(self)->on_load_changed(view, event);
        }), this);
        // The app's routes change the address without a load.
        g_signal_connect(w.web_view, "notify::uri", G_CALLBACK(+[](WebKitWebView* view, GParamSpec*, gpointer self) {
            auto* window = static_cast<GtkBackend*>(self)->find(view);
            const char* uri = webkit_web_view_get_uri(view);
            // Only after a commit, so an address change of a provisional load is not taken; only
            // app URLs are remembered.
            if (window && window->load_committed && uri && navigation_target(uri) == NavigationTarget::App) {
                window->app_page = uri;
            }
        }), this);
        g_signal_connect(w.web_view, "load-failed", G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent, const char* uri,
                                                                  GError*, gpointer self) {
            // TRUE suppresses WebKit's error page (see on_load_failed).
            return static_cast<GtkBackend*>(self)->on_load_failed(view, uri);
        }), this);
        g_signal_connect(w.web_view, "decide-policy", G_CALLBACK(+[](WebKitWebView* view, WebKitPolicyDecision* decision,
                                                                    WebKitPolicyDecisionType type, gpointer self) {
            auto* backend = static_cast<GtkBackend*>(self);
            auto* window = backend->find(view);
            // A view with no window entry gets WebKit's default decision.
            return window ? backend->on_decide_policy(*window, decision, type) : FALSE;
        }), this);
        g_signal_connect(w.web_view, "create", G_CALLBACK(+[](WebKitWebView* view, WebKitNavigationAction* action,
                                                              gpointer self) -> GtkWidget* {
            auto* backend = static_cast<GtkBackend*>(self);
            if (auto* window = backend->find(view)) backend->on_window_open(*window, action);
            return nullptr;  // no window is ever made for a page
        }), this);
        g_signal_connect(w.web_view, "web-process-terminated",
                         G_CALLBACK(+[](WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self) {
                             static_cast<GtkBackend*>(self)->on_web_process_terminated(view, reason);
                         }),
                         this);
        g_signal_connect(w.content.get(), "script-message-with-reply-received::zelm",
                         G_CALLBACK(+[](WebKitUserContentManager* content, JSCValue* value,
                                        WebKitScriptMessageReply* reply, gpointer self) {
                             // TRUE tells WebKit the reply is taken and will be answered.
                             return static_cast<GtkBackend*>(self)->on_script_message(content, value, reply);
                         }),
                         this);
    }

    NativeWindow* find(WebKitWebView* view) {
        for (auto& [label, window] : windows_) {
            if (window->web_view == view) return window.get();
        }
        return nullptr;
    }

    void on_destroyed(GtkWindow* gtk_window) {
        auto* window = find(gtk_window);
        if (!window) return;
        const std::string label = window->label;
        // The view's and content manager's handlers go before erase, because erasing destroys the
        // NativeWindow and its references. Destroyed is reported afterwards, so the core can no
        // longer find the window.
        g_signal_handlers_disconnect_by_data(window->web_view, this);
        g_signal_handlers_disconnect_by_data(window->content.get(), this);
        windows_.erase(label);
        report(label, WindowEventKind::Destroyed);
    }

    void on_configure(GtkWindow* gtk_window, const GdkEventConfigure& event) {
        auto* window = find(gtk_window);
        if (!window) return;
        // Configure events arrive often; only changes against the last seen values are reported,
        // as separate Moved and Resized events.
        const bool moved = event.x != window->x || event.y != window->y;
        const bool resized = event.width != window->width || event.height != window->height;
        window->x = event.x;
        window->y = event.y;
        window->width = event.width;
        window->height = event.height;
        if (moved) report(window->label, WindowEventKind::Moved);
        if (resized) report(window->label, WindowEventKind::Resized);
    }

    // Every navigation gets a fresh init script, and with it a fresh page
    // token. The old page keeps its token until the new one commits: a load
    // that ends without a new page (a 204, a download, a stop) leaves it.
    void on_load_changed(WebKitWebView* view, WebKitLoadEvent event) {
        auto* window = find(view);
        if (!window || !events_) return;
        if (event == WEBKIT_LOAD_STARTED) {
            // Asked for on each LOAD_STARTED, so every navigation gets a fresh script; earlier
            // scripts are removed first so that only this one runs.
            const std::string source = events_->page_init_script(window->label);
            window->load_committed = false;
            webkit_user_content_manager_remove_all_scripts(window->content.get());
            // Only the app's own pages get the IPC global and the token.
            static const std::string app_pattern = std::string(kAppOrigin) + "/*";
            // Static, so the pattern's c_str stays valid for every later call.
            static const char* const app_pages[] = {app_pattern.c_str(), nullptr};
            g_autoptr(WebKitUserScript) script =
                webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, app_pages, nullptr);
            webkit_user_content_manager_add_script(window->content.get(), script);
        }
        if (event == WEBKIT_LOAD_COMMITTED) {
            window->load_committed = true;
            const char* uri = webkit_web_view_get_uri(view);
            const std::string url = uri ? uri : "";
            // When the core refuses the committed page, the view goes back to the last app page;
            // with none known, nothing more is done.
            if (events_->on_page_committed(window->label, url)) {
                if (navigation_target(url) == NavigationTarget::App) window->app_page = url;
            } else if (!window->app_page.empty()) {
                webkit_web_view_load_uri(view, window->app_page.c_str());
            }
        }
        // on_web_process_terminated uses this to tell a failed start from a later crash.
        if (event == WEBKIT_LOAD_FINISHED) window->first_load_done = true;
    }

    gboolean on_load_failed(WebKitWebView* view, const char* uri) {
        auto* window = find(view);
        if (!window || !events_) return FALSE;
        // A failure before commit means the new page never arrived, so the core keeps the old
        // page's token.
        if (!window->load_committed) events_->on_page_not_committed(window->label);
        // The engine's error page would replace the app until a restart; a
        // failed load of anything but the app's own pages leaves it as it is.
        return navigation_target(uri ? uri : "") == NavigationTarget::App ? FALSE : TRUE;
    }

    gboolean on_decide_policy(NativeWindow& window, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
        if (!events_) return FALSE;
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            // Subresources and subframe documents are allowed without asking the core.
            if (!webkit_response_policy_decision_is_main_frame_main_resource(response_decision)) return FALSE;
            WebKitURIResponse* response = webkit_response_policy_decision_get_response(response_decision);
            const char* uri = webkit_uri_response_get_uri(response);
            const std::string url = uri ? uri : "";
            // Only a non-Web response can become a download; a web page's response goes to the
            // core as a Page navigation.
            if (navigation_target(url) != NavigationTarget::Web && is_download(response_decision, response)) {
                webkit_policy_decision_download(decision);  // the user picks where, or nothing happens
                return TRUE;
            }
            return decide(window, decision, url, NavigationKind::Page);
        }
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const std::string url = uri ? uri : "";
        // A new window is never opened for a page: a web page goes to the
        // system browser, anything else nowhere.
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            (void)events_->on_navigation(window.label, url, NavigationKind::Page);
            // The core sees the URL first, then WebKit is told to ignore it.
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        // Which frame a navigation is for is not told here: frames of the
        // app's pages (payment forms, bot checks) load web pages, so only a
        // clicked link is taken to be meant for the window; the rest is
        // decided once the window's page answers.
        const bool clicked = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
        return decide(window, decision, url, clicked ? NavigationKind::LinkClick : NavigationKind::Request);
    }

    // window.open() asks for a new web view without a policy decision first.
    // Its web page goes to the system browser like a link with a new-window
    // target, but only when the user asked for it: a page must not open
    // browser tabs on its own.
    void on_window_open(NativeWindow& window, WebKitNavigationAction* action) {
        if (!events_) return;
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const std::string url = uri ? uri : "";
        if (!webkit_navigation_action_is_user_gesture(action)) {
            std::fprintf(stderr, "window `%s` may not open a window without a user gesture; refused\n", window.label.c_str());
            return;
        }
        (void)events_->on_navigation(window.label, url, NavigationKind::Page);
    }

    gboolean decide(NativeWindow& window, WebKitPolicyDecision* decision, const std::string& url, NavigationKind kind) {
        // FALSE leaves WebKit's default, which loads the navigation; an ignored decision returns
        // TRUE as handled.
        if (events_->on_navigation(window.label, url, kind) == NavigationVerdict::Allow) return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    static bool is_download(WebKitResponsePolicyDecision* decision, WebKitURIResponse* response) {
        // A MIME type WebKit cannot show is a download. So is a Content-Disposition starting with
        // "attachment" in any case, as in "Attachment; filename=a.zip".
        if (!webkit_response_policy_decision_is_mime_type_supported(decision)) return true;
        SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
        const char* disposition = headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
        return disposition && g_ascii_strncasecmp(disposition, "attachment", 10) == 0;
    }

    void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason) {
        auto* window = find(view);
        if (!window) return;
        const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it exceeded its memory limit"
                          : reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API ? "it was terminated"
                                                                           : "it crashed";
        // A web process that dies before the first load finished means the app cannot start: the
        // loop is stopped with code 1. Later deaths are passed to the core.
        if (!window->first_load_done) {
            std::fprintf(stderr, "web engine failed to start for window %s: %s\n", window->label.c_str(), why);
            // Flushed so the message is out before the process ends.
            std::fflush(stderr);
            stop_loop(1);
            return;
        }
        std::fprintf(stderr, "web engine process of window %s ended: %s\n", window->label.c_str(), why);
        if (events_) events_->on_page_ended(window->label);
    }

    gboolean on_script_message(WebKitUserContentManager* content, JSCValue* value, WebKitScriptMessageReply* reply) {
        NativeWindow* window = nullptr;
        for (auto& [label, w] : windows_) {
            // Each window has its own content manager, which identifies the sender.
            if (w->content.get() == content) window = w.get();
        }
        if (!window || !events_) return FALSE;
        // A non-string is answered at once and no reply is stored.
        if (!jsc_value_is_string(value)) {
            send_answer(reply, ipc_answer_json(std::nullopt, Error("invalid IPC message: not JSON")));
            return TRUE;
        }
        // Taking the text out of the engine copies and converts all of it on
        // this thread; the length is known without that, so a message too
        // large to be read is refused first.
        GObjectPtr<JSCValue> length(jsc_value_object_get_property(value, "length"));
        // A length above kMaxIpcMessageBytes is refused before the string is converted.
        if (length && jsc_value_is_number(length.get()) &&
            jsc_value_to_double(length.get()) > static_cast<double>(kMaxIpcMessageBytes)) {
            send_answer(reply, ipc_answer_json(std::nullopt, Error(kOversizedIpcMessageUnread)));
            return TRUE;
        }
        g_autofree char* body = jsc_value_to_string(value);
        // Ids start at 1 and increase for every message of every window, so they never repeat
        // within this backend.
        const std::uint64_t id = next_reply_++;
        // This reference is held until deliver_ipc_answer or the window's destruction releases it.
        window->replies.emplace(id, webkit_script_message_reply_ref(reply));
        const char* uri = webkit_web_view_get_uri(window->web_view);
        // The origin comes from the view's current URI, not from anything in the message.
        events_->on_ipc_message(IpcMessage{window->label, origin_of(uri ? uri : ""), body, id});
        return TRUE;
    }

    GtkBackendOptions options_;
    std::vector<GObjectPtr<GdkPixbuf>> icons_;
    BackendEvents* events_ = nullptr;
    GObjectPtr<WebKitWebContext> context_;
    GObjectPtr<WebKitWebContext> ephemeral_;
    // Keyed by label with a transparent comparator for string_view lookups.
    std::map<std::string, std::unique_ptr<NativeWindow>, std::less<>> windows_;
    std::uint64_t next_reply_ = 1;
    // Guards exit_code_ and loop_ended_, which stop_loop and post may touch from other threads.
    std::mutex exit_mutex_;
    int exit_code_ = 0;
    bool loop_ended_ = false;
};

GtkBackendOptions default_gtk_options(const AppContext& context, const AppPaths& paths) {
    GtkBackendOptions options;
    options.assets = context.assets;
    // Web data and cache live in a webview subdirectory of the app's data and cache directories.
    options.website_data_dir = paths.data_dir / "webview";
    options.website_cache_dir = paths.cache_dir / "webview";
    options.window_icon = context.default_window_icon;
#ifdef ZELM_DEVTOOLS
    // A development build may still be measured without them.
    const char* devtools = std::getenv("ZELM_DEVTOOLS");
    // Devtools are on unless ZELM_DEVTOOLS is exactly "off"; without the ZELM_DEVTOOLS build macro
    // this field keeps its default.
    options.devtools = !(devtools && std::string_view(devtools) == "off");
#endif
    options.media_capture = context.media_capture;
    options.host_certificates = context.host_certificates;
    // Hardware acceleration is used only when a GPU render node is usable.
    options.gpu_compositing = gpu_render_node_usable();
    return options;
}

Result<std::unique_ptr<Backend>> make_gtk_backend(GtkBackendOptions options) {
    // gtk_init_check fails when no display can be opened; the message names DISPLAY's value.
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = std::getenv("DISPLAY");
        return make_error(std::string("cannot open display ") + (display ? display : "(DISPLAY is not set)"));
    }
    auto backend = std::make_unique<GtkBackend>(std::move(options));
    // If start fails, the backend is destroyed here and only its error is returned.
    if (auto started = backend->start(); !started) return started.error();
    return std::unique_ptr<Backend>(std::move(backend));
}

}  // namespace zelm::gtk
