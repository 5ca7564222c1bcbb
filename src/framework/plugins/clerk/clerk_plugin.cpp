#include "clerk_plugin.hpp"

#include "framework/core/basic_plugin.hpp"

namespace zelm::clerk {

PluginPtr make_clerk_plugin(Settings settings) {
    Json json = {{"publishableKey", settings.publishable_key}, {"useOwnStore", settings.use_own_store}};
    if (settings.use_own_store) json["storeName"] = kStoreName;
    return std::make_unique<BasicPlugin>("clerk", std::move(json));
}

}  // namespace zelm::clerk
