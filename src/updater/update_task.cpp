#include "update_task.hpp"

#include "framework/plugins/updater/updater_plugin.hpp"
#include "sentry_init/sentry_init.hpp"

namespace zelm::updater {

void update_task(AppHandle& app) {
    auto* plugin = app.plugin_as<UpdaterPlugin>("updater");
    if (!plugin) return run_update_pass(Error("the updater plugin is not registered"));
    run_update_pass(plugin->updater());
}

void run_update_pass(const Result<Updater>& updater, const ExitProcess& exit) {
    if (!updater) {
        sentry::capture_message("updater unavailable: " + updater.error().message, sentry::Level::Error);
        return;
    }
    auto update = updater->check();
    if (!update || !*update) return;
    auto package = updater->download(**update);
    if (!package) return;
    if (!updater->verify(**update, *package)) return;
    (void)updater->install(*package, exit);
}

}  // namespace zelm::updater
