/*
 * Builds the GtkMenu for a tray icon from TrayMenuEntry values, shows each accelerator after
 * translating its text into GTK's syntax, and routes every item's activation through one callback
 * that the menu owns. It also supplies a fallback image for icons whose pixels are missing or too
 * short.
 */
#include "tray_menu.hpp"

#include <memory>

namespace zelm::gtk {
namespace {

// "CmdOrCtrl+Shift+A" in GTK's accelerator syntax, "<Control><Shift>a".
std::string gtk_accelerator(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    // The `<=` visits the token after the last '+', or the whole text when there is none; unknown
    // tokens pass through lowercased, so "Alt+F4" becomes "<Alt>f4".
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

using ItemCallback = std::function<void(const std::string&)>;

// Items keep their id as object data, and every item of one menu shares the same callback pointer;
// separators get no id and no handler.
void on_activate(GtkMenuItem* item, gpointer callback) {
    const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "zelm-id"));
    if (id) (*static_cast<ItemCallback*>(callback))(id);
}

}  // namespace

GtkWidget* build_tray_menu(const std::vector<TrayMenuEntry>& entries, ItemCallback on_item) {
    GtkWidget* menu = gtk_menu_new();
    // Owned by the menu from here on; it goes when the menu is finalised.
    auto owned = std::make_unique<ItemCallback>(std::move(on_item));
    ItemCallback* callback = owned.get();
    // The destroy notify rewraps the pointer in a temporary unique_ptr, which deletes the callback
    // at once.
    g_object_set_data_full(G_OBJECT(menu), "zelm-on-item", owned.release(),
                           [](gpointer data) { std::unique_ptr<ItemCallback>(static_cast<ItemCallback*>(data)); });
    for (const auto& entry : entries) {
        GtkWidget* item = nullptr;
        if (entry.separator) {
            item = gtk_separator_menu_item_new();
        } else {
            item = gtk_menu_item_new_with_label(entry.text.c_str());
            gtk_widget_set_sensitive(item, entry.enabled);
            if (entry.accelerator) {
                guint key = 0;
                GdkModifierType mods{};
                // Text GTK cannot parse leaves key at 0, and then no shortcut is shown; this only
                // labels the item, and nothing here binds the keys.
                gtk_accelerator_parse(gtk_accelerator(*entry.accelerator).c_str(), &key, &mods);
                if (auto* label = gtk_bin_get_child(GTK_BIN(item)); label && GTK_IS_ACCEL_LABEL(label) && key) {
                    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, mods);
                }
            }
            g_object_set_data_full(G_OBJECT(item), "zelm-id", g_strdup(entry.id.c_str()), g_free);
            g_signal_connect(item, "activate", G_CALLBACK(on_activate), callback);
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    gtk_widget_show_all(menu);
    return menu;
}

const RgbaImage& tray_image_or_blank(const TrayIconSpec& spec) {
    static const RgbaImage blank{std::vector<std::uint8_t>(32 * 32 * 4, 0), 32, 32};
    const auto& image = spec.image;
    // A 16x16 image, for example, needs at least 1024 bytes of RGBA; a shorter buffer or a zero
    // size falls back to the static blank.
    const bool usable = image && image->width > 0 && image->height > 0 &&
                        image->rgba.size() >= std::size_t{image->width} * image->height * 4;
    return usable ? *image : blank;
}

}  // namespace zelm::gtk
