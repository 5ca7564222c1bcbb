#pragma once

#include <memory>

#include "status_tray.hpp"

namespace zelm::gtk {

// True when the session bus has a StatusNotifierWatcher, i.e. a panel that
// shows items of the StatusNotifierItem protocol.
bool status_notifier_watcher_present();

// A tray icon as a StatusNotifierItem with its menu exported over D-Bus.
Result<std::unique_ptr<StatusTray>> make_indicator_tray(TrayIconSpec spec);

}  // namespace zelm::gtk
