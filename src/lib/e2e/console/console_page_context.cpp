// The host's context over the console test page. The test serves the console
// page over TLS on loopback and passes its port in ZELM_E2E_CONSOLE_PORT and
// its self-signed certificate in ZELM_E2E_CONSOLE_CERT (a PEM file): the
// page gets the port in its query and the engine accepts the certificate for
// 127.0.0.1 alone. Everything else is the program's own.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/policy/app_context.hpp"
#include "framework/policy/web_assets.hpp"

namespace zelm::policy {

AppContext build_app_context() {
    AppContext ctx = build_app_context(packed_web_assets());
    const char* port = std::getenv("ZELM_E2E_CONSOLE_PORT");
    const char* cert = std::getenv("ZELM_E2E_CONSOLE_CERT");
    if (!port || !cert || ctx.windows.empty()) return ctx;
    std::ifstream file(cert);
    std::stringstream pem;
    pem << file.rdbuf();
    ctx.security.host_certificates.push_back({"127.0.0.1", pem.str()});
    ctx.windows.front().url = std::string("index.html?console=") + port;
    return ctx;
}

}  // namespace zelm::policy
