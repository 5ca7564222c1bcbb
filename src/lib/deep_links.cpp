#include "framework/plugins/deep-link/deep_link_plugin.hpp"
#include "shell_handlers.hpp"

namespace zelm::host {

void on_deep_link_urls(AppHandle& app, const std::vector<std::string>& urls) {
    for (const auto& url : urls) {
        (void)emit_text_event(app, kDeepLinkEvent, url);
        show_main_window(app);
        // A `main` built again just now missed the emission above.
        app.deliver_when_listening(kMainLabel, kDeepLinkEvent, Json(url));
    }
}

void on_second_instance(AppHandle& app, const std::vector<std::string>& args, const std::string&) {
    std::optional<std::string> accepted;
    if (auto* deep_link = app.plugin_as<deep_link::DeepLinkPlugin>("deep-link")) {
        // An accepted link has gone out through on_deep_link_urls already.
        accepted = deep_link->handle_arguments(args);
    }
    show_main_window(app);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The link the plugin took is args[1]; sending it raw too would
        // deliver the same link twice.
        if (accepted && i == 1) continue;
        if (args[i].starts_with("zelm://")) emit_text_event_reaching_main(app, kDeepLinkEvent, args[i]);
    }
}

}  // namespace zelm::host
