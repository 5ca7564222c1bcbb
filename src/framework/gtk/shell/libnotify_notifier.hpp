#pragma once

#include <string>

#include "framework/core/desktop_shell.hpp"

namespace zelm::gtk {

// Shows one notification through the desktop's notification service; a
// click on it (its default action) calls on_click on the main thread.
Result<void> show_notification(const std::string& app_name, DesktopNotification notification);

// Whether a notification service answers on the session bus (one the bus
// would start on demand counts). Waits at most a second.
bool notification_service_answers();

}  // namespace zelm::gtk
