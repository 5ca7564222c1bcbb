#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/desktop_shell.hpp"

namespace zelm::gtk {

// A floating GtkMenu of the entries, shown; choosing an item calls on_item
// with its id. The callback lives as long as the menu.
GtkWidget* build_tray_menu(const std::vector<TrayMenuEntry>& entries,
                           std::function<void(const std::string& item_id)> on_item);

// The icon's image, or a transparent 32x32 one when it has none (or a
// malformed one): a tray shrinks an icon without pixels to nothing.
const RgbaImage& tray_image_or_blank(const TrayIconSpec& spec);

}  // namespace zelm::gtk
