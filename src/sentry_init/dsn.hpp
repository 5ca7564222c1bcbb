#pragma once

#include <string>
#include <string_view>

#include "framework/core/result.hpp"

namespace zelm::sentry {

// Where and as whom crash reports go:
// "<scheme>://<public key>[:<secret>]@<host>[:<port>][/<path>]/<project id>".
struct Dsn {
    std::string scheme;  // http or https
    std::string public_key;
    std::string secret_key;
    std::string host;
    int port = 0;  // 0: the scheme's default
    std::string path;  // prefix before the project id, without trailing slash
    std::string project_id;

    std::string envelope_url() const;
    // The X-Sentry-Auth header's value.
    std::string auth_header(std::string_view client) const;
    std::string to_string() const;
};

// The error text says what is wrong, never the key itself.
Result<Dsn> parse_dsn(std::string_view text);

}  // namespace zelm::sentry
