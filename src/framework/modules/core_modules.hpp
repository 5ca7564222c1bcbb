#pragma once

#include <memory>

#include "framework/core/app.hpp"
#include "framework/core/plugin.hpp"
#include "native_desktop.hpp"
#include "resource_table.hpp"

namespace zelm::modules {

// Each answers its module's commands ("plugin:<module>|<command>"). The
// desktop may be null (no display): commands that need one then answer as on
// a platform without the feature.
CommandTable app_module();
CommandTable window_module(NativeDesktop* desktop);
CommandTable webview_module(NativeDesktop* desktop);
CommandTable path_module();
CommandTable resources_module(std::shared_ptr<ResourceTable> resources);
CommandTable image_module(std::shared_ptr<ResourceTable> resources, NativeDesktop* desktop);
CommandTable menu_module(std::shared_ptr<ResourceTable> resources, NativeDesktop* desktop);
CommandTable tray_module(std::shared_ptr<ResourceTable> resources, NativeDesktop* desktop);

// Registers all of the above on the builder.
void add_core_modules(Builder& builder, NativeDesktop* desktop);

// The version of the host's web-view framework.
inline constexpr const char* kFrameworkVersion = "0.0.1";

}  // namespace zelm::modules
