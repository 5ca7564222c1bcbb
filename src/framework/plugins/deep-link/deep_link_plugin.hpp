#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/plugin.hpp"

namespace zelm::deep_link {

inline constexpr const char* kNewUrlEvent = "deep-link://new-url";

// Links of the app's URL schemes (the "deep-link" section of the plugin
// configuration: {"desktop": {"schemes": [...]}}). A link arrives as the one
// argument of a launch; the plugin keeps the last one as its current link
// and raises kNewUrlEvent with it.
class DeepLinkPlugin final : public Plugin {
public:
    explicit DeepLinkPlugin(std::vector<std::string> program_args);

    std::string_view name() const override { return "deep-link"; }
    // Takes the schemes, then applies the argument hand-off to the program's
    // own arguments.
    Result<void> setup(AppHandle& app) override;
    CommandTable commands() override;

    // Accepts the arguments of a launch (program path first) when they are
    // exactly the program and one URL of a configured scheme: stores it and
    // raises the event before returning. Returns the accepted URL, serialised.
    std::optional<std::string> handle_arguments(const std::vector<std::string>& args);

    // Subscribes to kNewUrlEvent; the handler gets the URLs of each event
    // whose payload is wholly a list of valid URLs.
    Result<std::uint64_t> on_open_urls(std::function<void(const std::vector<std::string>& urls)> handler);

    std::optional<std::vector<std::string>> current() const;
    // What the page's `get_current` answers: only a link nobody has heard
    // (the one that started the program), and only once, so a window built
    // later never acts on an old link. Links heard since do not replace it:
    // a link handed over while the program starts must not cost it its own.
    std::optional<std::vector<std::string>> take_unheard();

private:
    std::vector<std::string> program_args_;
    std::vector<std::string> schemes_;
    AppHandle* app_ = nullptr;
    mutable std::mutex mutex_;
    std::optional<std::vector<std::string>> current_;
    std::optional<std::vector<std::string>> unheard_;
    bool subscribed_ = false;
};

PluginPtr make_deep_link_plugin(std::vector<std::string> program_args);

}  // namespace zelm::deep_link
