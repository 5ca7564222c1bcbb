/*
 * Draws a tray icon with the deprecated GtkStatusIcon, which shows in an X11 system tray through
 * XEmbed. build makes the icon from the spec's image, tooltip and menu, and routes both button
 * presses and releases to one handler that reports clicks and double-clicks to the spec and pops
 * the menu up. play_click replays the same press, popup and release for scripted runs; build also
 * freezes the plug's updates once to balance the tray host's map.
 */
#include "status_tray.hpp"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "framework/gtk/gobject_ptr.hpp"
#include "tray_menu.hpp"

namespace zelm::gtk {
namespace {

// GtkStatusIcon and gtk_menu_popup are deprecated, so their warnings are silenced up to the
// matching end below.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

class GtkStatusTray final : public StatusTray {
public:
    explicit GtkStatusTray(TrayIconSpec spec) : spec_(std::move(spec)) {}

    // The menu was sunk to a reference in build_menu, so it is destroyed and then released.
    ~GtkStatusTray() override {
        if (menu_) {
            gtk_widget_destroy(menu_);
            g_object_unref(menu_);
        }
        if (icon_) g_object_unref(icon_);
    }

    Result<void> build() {
        icon_ = gtk_status_icon_new();
        if (!icon_) return Error("failed to create the tray icon");
        const RgbaImage& image = tray_image_or_blank(spec_);
        // g_bytes_new copies the pixels, so the pixbuf does not depend on the spec's image staying
        // alive.
        auto* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
        GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8,
                                                               static_cast<int>(image.width),
                                                               static_cast<int>(image.height),
                                                               static_cast<int>(image.width * 4)));
        g_bytes_unref(bytes);
        // If the pixbuf cannot be made, the icon is shown without an image rather than failing.
        if (pixbuf) gtk_status_icon_set_from_pixbuf(icon_, pixbuf.get());
        gtk_status_icon_set_name(icon_, spec_.id.c_str());
        gtk_status_icon_set_title(icon_, spec_.tooltip.c_str());
        if (!spec_.tooltip.empty()) gtk_status_icon_set_tooltip_text(icon_, spec_.tooltip.c_str());
        // An empty menu spec leaves menu_ null, so no click ever pops a menu.
        if (!spec_.menu.empty()) build_menu();
        g_signal_connect(icon_, "button-press-event", G_CALLBACK(on_button), this);
        g_signal_connect(icon_, "button-release-event", G_CALLBACK(on_button), this);
        gtk_status_icon_set_visible(icon_, TRUE);
        balance_tray_map();
        return {};
    }

    const TrayIconSpec& spec() const override { return spec_; }

    void play_click(TrayIconEvent::Button button) override {
        // Maps to GDK button numbers: Left is 1, Middle 2, anything else 3.
        const guint number = button == TrayIconEvent::Button::Left ? 1 : button == TrayIconEvent::Button::Middle ? 2 : 3;
        report({TrayIconEvent::Kind::Click, button, TrayIconEvent::State::Down});
        maybe_popup(number, GDK_CURRENT_TIME);
        report({TrayIconEvent::Kind::Click, button, TrayIconEvent::State::Up});
    }

    void play_menu(const std::string& item_id) override {
        if (spec_.on_menu_event) spec_.on_menu_event(item_id);
    }

private:
    // The icon is an XEmbed plug that the tray host maps, not GTK. GDK thaws a
    // toplevel's updates on every MapNotify, expecting the freeze that its
    // own show makes, so the host's map would thaw a count of zero and log a
    // critical. The one freeze here stands in for that show's.
    void balance_tray_map() {
#ifdef GDK_WINDOWING_X11
        GdkDisplay* display = gdk_display_get_default();
        if (!display || !GDK_IS_X11_DISPLAY(display)) return;
        const guint32 xid = gtk_status_icon_get_x11_window_id(icon_);
        if (xid == 0) return;
        if (GdkWindow* plug = gdk_x11_window_lookup_for_display(display, xid)) {
            gdk_window_freeze_toplevel_updates_libgtk_only(plug);
        }
#endif
    }

    void build_menu() {
        menu_ = build_tray_menu(spec_.menu, [this](const std::string& id) { play_menu(id); });
        g_object_ref_sink(menu_);
    }

    void report(const TrayIconEvent& event) const {
        if (spec_.on_icon_event) spec_.on_icon_event(event);
    }

    void maybe_popup(guint button, guint32 time) {
        if (!menu_) return;
        // The right button always pops the menu, the left only when the spec asks for it, the
        // middle never.
        if (button == 3 || (button == 1 && spec_.show_menu_on_left_click)) {
            gtk_menu_popup(GTK_MENU(menu_), nullptr, nullptr, gtk_status_icon_position_menu, icon_, button, time);
        }
    }

    static gboolean on_button(GtkStatusIcon*, GdkEventButton* event, gpointer self_ptr) {
        auto* self = static_cast<GtkStatusTray*>(self_ptr);
        // Any button other than 1 or 2 is reported as Right.
        const auto button = event->button == 1   ? TrayIconEvent::Button::Left
                            : event->button == 2 ? TrayIconEvent::Button::Middle
                                                 : TrayIconEvent::Button::Right;
        // GDK delivers the plain presses before a double or triple press, so each click was
        // already reported; the extra event becomes one DoubleClick and no popup.
        if (event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS) {
            self->report({TrayIconEvent::Kind::DoubleClick, button, TrayIconEvent::State::Down});
            return TRUE;
        }
        const bool down = event->type == GDK_BUTTON_PRESS;
        self->report({TrayIconEvent::Kind::Click, button, down ? TrayIconEvent::State::Down : TrayIconEvent::State::Up});
        // The menu pops up on press only, with the event's time.
        if (down) self->maybe_popup(event->button, event->time);
        return TRUE;
    }

    TrayIconSpec spec_;
    GtkStatusIcon* icon_ = nullptr;
    GtkWidget* menu_ = nullptr;
};

G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace

Result<std::unique_ptr<StatusTray>> make_status_tray(TrayIconSpec spec) {
    auto tray = std::make_unique<GtkStatusTray>(std::move(spec));
    if (auto built = tray->build(); !built) return built.error();
    return std::unique_ptr<StatusTray>(std::move(tray));
}

}  // namespace zelm::gtk
