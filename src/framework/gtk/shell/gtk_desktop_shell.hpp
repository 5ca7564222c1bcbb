#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/core/desktop_shell.hpp"

namespace zelm::gtk {

// Tray icons as StatusNotifierItems where the session bus has a watcher, as
// GtkStatusIcons (XEmbed system tray) on other X11 desktops; global hot-keys
// as X11 key grabs on the root window (none under Wayland); notifications
// through libnotify. Nothing native is made until first use, so the shell may
// be created before GTK is initialised; every call then belongs on the GTK
// main thread.
class GtkDesktopShell : public DesktopShell {
public:
    // What a user's click or menu choice on one of the tray icons does, for
    // end-to-end runs where a popped-up menu cannot be clicked by item. An
    // unknown icon or item does nothing.
    virtual void play_tray_click(std::string_view tray_id, TrayIconEvent::Button button) = 0;
    virtual void play_tray_menu(std::string_view tray_id, const std::string& item_id) = 0;
};

std::shared_ptr<GtkDesktopShell> make_gtk_desktop_shell();

}  // namespace zelm::gtk
