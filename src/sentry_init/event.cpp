#include "event.hpp"

#include <dlfcn.h>
#include <execinfo.h>
#include <sodium.h>
#include <sys/utsname.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace zelm::sentry {
namespace {

constexpr std::string_view kSdkName = "zelm-desktop.crash-client";
constexpr std::string_view kSdkVersion = "0.0.1";

Json common(const EventBase& base, Level level) {
    return {{"event_id", new_event_id()},
            {"timestamp", timestamp_now()},
            {"platform", "native"},
            {"level", level_name(level)},
            {"release", base.release},
            {"environment", base.environment},
            {"contexts", base.contexts},
            {"sdk", {{"name", kSdkName}, {"version", kSdkVersion}}}};
}

void add_breadcrumbs(Json& event, const Json& breadcrumbs) {
    if (breadcrumbs.is_array() && !breadcrumbs.empty()) event["breadcrumbs"] = {{"values", breadcrumbs}};
}

}  // namespace

std::string_view level_name(Level level) {
    switch (level) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
        case Level::Fatal: return "fatal";
    }
    return "error";
}

Json message_event(const EventBase& base, Level level, std::string_view message, const Json& breadcrumbs) {
    Json event = common(base, level);
    event["message"] = {{"formatted", message}};
    event["threads"] = {{"values", Json::array({{{"current", true}, {"stacktrace", current_stacktrace()}}})}};
    add_breadcrumbs(event, breadcrumbs);
    return event;
}

Json panic_event(const EventBase& base, std::string_view message, const Json& breadcrumbs) {
    Json event = common(base, Level::Fatal);
    event["exception"] = {{"values", Json::array({{{"type", "panic"},
                                                    {"value", message},
                                                    {"mechanism", {{"type", "panic"}, {"handled", false}}},
                                                    {"stacktrace", current_stacktrace()}}})}};
    add_breadcrumbs(event, breadcrumbs);
    return event;
}

std::string event_envelope(const Dsn& dsn, const Json& event) {
    const std::string payload = event.dump();
    Json header = {{"event_id", event.value("event_id", "")}, {"dsn", dsn.to_string()}, {"sent_at", timestamp_now()}};
    Json item = {{"type", "event"}, {"length", payload.size()}, {"content_type", "application/json"}};
    return header.dump() + "\n" + item.dump() + "\n" + payload + "\n";
}

Json default_contexts() {
    Json contexts = Json::object();
    utsname name{};
    if (::uname(&name) == 0) {
        contexts["os"] = {{"name", name.sysname}, {"version", name.release}, {"kernel_version", name.version}};
        contexts["device"] = {{"arch", name.machine}};
    }
    contexts["runtime"] = {{"name", "libstdc++"}, {"version", std::to_string(__GLIBCXX__)}};
    return contexts;
}

Json current_stacktrace() {
    std::array<void*, 64> addresses{};
    int count = ::backtrace(addresses.data(), static_cast<int>(addresses.size()));
    Json frames = Json::array();
    // backtrace() lists the innermost call first; the protocol wants the reverse.
    for (int i = count - 1; i >= 0; --i) {
        char address[32];
        std::snprintf(address, sizeof address, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(addresses[i])));
        Json frame = {{"instruction_addr", address}};
        Dl_info info{};
        if (::dladdr(addresses[i], &info) != 0) {
            if (info.dli_sname) frame["function"] = info.dli_sname;
            if (info.dli_fname) frame["package"] = info.dli_fname;
        }
        frames.push_back(std::move(frame));
    }
    return {{"frames", frames}};
}

std::string new_event_id() {
    static const int sodium_ready = sodium_init();
    (void)sodium_ready;
    std::array<unsigned char, 16> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::string hex(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    hex.pop_back();
    return hex;
}

std::string timestamp_now() {
    auto now = std::chrono::system_clock::now();
    auto seconds = std::chrono::system_clock::to_time_t(now);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<long long>(micros));
    return text;
}

}  // namespace zelm::sentry
