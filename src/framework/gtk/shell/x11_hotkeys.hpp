#pragma once

#include <functional>
#include <memory>

#include "framework/core/desktop_shell.hpp"

namespace zelm::gtk {

// Global hot-keys as passive key grabs on the X11 root window. A grab holds
// for the exact modifiers, whatever the state of Caps Lock and Num Lock.
class X11Hotkeys {
public:
    virtual ~X11Hotkeys() = default;
    virtual Result<void> grab(const Hotkey& hotkey, std::function<void(bool pressed)> on_state) = 0;
    virtual void ungrab(const Hotkey& hotkey) = 0;
};

// Fails when the display is not an X11 display.
Result<std::unique_ptr<X11Hotkeys>> make_x11_hotkeys();

}  // namespace zelm::gtk
