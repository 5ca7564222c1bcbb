#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "dsn.hpp"
#include "event.hpp"
#include "transport_settings.hpp"

namespace zelm::sentry {

struct ClientOptions {
    Dsn dsn;
    std::string release;
    std::string environment;
    std::size_t max_breadcrumbs = 100;
    TransportSettings transport;
};

// Captures events and sends them, one envelope per event, from a transport
// thread of its own, so that capturing never waits on the network.
class Client {
public:
    explicit Client(ClientOptions options);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Returns the event id.
    std::string capture_message(std::string_view message, Level level);
    std::string capture_panic(std::string_view message);
    // {category, message, level, data...}; the oldest goes beyond the limit.
    void add_breadcrumb(Json breadcrumb);
    // Waits until everything queued has been sent (or failed); false on timeout.
    bool flush(std::chrono::milliseconds timeout);

private:
    void enqueue(const Json& event);
    void transport_loop();
    void send(const std::string& envelope);

    ClientOptions options_;
    EventBase base_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Json> breadcrumbs_;
    std::deque<std::string> queue_;
    bool sending_ = false;
    bool stopping_ = false;
    std::thread transport_;
};

}  // namespace zelm::sentry
