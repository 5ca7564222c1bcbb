#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/core/desktop_shell.hpp"

namespace zelm::testing {

// A desktop shell that keeps what it was asked for, so that tests can play
// the user: click tray icons and menu items, press hot-keys, click
// notifications.
class FakeDesktopShell final : public DesktopShell {
public:
    std::vector<TrayIconSpec> trays;
    std::map<std::string, std::function<void(bool)>> hotkeys;  // by Hotkey::to_string()
    std::vector<DesktopNotification> notifications;
    std::set<std::string> taken_hotkeys;  // held by "another program"
    bool fail_tray = false;
    bool fail_notify = false;
    bool notification_service = true;

    Result<void> add_tray_icon(TrayIconSpec spec) override {
        if (fail_tray) return Error("no tray host");
        trays.push_back(std::move(spec));
        return {};
    }
    Result<void> register_hotkey(const Hotkey& hotkey, std::function<void(bool)> on_state) override {
        const auto name = hotkey.to_string();
        if (taken_hotkeys.count(name) || hotkeys.count(name)) return Error("hot-key " + name + " is already taken");
        hotkeys[name] = std::move(on_state);
        return {};
    }
    void unregister_hotkey(const Hotkey& hotkey) override { hotkeys.erase(hotkey.to_string()); }
    Result<void> notify(DesktopNotification notification) override {
        if (fail_notify) return Error("no notification service");
        notifications.push_back(std::move(notification));
        return {};
    }

    bool notifications_available() override { return notification_service; }

    const TrayIconSpec* tray(const std::string& id) const {
        for (const auto& t : trays) {
            if (t.id == id) return &t;
        }
        return nullptr;
    }
    void click_menu(const std::string& tray_id, const std::string& item_id) const {
        if (const auto* t = tray(tray_id); t && t->on_menu_event) t->on_menu_event(item_id);
    }
    void tray_event(const std::string& tray_id, TrayIconEvent event) const {
        if (const auto* t = tray(tray_id); t && t->on_icon_event) t->on_icon_event(event);
    }
    // True when someone holds the hot-key and heard it.
    bool key(const std::string& name, bool pressed) const {
        const auto it = hotkeys.find(name);
        if (it == hotkeys.end()) return false;
        it->second(pressed);
        return true;
    }
};

}  // namespace zelm::testing
