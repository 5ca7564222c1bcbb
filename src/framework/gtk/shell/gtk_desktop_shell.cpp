/*
 * Implements the GTK desktop shell by handing each call to a helper: tray icons go to the item
 * protocol or the XEmbed tray, hot-keys to one X11 grabber made on first registration,
 * notifications to libnotify. Tray icons are kept in the order they were added and found again by
 * the id in their spec, so scripted clicks and menu choices reach the matching icon.
 */
#include "gtk_desktop_shell.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <vector>

#include "indicator_tray.hpp"
#include "libnotify_notifier.hpp"
#include "status_tray.hpp"
#include "x11_hotkeys.hpp"

namespace zelm::gtk {
namespace {

class NativeDesktopShell final : public GtkDesktopShell {
public:
    Result<void> add_tray_icon(TrayIconSpec spec) override {
        auto tray = make_tray(std::move(spec));
        if (!tray) return tray.error();
        trays_.push_back(std::move(*tray));
        return {};
    }

    Result<void> register_hotkey(const Hotkey& hotkey, std::function<void(bool)> on_state) override {
        // If making the grabber fails nothing is stored, so the next registration tries again.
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
        // Falls back to a fixed name when GLib has no application name set.
        return show_notification(name ? name : "zelm-desktop", std::move(notification));
    }

    bool notifications_available() override { return notification_service_answers(); }

    void play_tray_click(std::string_view tray_id, TrayIconEvent::Button button) override {
        if (auto* tray = find_tray(tray_id)) tray->play_click(button);
    }

    void play_tray_menu(std::string_view tray_id, const std::string& item_id) override {
        if (auto* tray = find_tray(tray_id)) tray->play_menu(item_id);
    }

private:
    // Linear search; with duplicate ids the first icon added wins.
    StatusTray* find_tray(std::string_view id) const {
        for (const auto& tray : trays_) {
            if (tray->spec().id == id) return tray.get();
        }
        return nullptr;
    }

    // Panels of the item protocol where the session has one; the XEmbed
    // system tray otherwise, which exists on X11 only.
    static Result<std::unique_ptr<StatusTray>> make_tray(TrayIconSpec spec) {
        if (status_notifier_watcher_present()) return make_indicator_tray(std::move(spec));
        if (!GDK_IS_X11_DISPLAY(gdk_display_get_default())) return Error("this desktop has no tray");
        return make_status_tray(std::move(spec));
    }

    std::vector<std::unique_ptr<StatusTray>> trays_;
    // Null until a hot-key is registered; unregistering before then does nothing.
    std::unique_ptr<X11Hotkeys> hotkeys_;
};

}  // namespace

std::shared_ptr<GtkDesktopShell> make_gtk_desktop_shell() { return std::make_shared<NativeDesktopShell>(); }

}  // namespace zelm::gtk
