#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/desktop_shell.hpp"
#include "framework/core/plugin.hpp"

namespace zelm::global_shortcut {

// Called on the main thread for each press and release of every registered
// shortcut, whoever registered it.
using ShortcutHandler = std::function<void(AppHandle& app, const Hotkey& shortcut, bool pressed)>;

// System-wide shortcuts over the desktop shell. The host registers its own
// with register_shortcut; pages use register/unregister/is_registered with
// accelerator texts and hear their presses on a callback.
class GlobalShortcutPlugin final : public Plugin {
public:
    GlobalShortcutPlugin(ShortcutHandler handler, std::shared_ptr<DesktopShell> shell);

    std::string_view name() const override { return "global-shortcut"; }
    Result<void> setup(AppHandle& app) override;
    CommandTable commands() override;

    Result<void> register_shortcut(const Hotkey& hotkey);
    bool is_registered(const Hotkey& hotkey) const { return entries_.count(hotkey.to_string()) > 0; }

private:
    struct PageChannel {
        std::string window_label;
        std::uint64_t handler = 0;
        std::string text;  // the accelerator as the page wrote it
    };
    struct Entry {
        Hotkey hotkey;
        std::optional<PageChannel> page;
    };

    Result<void> add(const Hotkey& hotkey, std::optional<PageChannel> page);
    void on_state(const std::string& key, bool pressed);

    ShortcutHandler handler_;
    std::shared_ptr<DesktopShell> shell_;
    AppHandle* app_ = nullptr;
    std::map<std::string, Entry> entries_;  // by Hotkey::to_string()
};

PluginPtr make_global_shortcut_plugin(ShortcutHandler handler, std::shared_ptr<DesktopShell> shell);

}  // namespace zelm::global_shortcut
