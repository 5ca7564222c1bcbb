#include "oauth_plugin.hpp"

#include "framework/core/basic_plugin.hpp"

namespace zelm::oauth {

PluginPtr make_oauth_plugin() { return std::make_unique<BasicPlugin>("oauth"); }

}  // namespace zelm::oauth
