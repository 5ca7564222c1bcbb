/*
 * Turns program arguments into deep links for the URL schemes listed in the plugin config. A
 * matching URL becomes the current link and is emitted as kNewUrlEvent. A link that arrives while
 * nobody has subscribed is also kept as unheard until get_current takes it once. on_open_urls
 * subscribes a native handler, re-parsing each event payload into normalized URLs. setup must run
 * first, since the other paths check app_.
 */
#include "deep_link_plugin.hpp"

#include <utility>

#include "framework/policy/url.hpp"

namespace zelm::deep_link {

DeepLinkPlugin::DeepLinkPlugin(std::vector<std::string> program_args) : program_args_(std::move(program_args)) {}

Result<void> DeepLinkPlugin::setup(AppHandle& app) {
    app_ = &app;
    const auto section = app.context().plugin_config.value("deep-link", Json::object());
    // Missing sections give an empty scheme list, so no URL matches. Non-string entries are
    // skipped.
    const auto schemes = section.value("desktop", Json::object()).value("schemes", Json::array());
    for (const auto& scheme : schemes) {
        if (scheme.is_string()) schemes_.push_back(scheme.get<std::string>());
    }
    // A link that starts the program is stored, and no one hears its event yet.
    (void)handle_arguments(program_args_);
    return {};
}

std::optional<std::string> DeepLinkPlugin::handle_arguments(const std::vector<std::string>& args) {
    if (args.size() != 2 || !app_) return std::nullopt;
    const auto url = policy::parse_url(args[1]);
    if (!url) return std::nullopt;
    bool ours = false;
    // Schemes are compared exactly; a URL with an unlisted scheme is ignored.
    for (const auto& scheme : schemes_) ours = ours || url->scheme == scheme;
    if (!ours) return std::nullopt;
    const auto text = url->href();
    {
        std::lock_guard lock(mutex_);
        current_ = std::vector<std::string>{text};
        // The first link seen while unsubscribed is kept until taken, and later links do not
        // replace it.
        if (!subscribed_ && !unheard_) unheard_ = current_;
    }
    (void)app_->emit(kNewUrlEvent, Json::array({text}));
    return text;
}

Result<std::uint64_t> DeepLinkPlugin::on_open_urls(std::function<void(const std::vector<std::string>&)> handler) {
    if (!app_) return Error("the deep-link plugin is not set up");
    {
        std::lock_guard lock(mutex_);
        // After the first subscription, new links are no longer stored as unheard.
        subscribed_ = true;
    }
    return app_->listen(kNewUrlEvent, EventTarget::any(), [handler = std::move(handler)](const Json& payload) {
        // A malformed payload is dropped whole: a non-array, or any item that is not a string or
        // does not parse, stops the handler from running.
        if (!payload.is_array()) return;
        std::vector<std::string> urls;
        for (const auto& item : payload) {
            if (!item.is_string()) return;
            const auto url = policy::parse_url(item.get<std::string>());
            if (!url) return;
            urls.push_back(url->href());
        }
        handler(urls);
    });
}

std::optional<std::vector<std::string>> DeepLinkPlugin::current() const {
    std::lock_guard lock(mutex_);
    return current_;
}

std::optional<std::vector<std::string>> DeepLinkPlugin::take_unheard() {
    std::lock_guard lock(mutex_);
    // The pending links are returned and cleared together, so get_current answers them once and
    // null afterwards.
    return std::exchange(unheard_, std::nullopt);
}

CommandTable DeepLinkPlugin::commands() {
    CommandTable table;
    table["get_current"] = Command::sync([this](Invocation&) -> Result<Json> {
        const auto links = take_unheard();
        return links ? Json(*links) : Json(nullptr);
    });
    return table;
}

PluginPtr make_deep_link_plugin(std::vector<std::string> program_args) {
    return std::make_unique<DeepLinkPlugin>(std::move(program_args));
}

}  // namespace zelm::deep_link
