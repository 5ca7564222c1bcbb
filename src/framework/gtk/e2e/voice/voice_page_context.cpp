// The host's context over the voice test page. The test passes the platform
// stand-in's port in ZELM_E2E_PLATFORM_PORT and the port of a loopback page
// of another origin in ZELM_E2E_OTHER_PORT: the page gets both in its query
// (bare numbers: a "://" would make the window URL absolute), and connect-src
// admits the stand-in's socket. Everything else is the program's own.
#include <cstdlib>
#include <string>

#include "framework/policy/app_context.hpp"
#include "framework/policy/csp.hpp"
#include "framework/policy/web_assets.hpp"

namespace zelm::policy {

AppContext build_app_context() {
    AppContext ctx = build_app_context(packed_web_assets());
    const char* port = std::getenv("ZELM_E2E_PLATFORM_PORT");
    if (!port || ctx.windows.empty()) return ctx;
    const std::string socket_origin = std::string("ws://127.0.0.1:") + port;
    Csp csp = parse_csp(ctx.security.csp);
    for (auto& directive : csp) {
        if (directive.name == "connect-src") directive.sources.push_back(socket_origin);
    }
    ctx.security.csp = to_string(csp);
    std::string url = std::string("index.html?platform=") + port;
    if (const char* other = std::getenv("ZELM_E2E_OTHER_PORT")) url += std::string("&other=") + other;
    ctx.windows.front().url = url;
    return ctx;
}

}  // namespace zelm::policy
