#pragma once

#include <webkit2/webkit2.h>

#include "framework/core/context.hpp"

namespace zelm::gtk {

// The scheme of the app's local origin, "zelm-app".
std::string_view app_scheme();

// Serves the packed web UI on the app's scheme for every web view of the
// context. The resolver must outlive the context.
void register_asset_scheme(WebKitWebContext* context, const AssetResolver* resolver);

}  // namespace zelm::gtk
