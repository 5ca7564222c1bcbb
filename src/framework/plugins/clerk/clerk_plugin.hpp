#pragma once

#include <string>

#include "framework/core/plugin.hpp"

namespace zelm::clerk {

inline constexpr const char* kStoreName = "clerk-store";

struct Settings {
    std::string publishable_key;
    // Keep the auth client's state in a store of the plugin's own making.
    bool use_own_store = true;
};

PluginPtr make_clerk_plugin(Settings settings);

}  // namespace zelm::clerk
