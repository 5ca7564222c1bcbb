/*
 * Registers system-wide hotkeys with the desktop shell and routes their presses. add grabs a
 * hotkey and records it in entries_ under its canonical string. The shell then calls on_state with
 * that string, and on_state forwards the press to the page's callback (if a page registered it)
 * and to the host handler. The page commands parse accelerator texts into Hotkeys and go through
 * the same entries_. setup must have stored the app before presses can be delivered.
 */
#include "global_shortcut_plugin.hpp"

#include <vector>

#include "accelerator.hpp"
#include "framework/core/event_bus.hpp"

namespace zelm::global_shortcut {
namespace {

Error no_shell() { return Error("global shortcuts are not available on this desktop"); }

// Parses every item before returning, and the first item that is not a string or not a valid
// accelerator fails the whole list. Each pair keeps the page's own text so that presses can echo
// it back.
Result<std::vector<std::pair<std::string, Hotkey>>> shortcuts_arg(const Invocation& call) {
    const auto list = call.args.value("shortcuts", Json());
    if (!list.is_array()) return invalid_args(call, "shortcuts must be a list of strings");
    std::vector<std::pair<std::string, Hotkey>> out;
    for (const auto& item : list) {
        if (!item.is_string()) return invalid_args(call, "shortcuts must be a list of strings");
        auto hotkey = parse_accelerator(item.get<std::string>());
        if (!hotkey) return hotkey.error();
        out.emplace_back(item.get<std::string>(), *hotkey);
    }
    return out;
}

}  // namespace

GlobalShortcutPlugin::GlobalShortcutPlugin(ShortcutHandler handler, std::shared_ptr<DesktopShell> shell)
    : handler_(std::move(handler)), shell_(std::move(shell)) {}

Result<void> GlobalShortcutPlugin::setup(AppHandle& app) {
    app_ = &app;
    return {};
}

Result<void> GlobalShortcutPlugin::register_shortcut(const Hotkey& hotkey) { return add(hotkey, std::nullopt); }

// Duplicates are detected on the canonical string, so "CmdOrCtrl+Alt+K" and "Control+Alt+K"
// collide. The entry is recorded only after the shell has grabbed the key, so a failed grab leaves
// nothing behind.
Result<void> GlobalShortcutPlugin::add(const Hotkey& hotkey, std::optional<PageChannel> page) {
    if (!shell_) return no_shell();
    const auto key = hotkey.to_string();
    if (entries_.count(key)) return Error("shortcut " + key + " is already registered");
    // The shell callback captures the key string rather than an iterator, so entries added or
    // erased later do not invalidate it.
    if (auto grabbed = shell_->register_hotkey(hotkey, [this, key](bool pressed) { on_state(key, pressed); });
        !grabbed) {
        return grabbed;
    }
    entries_.emplace(key, Entry{hotkey, std::move(page)});
    return {};
}

// Presses that arrive for a key that is no longer in entries_, or before setup stored the app, are
// ignored.
void GlobalShortcutPlugin::on_state(const std::string& key, bool pressed) {
    const auto it = entries_.find(key);
    if (it == entries_.end() || !app_) return;
    // Copied: the handler may unregister the very entry it was called for.
    const Entry entry = it->second;
    if (entry.page) {
        // The page hears its own accelerator text, a fixed id of 0, and "Pressed" or "Released".
        // The result of the script evaluation is discarded.
        const Json message = {{"shortcut", entry.page->text}, {"id", 0}, {"state", pressed ? "Pressed" : "Released"}};
        (void)app_->eval_script(entry.page->window_label, EventBus::callback_script(entry.page->handler, message));
    }
    if (handler_) handler_(*app_, entry.hotkey, pressed);
}

CommandTable GlobalShortcutPlugin::commands() {
    CommandTable table;
    // Shortcuts are added in list order, and the first failure returns at once. Any earlier
    // entries from the same call stay registered.
    table["register"] = Command::sync([this](Invocation& call) -> Result<Json> {
        auto shortcuts = shortcuts_arg(call);
        if (!shortcuts) return shortcuts.error();
        const auto handler = call.args.value("handler", Json());
        if (!handler.is_number_unsigned()) return invalid_args(call, "handler must be a callback id");
        for (const auto& [text, hotkey] : *shortcuts) {
            if (auto added = add(hotkey, PageChannel{call.window_label, handler.get<std::uint64_t>(), text}); !added) {
                return added.error();
            }
        }
        return Json(nullptr);
    });
    // Names that are not registered are skipped without error, and the shell is asked to release
    // only those this plugin actually erased.
    table["unregister"] = Command::sync([this](Invocation& call) -> Result<Json> {
        auto shortcuts = shortcuts_arg(call);
        if (!shortcuts) return shortcuts.error();
        for (const auto& [text, hotkey] : *shortcuts) {
            if (entries_.erase(hotkey.to_string()) && shell_) shell_->unregister_hotkey(hotkey);
        }
        return Json(nullptr);
    });
    // The comparison is by canonical form, so any spelling of the same keys answers the same way.
    table["is_registered"] = Command::sync([this](Invocation& call) -> Result<Json> {
        const auto text = call.args.value("shortcut", Json());
        if (!text.is_string()) return invalid_args(call, "shortcut must be a string");
        auto hotkey = parse_accelerator(text.get<std::string>());
        if (!hotkey) return hotkey.error();
        return Json(is_registered(*hotkey));
    });
    return table;
}

PluginPtr make_global_shortcut_plugin(ShortcutHandler handler, std::shared_ptr<DesktopShell> shell) {
    return std::make_unique<GlobalShortcutPlugin>(std::move(handler), std::move(shell));
}

}  // namespace zelm::global_shortcut
