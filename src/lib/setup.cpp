#include "setup.hpp"

#include "framework/plugins/deep-link/deep_link_plugin.hpp"
#include "framework/plugins/global-shortcut/global_shortcut_plugin.hpp"
#include "shell_handlers.hpp"

namespace zelm::host {

Result<void> setup_app(AppHandle& app, DesktopShell* shell, const BackgroundTask& background) {
    // Without a tray the host still runs; the failure is not reported.
    if (shell) (void)shell->add_tray_icon(main_tray(app));

    auto* deep_link = app.plugin_as<deep_link::DeepLinkPlugin>("deep-link");
    if (!deep_link) return Error("the deep-link plugin is not registered");
    if (auto subscribed = deep_link->on_open_urls([&app](const std::vector<std::string>& urls) {
            on_deep_link_urls(app, urls);
        });
        !subscribed) {
        return subscribed.error();
    }

    auto* shortcuts = app.plugin_as<global_shortcut::GlobalShortcutPlugin>("global-shortcut");
    if (!shortcuts) return Error("the global-shortcut plugin is not registered");
    // Another program may hold the key; the host then runs without it.
    (void)shortcuts->register_shortcut(kToggleChatHotkey);

    if (background) app.spawn([&app, background] { background(app); });

    // A development build opens the inspector of the main window at start.
    if (app.has_window(kMainLabel)) (void)app.open_devtools(kMainLabel);
    return {};
}

SetupHook make_setup_hook(std::shared_ptr<DesktopShell> shell, BackgroundTask background) {
    return [shell = std::move(shell), background = std::move(background)](AppHandle& app) {
        return setup_app(app, shell.get(), background);
    };
}

}  // namespace zelm::host
