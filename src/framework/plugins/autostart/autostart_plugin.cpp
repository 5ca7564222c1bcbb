#include "autostart_plugin.hpp"

#include "framework/core/basic_plugin.hpp"

namespace zelm::autostart {

PluginPtr make_autostart_plugin(Settings settings) {
    Json json = {{"args", settings.args}, {"appName", nullptr}};
    if (settings.app_name) json["appName"] = *settings.app_name;
    return std::make_unique<BasicPlugin>("autostart", std::move(json));
}

}  // namespace zelm::autostart
