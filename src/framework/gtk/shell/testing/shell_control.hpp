#pragma once

#include <filesystem>
#include <memory>

#include "framework/gtk/shell/gtk_desktop_shell.hpp"

namespace zelm::gtk::testing {

// Reads lines from the FIFO at `fifo` on the GTK main loop and plays them on
// the shell's tray icons: "menu <tray-id> <item-id>" chooses a menu item,
// "click <tray-id> left|right|middle" clicks the icon. Lives as long as the
// process; a FIFO that cannot be opened is ignored.
void play_shell_control(std::shared_ptr<GtkDesktopShell> shell, const std::filesystem::path& fifo);

}  // namespace zelm::gtk::testing
