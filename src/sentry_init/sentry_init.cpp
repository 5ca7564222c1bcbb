#include "sentry_init.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "client.hpp"
#include "framework/core/panic.hpp"

namespace zelm::sentry {
namespace {

// Deliberately never destroyed: the process ends from inside the event loop
// or through a panic, and an exit handler must not wait on the transport.
std::atomic<Client*> the_client{nullptr};

}  // namespace

Result<void> init(InitOptions options) {
    if (options.dsn.empty()) return {};
    auto dsn = parse_dsn(options.dsn);
    if (!dsn) return make_error("invalid value for DSN: " + dsn.error().message);

    ClientOptions client;
    client.dsn = std::move(*dsn);
    client.release = std::move(options.release);
    client.environment = std::move(options.environment);
    client.transport = TransportSettings::from_env(options.env, http::system_proxy_lookup());
    client.transport.extra_ca_file = std::move(options.extra_ca_file);
    if (!client.transport.verify_tls) {
        std::fputs("warning: SSL_VERIFY=false: crash reports are sent without checking TLS certificates\n", stderr);
    }
    Client* started = std::make_unique<Client>(std::move(client)).release();
    if (Client* previous = the_client.exchange(started)) {
        // A second init replaces the client; the first keeps running unused.
        (void)previous;
    }
    set_panic_report_hook([started](std::string_view message) {
        started->capture_panic(message);
        started->flush(kPanicReportTimeout);
    });
    return {};
}

const std::string& release_name(std::string_view package, std::string_view version) {
    static const std::string name = std::string(package) + "@" + std::string(version);
    return name;
}

bool enabled() { return the_client.load() != nullptr; }

void capture_message(std::string_view message, Level level) {
    if (auto* client = the_client.load()) client->capture_message(message, level);
}

void add_breadcrumb(Json breadcrumb) {
    if (auto* client = the_client.load()) client->add_breadcrumb(std::move(breadcrumb));
}

bool flush(std::chrono::milliseconds timeout) {
    auto* client = the_client.load();
    return client ? client->flush(timeout) : true;
}

[[noreturn]] void end_process(int code) {
    (void)flush(kPanicReportTimeout);
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace zelm::sentry
