/*
 * Builds the application context by passing the packed web UI to the overload that takes assets.
 */
#include "framework/policy/app_context.hpp"
#include "framework/policy/web_assets.hpp"

namespace zelm::policy {

AppContext build_app_context() { return build_app_context(packed_web_assets()); }

}  // namespace zelm::policy
