#include "status_tray.hpp"

#include <gtk/gtk.h>

#include "framework/gtk/gobject_ptr.hpp"

namespace zelm::gtk {
namespace {

// "CmdOrCtrl+Shift+A" in GTK's accelerator syntax, "<Control><Shift>a".
std::string gtk_accelerator(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find('+', start), text.size());
        std::string token = text.substr(start, end - start);
        start = end + 1;
        std::string low;
        for (const char c : token) low += static_cast<char>(g_ascii_tolower(c));
        if (low == "cmdorctrl" || low == "commandorcontrol" || low == "ctrl" || low == "control") {
            out += "<Control>";
        } else if (low == "shift") {
            out += "<Shift>";
        } else if (low == "alt") {
            out += "<Alt>";
        } else if (low == "super" || low == "cmd" || low == "command") {
            out += "<Super>";
        } else {
            out += low;
        }
    }
    return out;
}

G_GNUC_BEGIN_IGNORE_DEPRECATIONS

class GtkStatusTray final : public StatusTray {
public:
    explicit GtkStatusTray(TrayIconSpec spec) : spec_(std::move(spec)) {}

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
        // An icon without an image is a blank slot of the usual size, as on
        // other desktops; an XEmbed tray would shrink it to a pixel.
        const bool has_image = spec_.image && spec_.image->width > 0 && spec_.image->height > 0 &&
                               spec_.image->rgba.size() >= std::size_t{spec_.image->width} * spec_.image->height * 4;
        const RgbaImage blank{std::vector<std::uint8_t>(32 * 32 * 4, 0), 32, 32};
        const RgbaImage& image = has_image ? *spec_.image : blank;
        auto* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
        GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8,
                                                               static_cast<int>(image.width),
                                                               static_cast<int>(image.height),
                                                               static_cast<int>(image.width * 4)));
        g_bytes_unref(bytes);
        if (pixbuf) gtk_status_icon_set_from_pixbuf(icon_, pixbuf.get());
        gtk_status_icon_set_name(icon_, spec_.id.c_str());
        gtk_status_icon_set_title(icon_, spec_.tooltip.c_str());
        if (!spec_.tooltip.empty()) gtk_status_icon_set_tooltip_text(icon_, spec_.tooltip.c_str());
        if (!spec_.menu.empty()) build_menu();
        g_signal_connect(icon_, "button-press-event", G_CALLBACK(on_button), this);
        g_signal_connect(icon_, "button-release-event", G_CALLBACK(on_button), this);
        gtk_status_icon_set_visible(icon_, TRUE);
        return {};
    }

    const TrayIconSpec& spec() const override { return spec_; }

    void play_click(TrayIconEvent::Button button) override {
        const guint number = button == TrayIconEvent::Button::Left ? 1 : button == TrayIconEvent::Button::Middle ? 2 : 3;
        report({TrayIconEvent::Kind::Click, button, TrayIconEvent::State::Down});
        maybe_popup(number, GDK_CURRENT_TIME);
        report({TrayIconEvent::Kind::Click, button, TrayIconEvent::State::Up});
    }

    void play_menu(const std::string& item_id) override {
        if (spec_.on_menu_event) spec_.on_menu_event(item_id);
    }

private:
    void build_menu() {
        menu_ = gtk_menu_new();
        g_object_ref_sink(menu_);
        for (const auto& entry : spec_.menu) {
            GtkWidget* item = nullptr;
            if (entry.separator) {
                item = gtk_separator_menu_item_new();
            } else {
                item = gtk_menu_item_new_with_label(entry.text.c_str());
                gtk_widget_set_sensitive(item, entry.enabled);
                if (entry.accelerator) {
                    guint key = 0;
                    GdkModifierType mods{};
                    gtk_accelerator_parse(gtk_accelerator(*entry.accelerator).c_str(), &key, &mods);
                    if (auto* label = gtk_bin_get_child(GTK_BIN(item)); label && GTK_IS_ACCEL_LABEL(label) && key) {
                        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, mods);
                    }
                }
                g_object_set_data_full(G_OBJECT(item), "zelm-id", g_strdup(entry.id.c_str()), g_free);
                g_signal_connect(item, "activate", G_CALLBACK(on_item), this);
            }
            gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item);
        }
        gtk_widget_show_all(menu_);
    }

    void report(const TrayIconEvent& event) const {
        if (spec_.on_icon_event) spec_.on_icon_event(event);
    }

    void maybe_popup(guint button, guint32 time) {
        if (!menu_) return;
        if (button == 3 || (button == 1 && spec_.show_menu_on_left_click)) {
            gtk_menu_popup(GTK_MENU(menu_), nullptr, nullptr, gtk_status_icon_position_menu, icon_, button, time);
        }
    }

    static gboolean on_button(GtkStatusIcon*, GdkEventButton* event, gpointer self_ptr) {
        auto* self = static_cast<GtkStatusTray*>(self_ptr);
        const auto button = event->button == 1   ? TrayIconEvent::Button::Left
                            : event->button == 2 ? TrayIconEvent::Button::Middle
                                                 : TrayIconEvent::Button::Right;
        if (event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS) {
            self->report({TrayIconEvent::Kind::DoubleClick, button, TrayIconEvent::State::Down});
            return TRUE;
        }
        const bool down = event->type == GDK_BUTTON_PRESS;
        self->report({TrayIconEvent::Kind::Click, button, down ? TrayIconEvent::State::Down : TrayIconEvent::State::Up});
        if (down) self->maybe_popup(event->button, event->time);
        return TRUE;
    }

    static void on_item(GtkMenuItem* item, gpointer self_ptr) {
        auto* self = static_cast<GtkStatusTray*>(self_ptr);
        const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "zelm-id"));
        if (id) self->play_menu(id);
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
