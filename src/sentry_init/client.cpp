/*
 * Turns messages and panics into events carrying the release, the environment and a snapshot of
 * the breadcrumbs, then queues one envelope per event. A transport thread started by the
 * constructor posts the envelopes one at a time. mutex_ guards the breadcrumbs, the queue and both
 * flags. wake_ rouses the thread, and idle_ tells flush when nothing is queued or in flight.
 */
#include "client.hpp"

#include "framework/plugins/http/transfer.hpp"

namespace zelm::sentry {
namespace {

constexpr const char* kClientName = "zelm-desktop.crash-client/0.0.1";
// A report that cannot get through is given up, so that the queue moves on.
constexpr std::uint64_t kConnectTimeoutMs = 10'000;
// Thirty seconds without progress ends a send.
constexpr std::uint32_t kStallTimeoutS = 30;

}  // namespace

Client::Client(ClientOptions options) : options_(std::move(options)) {
    base_.release = options_.release;
    base_.environment = options_.environment;
    base_.contexts = default_contexts();
    // The thread starts last, once base_ is filled.
    transport_ = std::thread([this] { transport_loop(); });
}

Client::~Client() {
    {
        std::lock_guard lock(mutex_);
        // The flag is set under the lock, so the thread cannot test its wait predicate between the
        // flag and the notify.
        stopping_ = true;
    }
    wake_.notify_all();
    // The loop returns only on an empty queue, so join waits until every queued envelope has been
    // sent or has failed.
    transport_.join();
}

std::string Client::capture_message(std::string_view message, Level level) {
    Json crumbs;
    {
        std::lock_guard lock(mutex_);
        // The breadcrumbs are copied under the lock, and the event is built outside it.
        crumbs = Json(breadcrumbs_);
    }
    auto event = message_event(base_, level, message, crumbs);
    enqueue(event);
    return event["event_id"];
}

std::string Client::capture_panic(std::string_view message) {
    Json crumbs;
    {
        std::lock_guard lock(mutex_);
        crumbs = Json(breadcrumbs_);
    }
    auto event = panic_event(base_, message, crumbs);
    enqueue(event);
    return event["event_id"];
}

void Client::add_breadcrumb(Json breadcrumb) {
    if (!breadcrumb.contains("timestamp")) breadcrumb["timestamp"] = timestamp_now();
    std::lock_guard lock(mutex_);
    breadcrumbs_.push_back(std::move(breadcrumb));
    while (breadcrumbs_.size() > options_.max_breadcrumbs) breadcrumbs_.pop_front();
}

void Client::enqueue(const Json& event) {
    auto envelope = event_envelope(options_.dsn, event);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(envelope));
    }
    wake_.notify_all();
}

bool Client::flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before any waiting, so an idle client returns true even with a zero
    // timeout.
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && !sending_; });
}

void Client::transport_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, nothing left
        auto envelope = std::move(queue_.front());
        queue_.pop_front();
        // Set before unlocking, so flush cannot see an empty queue while this envelope is still in
        // flight.
        sending_ = true;
        // The network call runs without the lock, so capturing and flushing are not held up by it.
        lock.unlock();
        send(envelope);
        lock.lock();
        sending_ = false;
        idle_.notify_all();
    }
}

void Client::send(const std::string& envelope) {
    http::RequestSpec request;
    request.method = "POST";
    request.url = options_.dsn.envelope_url();
    request.headers = {{"Content-Type", "application/x-sentry-envelope"},
                       {"X-Sentry-Auth", options_.dsn.auth_header(kClientName)},
                       {"User-Agent", kClientName}};
    request.body = http::Bytes(envelope.begin(), envelope.end());
    request.proxy = options_.transport.proxy_for(request.url);
    request.verify_tls = options_.transport.verify_tls;
    request.extra_ca_file = options_.transport.extra_ca_file;
    request.connect_timeout_ms = kConnectTimeoutMs;
    request.stall_timeout_s = kStallTimeoutS;
    request.max_body_bytes = 1u << 20;
    // The answer does not matter: a report that failed is not retried.
    (void)http::Transfer::start(std::move(request))->read_all();
}

}  // namespace zelm::sentry
