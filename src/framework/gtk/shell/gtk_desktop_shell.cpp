#include "gtk_desktop_shell.hpp"

#include <fcntl.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <sstream>
#include <vector>

#include "indicator_tray.hpp"
#include "libnotify_notifier.hpp"
#include "status_tray.hpp"
#include "x11_hotkeys.hpp"

namespace zelm::gtk {
namespace {

class GtkDesktopShell final : public DesktopShell {
public:
    ~GtkDesktopShell() override {
        if (control_watch_) g_source_remove(control_watch_);
        if (control_) g_io_channel_unref(control_);
    }

    Result<void> add_tray_icon(TrayIconSpec spec) override {
        start_control();
        auto tray = make_tray(std::move(spec));
        if (!tray) return tray.error();
        trays_.push_back(std::move(*tray));
        return {};
    }

    Result<void> register_hotkey(const Hotkey& hotkey, std::function<void(bool)> on_state) override {
        if (!hotkeys_) {
            auto made = make_x11_hotkeys();
            if (!made) return made.error();
            hotkeys_ = std::move(*made);
        }
        return hotkeys_->grab(hotkey, std::move(on_state));
    }

    void unregister_hotkey(const Hotkey& hotkey) override {
        if (hotkeys_) hotkeys_->ungrab(hotkey);
    }

    Result<void> notify(DesktopNotification notification) override {
        const char* name = g_get_application_name();
        return show_notification(name ? name : "zelm-desktop", std::move(notification));
    }

    bool notifications_available() override { return notification_service_answers(); }

private:
    // Panels of the item protocol where the session has one; the XEmbed
    // system tray otherwise, which exists on X11 only.
    static Result<std::unique_ptr<StatusTray>> make_tray(TrayIconSpec spec) {
        if (status_notifier_watcher_present()) return make_indicator_tray(std::move(spec));
        if (!GDK_IS_X11_DISPLAY(gdk_display_get_default())) return Error("this desktop has no tray");
        return make_status_tray(std::move(spec));
    }

    void start_control() {
        if (control_started_) return;
        control_started_ = true;
        const char* path = std::getenv("ZELM_SHELL_CONTROL");
        if (!path || !*path) return;
        // Read-write, so the FIFO never reports end-of-file between writers.
        const int fd = ::open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        control_ = g_io_channel_unix_new(fd);
        g_io_channel_set_close_on_unref(control_, TRUE);
        control_watch_ = g_io_add_watch(control_, G_IO_IN, &GtkDesktopShell::on_control, this);
    }

    static gboolean on_control(GIOChannel* channel, GIOCondition, gpointer self_ptr) {
        auto* self = static_cast<GtkDesktopShell*>(self_ptr);
        gchar* line = nullptr;
        while (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) == G_IO_STATUS_NORMAL && line) {
            std::istringstream words(line);
            g_free(line);
            line = nullptr;
            std::string verb, tray_id, what;
            words >> verb >> tray_id >> what;
            for (const auto& tray : self->trays_) {
                if (tray->spec().id != tray_id) continue;
                if (verb == "menu") tray->play_menu(what);
                if (verb == "click") {
                    tray->play_click(what == "right"    ? TrayIconEvent::Button::Right
                                     : what == "middle" ? TrayIconEvent::Button::Middle
                                                        : TrayIconEvent::Button::Left);
                }
            }
        }
        return G_SOURCE_CONTINUE;
    }

    std::vector<std::unique_ptr<StatusTray>> trays_;
    std::unique_ptr<X11Hotkeys> hotkeys_;
    bool control_started_ = false;
    GIOChannel* control_ = nullptr;
    guint control_watch_ = 0;
};

}  // namespace

std::shared_ptr<DesktopShell> make_gtk_desktop_shell() { return std::make_shared<GtkDesktopShell>(); }

}  // namespace zelm::gtk
