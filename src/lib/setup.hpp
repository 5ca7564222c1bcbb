#pragma once

#include <functional>
#include <memory>

#include "framework/core/app.hpp"
#include "framework/core/desktop_shell.hpp"

namespace zelm::host {

// Work started once, detached, on the worker pool (the update pass).
using BackgroundTask = std::function<void(AppHandle& app)>;

// The setup hook, called once the loop is ready and `main` exists: the tray
// menu and `main-tray`, the deep-link subscription, Control+Shift+A, the
// background task and the developer tools of `main`. A tray or hot-key that
// the desktop refuses is left out; the hook fails only when the deep-link or
// global-shortcut plugin is missing.
Result<void> setup_app(AppHandle& app, DesktopShell* shell, const BackgroundTask& background);

SetupHook make_setup_hook(std::shared_ptr<DesktopShell> shell, BackgroundTask background);

}  // namespace zelm::host
