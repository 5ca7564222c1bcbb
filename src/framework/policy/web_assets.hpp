#pragma once

#include "framework/policy/assets.hpp"

namespace zelm::policy {

// The program's packed web UI (target zelm_web_assets): the web build's
// output, or a small stand-in page while the build has no web UI.
const PackedAssets& packed_web_assets();

}  // namespace zelm::policy
