/*
 * On a press of the toggle-chat hotkey, emits the hotkey event with a null payload and then
 * toggles the popout; releases and other shortcuts do nothing.
 */
#include "popout.hpp"
#include "shell_handlers.hpp"

namespace zelm::host {

void on_global_shortcut(AppHandle& app, const Hotkey& shortcut, bool pressed) {
    if (!pressed || shortcut != kToggleChatHotkey) return;
    (void)app.emit(kHotkeyEvent, Json(nullptr));
    (void)toggle_popout(app, std::nullopt);
}

}  // namespace zelm::host
