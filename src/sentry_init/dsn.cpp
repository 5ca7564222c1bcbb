/*
 * Parses a crash-report DSN with libcurl's URL parser and checks each part. The Dsn then rebuilds
 * the envelope endpoint, the auth header and a printable form from those parts.
 */
#include "dsn.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace zelm::sentry {
namespace {

struct Url {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle{curl_url(), &curl_url_cleanup};
    // Any curl error, including a missing part, reads as an empty string.
    std::string part(CURLUPart which, unsigned flags = 0) const {
        char* out = nullptr;
        if (curl_url_get(handle.get(), which, &out, flags) != CURLUE_OK) return {};
        std::string value(out);
        curl_free(out);
        return value;
    }
};

bool all_digits(std::string_view text) {
    // Empty text is not all digits, and the unsigned char cast keeps isdigit defined for high
    // bytes.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

Result<Dsn> parse_dsn(std::string_view text) {
    Url url;
    std::string input(text);
    // Text without a scheme separator is refused before curl sees it.
    if (input.find("://") == std::string::npos ||
        curl_url_set(url.handle.get(), CURLUPART_URL, input.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return make_error("invalid url");
    }
    Dsn dsn;
    dsn.scheme = url.part(CURLUPART_SCHEME);
    if (dsn.scheme != "http" && dsn.scheme != "https") return make_error("unsupported scheme");
    // The key is URL-decoded, so percent escapes in it are resolved.
    dsn.public_key = url.part(CURLUPART_USER, CURLU_URLDECODE);
    if (dsn.public_key.empty()) return make_error("no public key");
    dsn.secret_key = url.part(CURLUPART_PASSWORD, CURLU_URLDECODE);
    dsn.host = url.part(CURLUPART_HOST);
    if (dsn.host.empty()) return make_error("no host");
    auto port = url.part(CURLUPART_PORT);
    if (!port.empty()) dsn.port = std::stoi(port);
    std::string path = url.part(CURLUPART_PATH);
    while (!path.empty() && path.back() == '/') path.pop_back();
    auto slash = path.rfind('/');
    dsn.project_id = slash == std::string::npos ? path : path.substr(slash + 1);
    if (dsn.project_id.empty()) return make_error("no project id");
    if (!all_digits(dsn.project_id)) return make_error("invalid project id");
    dsn.path = slash == std::string::npos ? "" : path.substr(0, slash);
    return dsn;
}

std::string Dsn::envelope_url() const {
    std::string url = scheme + "://" + host;
    // Port 0 leaves the port out, so the scheme's default applies.
    if (port) url += ":" + std::to_string(port);
    return url + path + "/api/" + project_id + "/envelope/";
}

std::string Dsn::auth_header(std::string_view client) const {
    std::string value = "Sentry sentry_version=7, sentry_key=" + public_key + ", sentry_client=" + std::string(client);
    if (!secret_key.empty()) value += ", sentry_secret=" + secret_key;
    return value;
}

std::string Dsn::to_string() const {
    // The secret key is left out of this form.
    std::string url = scheme + "://" + public_key + "@" + host;
    if (port) url += ":" + std::to_string(port);
    return url + path + "/" + project_id;
}

}  // namespace zelm::sentry
