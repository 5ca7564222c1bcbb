#include "indicator_tray.hpp"

#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <string>

#include "connection_async_init.hpp"
#include "framework/gtk/gobject_ptr.hpp"
#include "tray_menu.hpp"

namespace zelm::gtk {
namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kNameChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

// The item protocol carries icons by name or file, never as pixels: the image
// goes to an owner-only folder of the user's runtime directory and is
// renamed into place, so a panel never reads a half-written file.
Result<std::string> write_icon(const TrayIconSpec& spec, std::string& folder) {
    const std::string base = std::string(g_get_user_runtime_dir()) + "/" + (g_get_prgname() ? g_get_prgname() : "zelm") +
                             "-tray";
    if (g_mkdir_with_parents(base.c_str(), 0700) != 0) return Error("cannot create the tray icon folder");
    folder = base;
    g_autofree char* canonical = g_strcanon(g_strdup(spec.id.c_str()), kNameChars, '_');
    const std::string name = canonical;
    const RgbaImage& image = tray_image_or_blank(spec);
    GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_data(image.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                          static_cast<int>(image.width),
                                                          static_cast<int>(image.height),
                                                          static_cast<int>(image.width * 4), nullptr, nullptr));
    if (!pixbuf) return Error("cannot draw the tray icon");
    const std::string path = folder + "/" + name + ".png";
    const std::string partial = path + ".part";
    if (!gdk_pixbuf_save(pixbuf.get(), partial.c_str(), "png", nullptr, nullptr) ||
        g_rename(partial.c_str(), path.c_str()) != 0) {
        g_unlink(partial.c_str());
        return Error("cannot write the tray icon");
    }
    return name;
}

// The indicator starts watching for the panel's name before it asks for its
// own session-bus connection, and on the name builds the proxy it registers
// through, on that connection. GIO answers an asynchronous g_bus_get from a
// worker thread even when the connection is long up, so the two answers come
// in no set order: on a busy machine the name can come first, the proxy is
// then asked for on no connection, and the item is never offered. While the
// indicator is made, connections answer from the calling thread instead, so
// both answers are queued on the main loop before it runs again; the watch
// only sends its query for the name from its own answer, so the reply comes
// after the indicator has its connection. A caller in another thread meanwhile
// just has its connection set up in its own thread.
void init_in_calling_thread(GAsyncInitable* initable, int, GCancellable* cancellable, GAsyncReadyCallback done,
                            gpointer data) {
    GTask* task = g_task_new(initable, cancellable, done, data);
    finish_connection_init(task);
    g_object_unref(task);
}

class IndicatorTray final : public StatusTray {
public:
    explicit IndicatorTray(TrayIconSpec spec) : spec_(std::move(spec)) {}

    ~IndicatorTray() override {
        if (indicator_) g_object_unref(indicator_);
        if (menu_) {
            gtk_widget_destroy(menu_);
            g_object_unref(menu_);
        }
    }

    Result<void> build() {
        std::string folder;
        auto icon = write_icon(spec_, folder);
        if (!icon) return icon.error();
        {
            ConnectionAsyncInit in_order(init_in_calling_thread);
            indicator_ = app_indicator_new_with_path(spec_.id.c_str(), icon->c_str(),
                                                     APP_INDICATOR_CATEGORY_APPLICATION_STATUS, folder.c_str());
        }
        if (!indicator_) return Error("failed to create the tray item");
        // The library exports no tooltip of its own; panels show the title in its place.
        app_indicator_set_title(indicator_, spec_.tooltip.c_str());
        app_indicator_set_icon_full(indicator_, icon->c_str(), spec_.tooltip.c_str());
        // An item is only exported with a menu; an icon without one gets an
        // empty menu, so a click still does nothing.
        menu_ = build_tray_menu(spec_.menu, [this](const std::string& item) { play_menu(item); });
        g_object_ref_sink(menu_);
        app_indicator_set_menu(indicator_, GTK_MENU(menu_));
        app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
        return {};
    }

    const TrayIconSpec& spec() const override { return spec_; }

    // The item protocol as this library speaks it has no plain activation: a
    // click opens the menu, and no pointer event reaches the handler.
    void play_click(TrayIconEvent::Button) override {}

    void play_menu(const std::string& item_id) override {
        if (spec_.on_menu_event) spec_.on_menu_event(item_id);
    }

private:
    TrayIconSpec spec_;
    AppIndicator* indicator_ = nullptr;
    GtkWidget* menu_ = nullptr;
};

}  // namespace

bool status_notifier_watcher_present() {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) return false;
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", kWatcherName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &error);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    return owned != FALSE;
}

Result<std::unique_ptr<StatusTray>> make_indicator_tray(TrayIconSpec spec) {
    auto tray = std::make_unique<IndicatorTray>(std::move(spec));
    if (auto built = tray->build(); !built) return built.error();
    return std::unique_ptr<StatusTray>(std::move(tray));
}

}  // namespace zelm::gtk
