#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "context.hpp"
#include "result.hpp"

namespace zelm {

// Pointer events on a tray icon. A click is reported once for the press and
// once for the release of the button.
struct TrayIconEvent {
    enum class Kind { Click, DoubleClick, Enter, Move, Leave };
    enum class Button { Left, Right, Middle };
    enum class State { Down, Up };

    Kind kind = Kind::Click;
    Button button = Button::Left;
    State state = State::Up;
};

// One entry of a tray menu: an item, or a separator when `separator` is set.
struct TrayMenuEntry {
    std::string id;
    std::string text;
    std::optional<std::string> accelerator;  // e.g. "CmdOrCtrl+Q", shown beside the text
    bool enabled = true;
    bool separator = false;
};

struct TrayIconSpec {
    std::string id;
    std::string tooltip;
    std::optional<RgbaImage> image;    // none: the icon shows the backend's blank image
    std::vector<TrayMenuEntry> menu;   // empty: the icon has no menu
    bool show_menu_on_left_click = true;
    std::function<void(const TrayIconEvent&)> on_icon_event;    // may be empty
    std::function<void(const std::string& item_id)> on_menu_event;  // may be empty
};

// A system-wide key combination: exact modifiers and one physical key.
struct Hotkey {
    enum Modifier : unsigned { Shift = 1, Control = 2, Alt = 4, Super = 8 };

    unsigned modifiers = 0;
    std::string key;  // a physical key code name: "KeyA", "Digit1", "F5", "Space"…

    bool operator==(const Hotkey&) const = default;
    // "Control+Shift+KeyA": modifiers in a fixed order, then the key.
    std::string to_string() const {
        std::string out;
        for (const auto& [bit, name] : {std::pair{Super, "Super"}, std::pair{Control, "Control"},
                                        std::pair{Alt, "Alt"}, std::pair{Shift, "Shift"}}) {
            if (modifiers & bit) out += std::string(name) + "+";
        }
        return out + key;
    }
};

struct DesktopNotification {
    std::string title;
    std::string body;
    std::string icon;             // an icon name or file path; empty for the app's
    std::function<void()> on_click;  // called on the main thread; may be empty
};

// The desktop features beyond windows: tray icons, global hot-keys and
// notifications. A backend on a real desktop provides them; a feature the
// desktop lacks answers with an error. All calls belong on the main thread,
// and every callback arrives there.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;

    // Icons live until the process ends.
    virtual Result<void> add_tray_icon(TrayIconSpec spec) = 0;

    // on_state receives true for the press and false for the release. Fails
    // when the key cannot be grabbed, e.g. because another program holds it.
    virtual Result<void> register_hotkey(const Hotkey& hotkey, std::function<void(bool pressed)> on_state) = 0;
    virtual void unregister_hotkey(const Hotkey& hotkey) = 0;

    virtual Result<void> notify(DesktopNotification notification) = 0;
    // Whether a notification service answers now; asks the desktop each time.
    virtual bool notifications_available() = 0;
};

}  // namespace zelm
