#include "deep_link_plugin.hpp"

#include "framework/core/basic_plugin.hpp"

namespace zelm::deep_link {
namespace {

class DeepLinkPlugin final : public BasicPlugin {
public:
    DeepLinkPlugin() : BasicPlugin("deep-link") {}

    Result<void> setup(AppHandle& app) override {
        settings_ = app.context().plugin_config.value("deep-link", Json::object());
        return {};
    }
};

}  // namespace

PluginPtr make_deep_link_plugin() { return std::make_unique<DeepLinkPlugin>(); }

}  // namespace zelm::deep_link
