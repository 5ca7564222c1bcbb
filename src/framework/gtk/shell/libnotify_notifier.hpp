#pragma once

#include <string>

#include "framework/core/desktop_shell.hpp"

namespace zelm::gtk {

// Shows one notification through the desktop's notification service; a
// click on it (its default action) calls on_click on the main thread.
Result<void> show_notification(const std::string& app_name, DesktopNotification notification);

}  // namespace zelm::gtk
