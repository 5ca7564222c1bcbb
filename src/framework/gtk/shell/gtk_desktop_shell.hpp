#pragma once

#include <memory>

#include "framework/core/desktop_shell.hpp"

namespace zelm::gtk {

// Tray icons as StatusNotifierItems where the session bus has a watcher, as
// GtkStatusIcons (XEmbed system tray) on other X11 desktops; global hot-keys
// as X11 key grabs on the root window (none under Wayland); notifications
// through libnotify. Nothing
// native is made until first use, so the shell may be created before GTK is
// initialised; every call then belongs on the GTK main thread.
//
// When ZELM_SHELL_CONTROL names a FIFO, the shell also reads lines from it
// that play the user on its tray icons ("menu <tray-id> <item-id>",
// "click <tray-id> left|right|middle"), for end-to-end runs where a popped-up
// menu cannot be clicked by item.
std::shared_ptr<DesktopShell> make_gtk_desktop_shell();

}  // namespace zelm::gtk
