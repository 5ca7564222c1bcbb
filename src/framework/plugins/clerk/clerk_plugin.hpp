#pragma once

#include <string>

#include "framework/core/plugin.hpp"

namespace zelm::clerk {

inline constexpr const char* kStoreName = "clerk-store";
inline constexpr const char* kHeaderKey = "authorizationHeader";

struct Settings {
    std::string publishable_key;
    // Keep the auth client's state in a store of the plugin's own making.
    bool use_own_store = true;
};

// The auth-session bridge: the auth SDK inside the host cannot keep its
// session in cookies, so the host keeps the client's authorization header
// for it, in the store kStoreName of the key-value store plugin, which must
// be registered before this one.
PluginPtr make_clerk_plugin(Settings settings);

}  // namespace zelm::clerk
