#pragma once

#include <memory>

#include "framework/core/desktop_shell.hpp"

namespace zelm::gtk {

// One tray icon with its optional menu; lives until destroyed.
class StatusTray {
public:
    virtual ~StatusTray() = default;
    virtual const TrayIconSpec& spec() const = 0;
    // What a user's click or menu choice does, for the control seam.
    virtual void play_click(TrayIconEvent::Button button) = 0;
    virtual void play_menu(const std::string& item_id) = 0;
};

Result<std::unique_ptr<StatusTray>> make_status_tray(TrayIconSpec spec);

}  // namespace zelm::gtk
