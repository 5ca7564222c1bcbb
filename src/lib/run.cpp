#include "run.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app_context.hpp"
#include "crash_reporting.hpp"
#include "framework/core/app.hpp"
#include "framework/core/panic.hpp"
#include "framework/core/restart.hpp"
#include "framework/core/thread.hpp"
#include "framework/core/paths.hpp"
#include "framework/modules/core_modules.hpp"
#include "framework/policy/build_settings.hpp"
#include "own_command.hpp"
#include "plugins.hpp"
#include "run_event.hpp"
#include "sentry_init/sentry_init.hpp"
#include "setup.hpp"
#include "shell_handlers.hpp"
#include "updater/update_task.hpp"

namespace zelm::host {
namespace {

constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

}  // namespace

void run(const TestHooks& hooks) {
    // The panic path is live before anything else can fail.
    install_panic_handler();
    if (auto started = init_crash_reporting(); !started) panic(started.error().message);

    const std::string auth_publishable_key(policy::settings::auth_publishable_key);

    // Tray, hot-key and notifications; nothing native is made before the
    // backend has started GTK.
    auto shell = gtk::make_gtk_desktop_shell();

    Builder builder;
    for (auto& plugin : host_plugins(auth_publishable_key, shell)) builder.plugin(std::move(plugin));
    builder.command(kTogglePopoutChat, toggle_popout_chat_command());
    builder.setup(make_setup_hook(shell, updater::update_task));

    // Built on a thread of its own with a large stack; the configuration is
    // deep, and a panic there ends the process like any other.
    auto config = compute_on_joined_thread<policy::AppContext>(
        "app-context", kContextThreadStack, [] { return policy::build_app_context(); });
    if (!config) panic(config.error().message);
    // Kept for the life of the process: the permission check and the asset
    // resolver read it.
    static const policy::AppContext app_config = std::move(*config);

    AppContext context = core_context(app_config);
    auto paths = app_paths_for(context.identifier);
    if (!paths) panic(paths.error().message);
    auto options = gtk::default_gtk_options(context, *paths);
    if (hooks.backend_options) hooks.backend_options(options);
    auto backend = gtk::make_gtk_backend(std::move(options));
    if (!backend) panic("failed to start the web engine: " + backend.error().message);
    if (hooks.shell_ready) hooks.shell_ready(shell);
    modules::add_core_modules(builder, dynamic_cast<NativeDesktop*>(backend->get()));

    auto app = builder.build(std::move(context), std::move(*backend));
    if (!app) panic("error while building the application: " + app.error().message);
    // The configured tray icon; a desktop without a tray simply shows none.
    if (auto tray = configured_tray((*app)->context())) (void)shell->add_tray_icon(std::move(*tray));

    const int code = (*app)->run(on_run_event);
    if (code == kRestartExitCode) {
        if (auto again = start_program_again(); !again) std::cerr << again.error().message << '\n';
    }
    // The application is never torn down: the process ends here, from the
    // loop, once queued crash reports have had their chance to go out.
    (void)app->release();
    sentry::end_process(code);
}

}  // namespace zelm::host
