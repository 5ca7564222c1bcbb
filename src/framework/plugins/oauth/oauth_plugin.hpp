#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/plugin.hpp"

namespace zelm::oauth {

inline constexpr const char* kUrlEvent = "oauth://url";

// The loopback listener that receives OAuth redirects: `start` opens a
// listener on 127.0.0.1 and answers its port; the first request that
// arrives is answered with a page telling the user to go back to the app,
// its URL goes out as kUrlEvent, and the listener closes. `cancel {port}`
// closes it earlier, without waiting for a client that is still sending.
// A closed listener is forgotten: cancelling it again finds no listener.
// No window is granted its commands.
PluginPtr make_oauth_plugin();

// The request target of an HTTP request head ("GET /cb?code=1 HTTP/1.1"),
// or nullopt when the head is not a request line with an origin-form target.
std::optional<std::string> request_target(const std::string& head);

}  // namespace zelm::oauth
