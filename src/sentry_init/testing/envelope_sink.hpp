#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/json.hpp"
#include "framework/plugins/http/testing/loopback_server.hpp"

namespace zelm::testing {

// A loopback ingest endpoint that keeps every envelope it receives, or that
// never answers when told to hang.
class EnvelopeSink {
public:
    struct Envelope {
        std::string target;
        std::string auth;
        Json header;
        Json item;
        Json event;
        std::size_t declared_length = 0;
        std::size_t payload_length = 0;
    };

    // Over TLS with a certificate of the test CA when one is given.
    explicit EnvelopeSink(bool hang = false, const TestCa* tls = nullptr)
        : server_([this, hang](const HttpRequest& r, Connection& c) { receive(r, c, hang); }, tls) {}
    ~EnvelopeSink() { release(); }

    std::string dsn() const {
        auto base = server_.base_url();
        auto scheme_end = base.find("://") + 3;
        return base.substr(0, scheme_end) + "0123456789abcdef0123456789abcdef@" + base.substr(scheme_end) + "/42";
    }

    std::vector<Envelope> wait_for(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return envelopes_.size() >= count; });
        return envelopes_;
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    void receive(const HttpRequest& r, Connection& c, bool hang) {
        if (hang) {
            std::unique_lock lock(mutex_);
            changed_.wait_for(lock, std::chrono::seconds(20), [&] { return released_; });
            return;
        }
        Envelope envelope;
        envelope.target = r.target;
        envelope.auth = r.header("x-sentry-auth");
        auto first = r.body.find('\n');
        auto second = r.body.find('\n', first + 1);
        envelope.header = Json::parse(r.body.substr(0, first), nullptr, false);
        envelope.item = Json::parse(r.body.substr(first + 1, second - first - 1), nullptr, false);
        auto payload = r.body.substr(second + 1);
        if (!payload.empty() && payload.back() == '\n') payload.pop_back();
        envelope.payload_length = payload.size();
        envelope.declared_length = envelope.item.value("length", std::size_t{0});
        envelope.event = Json::parse(payload, nullptr, false);
        c.respond(200, R"({"id":"x"})", {{"Content-Type", "application/json"}});
        std::lock_guard lock(mutex_);
        envelopes_.push_back(std::move(envelope));
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Envelope> envelopes_;
    bool released_ = false;
    LoopbackServer server_;
};

}  // namespace zelm::testing
