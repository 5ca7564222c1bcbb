/*
 * Reduces a URL to its origin with GLib's URI parser, lower-casing scheme and host and adding the
 * port only when it is not the scheme's default; a parse failure or missing host gives an empty
 * string.
 */
#include "origin.hpp"

#include <glib.h>

#include <algorithm>
#include <cctype>

namespace zelm::gtk {

namespace {

// Null gives an empty string; each byte goes through unsigned char so tolower never sees a
// negative value.
std::string lower(const char* text) {
    std::string out(text ? text : "");
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool is_default_port(const std::string& scheme, int port) {
    return (scheme == "http" && port == 80) || (scheme == "https" && port == 443);
}

}  // namespace

std::string origin_of(std::string_view url) {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GUri) uri = g_uri_parse(std::string(url).c_str(), G_URI_FLAGS_NONE, &error);
    if (!uri) return {};
    const char* host = g_uri_get_host(uri);
    if (!host || !*host) return {};
    std::string scheme = lower(g_uri_get_scheme(uri));
    std::string origin = scheme + "://" + lower(host);
    int port = g_uri_get_port(uri);
    if (port >= 0 && !is_default_port(scheme, port)) origin += ":" + std::to_string(port);
    return origin;
}

}  // namespace zelm::gtk
