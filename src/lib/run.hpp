#pragma once

#include <functional>
#include <memory>

#include "framework/gtk/gtk_backend.hpp"
#include "framework/gtk/shell/gtk_desktop_shell.hpp"

namespace zelm::host {

// What a test build of the host changes in it; the product gives none.
struct TestHooks {
    // Adjusts the web views' options before the backend starts.
    std::function<void(gtk::GtkBackendOptions&)> backend_options;
    // Receives the desktop shell once the backend has started GTK.
    std::function<void(const std::shared_ptr<gtk::GtkDesktopShell>&)> shell_ready;
};

// Turns the fresh process into the running desktop client. Never returns:
// the process ends inside the event loop or on the fatal panic path.
[[noreturn]] void run(const TestHooks& hooks = {});

}  // namespace zelm::host
