/*
 * Implements X11Hotkeys with passive grabs on the root window. grab turns a Hotkey into a keycode
 * and modifier mask and grabs it once per Caps Lock and Num Lock combination, and a GDK event
 * filter turns the root window's key events into on_state calls. The same filter withholds from
 * GDK the focus-out notices a grab causes, pairing each with its later focus-in. Grabs are keyed
 * by Hotkey::to_string.
 */
#include "x11_hotkeys.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <map>
#include <optional>
#include <set>

namespace zelm::gtk {
namespace {

// The key named as browsers name physical keys, in the US layout.
std::optional<KeySym> keysym_of(const std::string& key) {
    // "KeyA" to "KeyZ" give the lowercase letter keysyms and "Digit0" to "Digit9" the digit
    // keysyms, so "KeyQ" gives XK_q.
    if (key.size() == 4 && key.starts_with("Key") && key[3] >= 'A' && key[3] <= 'Z') return XK_a + (key[3] - 'A');
    if (key.size() == 6 && key.starts_with("Digit") && key[5] >= '0' && key[5] <= '9') return XK_0 + (key[5] - '0');
    // "F" followed by 1 to 24 is a function key, e.g. "F12" gives XK_F1 + 11; any other number
    // falls through to the named keys.
    if (key.size() >= 2 && key[0] == 'F') {
        const int n = std::atoi(key.c_str() + 1);
        if (n >= 1 && n <= 24) return XK_F1 + (n - 1);
    }
    static const std::map<std::string, KeySym> named = {
        {"Space", XK_space},   {"Enter", XK_Return},      {"Tab", XK_Tab},           {"Escape", XK_Escape},
        {"Backspace", XK_BackSpace}, {"Delete", XK_Delete}, {"Insert", XK_Insert},   {"Home", XK_Home},
        {"End", XK_End},       {"PageUp", XK_Prior},      {"PageDown", XK_Next},     {"ArrowUp", XK_Up},
        {"ArrowDown", XK_Down}, {"ArrowLeft", XK_Left},   {"ArrowRight", XK_Right},
    };
    const auto it = named.find(key);
    if (it == named.end()) return std::nullopt;
    return it->second;
}

// Alt is taken as Mod1 and Super as Mod4.
unsigned x11_modifiers(unsigned modifiers) {
    unsigned mask = 0;
    if (modifiers & Hotkey::Shift) mask |= ShiftMask;
    if (modifiers & Hotkey::Control) mask |= ControlMask;
    if (modifiers & Hotkey::Alt) mask |= Mod1Mask;
    if (modifiers & Hotkey::Super) mask |= Mod4Mask;
    return mask;
}

struct FocusChange {
    bool out;
    int mode;
    Window window;
};

// A focus change, whether GDK selected it through the core protocol or XInput 2.
std::optional<FocusChange> focus_change(const XEvent& event, int xi_opcode) {
    if (event.type == FocusIn || event.type == FocusOut) {
        return FocusChange{event.type == FocusOut, event.xfocus.mode, event.xfocus.window};
    }
    // XInput 2 focus events arrive as generic event cookies, and their data is present only once
    // the cookie has been fetched, hence the null check.
    if (event.type == GenericEvent && event.xcookie.extension == xi_opcode && event.xcookie.data &&
        (event.xcookie.evtype == XI_FocusIn || event.xcookie.evtype == XI_FocusOut)) {
        const auto* xi = static_cast<const XIFocusOutEvent*>(event.xcookie.data);
        return FocusChange{event.xcookie.evtype == XI_FocusOut, xi->mode, xi->event};
    }
    return std::nullopt;
}

// Only these bits take part in matching a press.
constexpr unsigned kRelevant = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
// Caps Lock and Num Lock (Mod2 on common keymaps) must not change what a grab matches.
constexpr unsigned kIgnored[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

class X11HotkeysImpl final : public X11Hotkeys {
public:
    explicit X11HotkeysImpl(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
        // Without this a held key repeats as release-press pairs.
        XkbSetDetectableAutoRepeat(display_, True, nullptr);
        int event_base = 0, error_base = 0;
        // Without XInput, xi_opcode_ stays -1, which no event's extension opcode equals, so only
        // core focus events are examined.
        if (!XQueryExtension(display_, "XInputExtension", &xi_opcode_, &event_base, &error_base)) xi_opcode_ = -1;
        // A null window makes the filter see the events of every GDK window before GDK handles
        // them.
        gdk_window_add_filter(nullptr, &X11HotkeysImpl::filter, this);
    }
    ~X11HotkeysImpl() override {
        gdk_window_remove_filter(nullptr, &X11HotkeysImpl::filter, this);
        // The filter is removed first, so no event reaches the object while its grabs are being
        // released.
        for (const auto& [id, grab] : grabs_) release(grab);
    }

    Result<void> grab(const Hotkey& hotkey, std::function<void(bool)> on_state) override {
        const auto keysym = keysym_of(hotkey.key);
        if (!keysym) return Error("no key " + hotkey.key + " on this keyboard");
        const KeyCode code = XKeysymToKeycode(display_, *keysym);
        if (code == 0) return Error("no key " + hotkey.key + " on this keyboard");
        const auto id = hotkey.to_string();
        // Two hot-keys with the same to_string text count as one, and the second is refused.
        if (grabs_.count(id)) return Error("hot-key " + id + " is already registered");
        Grab grab{code, x11_modifiers(hotkey.modifiers), std::move(on_state), false};

        auto* gdk_display = gdk_display_get_default();
        gdk_x11_display_error_trap_push(gdk_display);
        // Ctrl+KeyA, for example, is grabbed as Control, Control+Lock, Control+Mod2 and
        // Control+Lock+Mod2.
        for (const unsigned extra : kIgnored) {
            XGrabKey(display_, code, grab.modifiers | extra, root_, False, GrabModeAsync, GrabModeAsync);
        }
        // XSync brings the server's errors, such as BadAccess for a key another client holds,
        // inside the trap before it is popped.
        XSync(display_, False);
        if (gdk_x11_display_error_trap_pop(gdk_display) != 0) {
            // Releases all four variants, including any granted before one failed.
            release(grab);
            return Error("hot-key " + id + " is held by another program");
        }
        grabs_.emplace(id, std::move(grab));
        return {};
    }

    // A hot-key that is not grabbed is ignored.
    void ungrab(const Hotkey& hotkey) override {
        const auto it = grabs_.find(hotkey.to_string());
        if (it == grabs_.end()) return;
        release(it->second);
        grabs_.erase(it);
    }

private:
    struct Grab {
        KeyCode code;
        unsigned modifiers;
        std::function<void(bool)> on_state;
        bool down;
    };

    void release(const Grab& grab) {
        auto* gdk_display = gdk_display_get_default();
        gdk_x11_display_error_trap_push(gdk_display);
        for (const unsigned extra : kIgnored) XUngrabKey(display_, grab.code, grab.modifiers | extra, root_);
        XSync(display_, False);
        // Errors from the ungrabs are dropped.
        gdk_x11_display_error_trap_pop_ignored(gdk_display);
    }

    // True while one of the grabbed keys is held down on the server.
    bool grabbed_key_down() const {
        // Each of the 256 keycodes has one bit: keycode 38, for example, is bit 6 of byte 4.
        char keys[32] = {};
        XQueryKeymap(display_, keys);
        for (const auto& [id, grab] : grabs_) {
            if (keys[grab.code / 8] & (1 << (grab.code % 8))) return true;
        }
        return false;
    }

    static GdkFilterReturn filter(GdkXEvent* native, GdkEvent*, gpointer self_ptr) {
        auto* self = static_cast<X11HotkeysImpl*>(self_ptr);
        auto* event = static_cast<XEvent*>(native);
        // When a hot-key's passive grab activates, X tells the focused window
        // it lost the focus to the grab (mode NotifyGrab), and GDK believes
        // it. The focus never moved, and the hot-key's own handler asks
        // whether the window has it, so those notices are kept from GDK.
        if (const auto focus = focus_change(*event, self->xi_opcode_)) {
            // A focus-out is withheld only while a grabbed key is actually down, and its window is
            // remembered for the focus-in that follows.
            if (focus->out && focus->mode == NotifyGrab && !self->grabs_.empty() && self->grabbed_key_down()) {
                self->hidden_focus_out_.insert(focus->window);
                return GDK_FILTER_REMOVE;
            }
            // The NotifyUngrab focus-in is withheld only for a window whose focus-out was, and
            // erasing the entry matches each pair once.
            if (!focus->out && focus->mode == NotifyUngrab && self->hidden_focus_out_.erase(focus->window)) {
                return GDK_FILTER_REMOVE;
            }
            return GDK_FILTER_CONTINUE;
        }
        if (event->type != KeyPress && event->type != KeyRelease) return GDK_FILTER_CONTINUE;
        const auto& key = event->xkey;
        // A root-window grab reports its keys to the root window, so key events for other windows
        // are left to GDK.
        if (key.window != self->root_) return GDK_FILTER_CONTINUE;
        for (auto& [id, grab] : self->grabs_) {
            if (grab.code != key.keycode) continue;
            const bool press = event->type == KeyPress;
            // A release reports the modifiers still held, so it matches by key alone.
            if (press && (key.state & kRelevant) != grab.modifiers) continue;
            if (press == grab.down) return GDK_FILTER_REMOVE;  // auto-repeat, or a release we never saw pressed
            // down holds the last reported state, so on_state always alternates between true and
            // false.
            grab.down = press;
            // Calling a copy matters: an ungrab erases the map entry and would destroy the stored
            // function while it runs, and the loop returns right after without touching the entry.
            auto on_state = grab.on_state;  // the callback may ungrab
            on_state(press);
            return GDK_FILTER_REMOVE;
        }
        return GDK_FILTER_CONTINUE;
    }

    Display* display_;
    Window root_;
    std::map<std::string, Grab> grabs_;
    // Windows whose grab-caused focus-out was withheld from GDK, waiting for their focus-in.
    std::set<Window> hidden_focus_out_;
    int xi_opcode_ = -1;
};

}  // namespace

Result<std::unique_ptr<X11Hotkeys>> make_x11_hotkeys() {
    auto* display = gdk_display_get_default();
    // The object works on the Xlib display behind GDK's default display, so that display must be
    // an X11 one.
    if (!display || !GDK_IS_X11_DISPLAY(display)) return Error("global hot-keys need an X11 display");
    return std::unique_ptr<X11Hotkeys>(std::make_unique<X11HotkeysImpl>(GDK_DISPLAY_XDISPLAY(display)));
}

}  // namespace zelm::gtk
