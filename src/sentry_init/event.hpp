#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dsn.hpp"
#include "framework/core/json.hpp"

namespace zelm::sentry {

enum class Level { Debug, Info, Warning, Error, Fatal };
std::string_view level_name(Level level);

// What every event of this process carries.
struct EventBase {
    std::string release;
    std::string environment;
    Json contexts = Json::object();  // os, runtime, device
};

// A message event: the text, the level and the capturing thread's stack.
Json message_event(const EventBase& base, Level level, std::string_view message, const Json& breadcrumbs);
// A fatal, unhandled panic with its message and the panicking thread's stack.
Json panic_event(const EventBase& base, std::string_view message, const Json& breadcrumbs);

// The envelope that carries one event, as the ingest endpoint takes it.
std::string event_envelope(const Dsn& dsn, const Json& event);

// The running system, the runtime and the processor.
Json default_contexts();
// Frames of the calling thread, outermost first, as the protocol orders them.
Json current_stacktrace();
// A fresh random event id: 32 lowercase hexadecimal digits.
std::string new_event_id();
// Now, as an RFC 3339 UTC timestamp.
std::string timestamp_now();

}  // namespace zelm::sentry
