#include <gio/gio.h>

#include "proxy.hpp"

namespace zelm::http {

// GIO's resolver follows the desktop's proxy settings (GNOME's, or libproxy's
// when that module is installed) and answers "direct://" otherwise.
SystemProxyLookup system_proxy_lookup() {
    return [](const std::string& url) -> std::string {
        GProxyResolver* resolver = g_proxy_resolver_get_default();
        if (!resolver) return {};
        GError* error = nullptr;
        gchar** proxies = g_proxy_resolver_lookup(resolver, url.c_str(), nullptr, &error);
        if (error) g_error_free(error);
        if (!proxies) return {};
        std::string chosen;
        for (gchar** p = proxies; *p; ++p) {
            std::string candidate(*p);
            if (candidate == "direct://") break;
            if (auto usable = normalize_proxy_url(candidate)) {
                chosen = *usable;
                break;
            }
        }
        g_strfreev(proxies);
        return chosen;
    };
}

}  // namespace zelm::http
