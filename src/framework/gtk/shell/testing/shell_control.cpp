/*
 * Turns lines written to a FIFO into tray clicks and menu choices on a GtkDesktopShell.
 * play_shell_control opens the FIFO and hangs a GLib watch on it, and on_line parses each line the
 * watch delivers and calls the shell.
 */
#include "shell_control.hpp"

#include <fcntl.h>
#include <gtk/gtk.h>

#include <sstream>
#include <string>

namespace zelm::gtk::testing {
namespace {

// Watch data that keeps the shell alive as long as the watch lasts; the watch's destroy notify
// deletes it.
struct Control {
    std::shared_ptr<GtkDesktopShell> shell;
};

gboolean on_line(GIOChannel* channel, GIOCondition, gpointer data) {
    auto& shell = *static_cast<Control*>(data)->shell;
    gchar* line = nullptr;
    // Drains every line available now; the loop stops when the non-blocking read has nothing more
    // to give.
    while (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) == G_IO_STATUS_NORMAL && line) {
        std::istringstream words(line);
        g_free(line);
        line = nullptr;
        std::string verb, tray_id, what;
        words >> verb >> tray_id >> what;
        if (verb == "menu") shell.play_tray_menu(tray_id, what);
        // An unrecognised verb does nothing, and any button word other than right or middle clicks
        // left.
        if (verb == "click") {
            shell.play_tray_click(tray_id, what == "right"    ? TrayIconEvent::Button::Right
                                           : what == "middle" ? TrayIconEvent::Button::Middle
                                                              : TrayIconEvent::Button::Left);
        }
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

void play_shell_control(std::shared_ptr<GtkDesktopShell> shell, const std::filesystem::path& fifo) {
    // Read-write, so the FIFO never reports end-of-file between writers.
    const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    GIOChannel* channel = g_io_channel_unix_new(fd);
    g_io_channel_set_close_on_unref(channel, TRUE);
    g_io_add_watch_full(channel, G_PRIORITY_DEFAULT, G_IO_IN, on_line, new Control{std::move(shell)},
                        [](gpointer data) { delete static_cast<Control*>(data); });
    g_io_channel_unref(channel);  // the watch holds it
}

}  // namespace zelm::gtk::testing
