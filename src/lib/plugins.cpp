/*
 * Assembles the host's plugins in registration order, each with the settings the host gives it.
 * The http, store and updater plugins come in full only when their build flag is set; otherwise a
 * BasicPlugin with the same name holds the slot, so the names and their order are the same in
 * every build. The shared shell goes to notifications and global shortcuts, and the launch goes to
 * single-instance and deep-link.
 */
#include "plugins.hpp"

#include "framework/core/basic_plugin.hpp"
#include "framework/plugins/autostart/autostart_plugin.hpp"
#include "framework/plugins/clerk/clerk_plugin.hpp"
#include "framework/plugins/deep-link/deep_link_plugin.hpp"
#include "framework/plugins/global-shortcut/global_shortcut_plugin.hpp"
#include "framework/plugins/notification/notification_plugin.hpp"
#include "framework/plugins/oauth/oauth_plugin.hpp"
#include "framework/plugins/opener/opener_plugin.hpp"
#include "framework/plugins/os/os_plugin.hpp"
#include "framework/plugins/process/process_plugin.hpp"
#include "framework/plugins/single-instance/single_instance_plugin.hpp"
#include "framework/plugins/window-state/window_state_plugin.hpp"
#include "shell_handlers.hpp"
#ifdef ZELM_HAVE_HTTP_PLUGIN
#include "framework/plugins/http/http_plugin.hpp"
#endif
#ifdef ZELM_HAVE_STORE_PLUGIN
#include "framework/plugins/store/store_plugin.hpp"
#endif
#ifdef ZELM_HAVE_UPDATER_PLUGIN
#include "framework/plugins/updater/updater_plugin.hpp"
#endif

namespace zelm::host {

std::vector<PluginPtr> host_plugins(const std::string& auth_publishable_key, std::shared_ptr<DesktopShell> shell,
                                    single_instance::Launch launch) {
    // Copied before `launch` is moved into the single-instance plugin below, so deep-link still
    // gets the arguments that may carry the link that started the process.
    auto program_args = launch.args;
    std::vector<PluginPtr> plugins;
#ifdef ZELM_HAVE_HTTP_PLUGIN
    plugins.push_back(std::make_unique<http::HttpPlugin>());
#else
    plugins.push_back(std::make_unique<BasicPlugin>("http"));
#endif
    plugins.push_back(oauth::make_oauth_plugin());
    plugins.push_back(opener::make_opener_plugin());
    plugins.push_back(notification::make_notification_plugin(shell));
    plugins.push_back(os::make_os_plugin());
    plugins.push_back(process::make_process_plugin());
#ifdef ZELM_HAVE_STORE_PLUGIN
    plugins.push_back(store::make_store_plugin());
#else
    plugins.push_back(std::make_unique<BasicPlugin>("store"));
#endif
    plugins.push_back(clerk::make_clerk_plugin({auth_publishable_key, true}));
    // Window state is saved to ".window-state.json" for every tracked property (kAll), with no
    // window left out.
    plugins.push_back(window_state::make_window_state_plugin({".window-state.json", window_state::kAll, {}}));
    // A start at login passes "--launched-at-login"; the app name is left unset, and the settings
    // show it as null.
    plugins.push_back(autostart::make_autostart_plugin({{"--launched-at-login"}, std::nullopt}));
    plugins.push_back(single_instance::make_single_instance_plugin(on_second_instance, std::move(launch)));
    plugins.push_back(deep_link::make_deep_link_plugin(std::move(program_args)));
#ifdef ZELM_HAVE_UPDATER_PLUGIN
    plugins.push_back(updater::make_updater_plugin());
#else
    plugins.push_back(std::make_unique<BasicPlugin>("updater"));
#endif
    plugins.push_back(global_shortcut::make_global_shortcut_plugin(on_global_shortcut, shell));
    return plugins;
}

}  // namespace zelm::host
