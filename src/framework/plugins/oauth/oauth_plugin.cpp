#include "oauth_plugin.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/core/unix_io.hpp"

namespace zelm::oauth {
namespace {

constexpr const char* kDefaultResponse =
    "<html><body>Sign-in complete. You can close this window and return to the app.</body></html>";

// One listener, shared by its thread and the table. Its sockets close when
// the last of the two lets go.
struct Listener {
    explicit Listener(int fd) : socket(fd) {}

    UniqueFd socket;
    // Written once to stop the thread, wherever it waits.
    UniqueFd wake{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};

    void stop() const {
        const std::uint64_t one = 1;
        (void)!::write(wake.get(), &one, sizeof(one));
    }
};

// What the listeners' threads share with the plugin; it outlives the plugin
// for as long as a thread is still on its way out.
struct Listeners {
    std::mutex mutex;
    std::map<std::uint16_t, std::shared_ptr<Listener>> by_port;
    AppHandle* app = nullptr;  // null once the plugin is gone
};

enum class Ready { Readable, Stopped, TimedOut };

// Waits until fd can be read or the listener is stopped; timeout_ms < 0 waits for ever.
Ready wait_readable(int fd, const Listener& listener, int timeout_ms) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {listener.wake.get(), POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, 2, timeout_ms);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || fds[1].revents) return Ready::Stopped;
        return n == 0 ? Ready::TimedOut : Ready::Readable;
    }
}

// Returns the listening socket bound to 127.0.0.1 on the first port that is
// free (0: any), and the port it got.
Result<std::pair<int, std::uint16_t>> listen_on(const std::vector<std::uint16_t>& ports) {
    for (const auto port : ports) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return Error(std::string("socket: ") + std::strerror(errno));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(fd, 4) == 0) {
            socklen_t size = sizeof(address);
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
            return std::pair{fd, ntohs(address.sin_port)};
        }
        ::close(fd);
    }
    return Error("failed to bind to any of the ports");
}

// The request head of one connection: what arrived up to the end of the
// request line, within five seconds. Empty when the listener was stopped.
std::optional<std::string> read_head(int connection, const Listener& listener) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    std::string head;
    char buffer[2048];
    while (head.find("\r\n") == std::string::npos && head.size() < 16384) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        const auto ready = wait_readable(connection, listener, static_cast<int>(left));
        if (ready == Ready::Stopped) return std::nullopt;
        if (ready == Ready::TimedOut) break;
        const auto n = ::recv(connection, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    return head;
}

// Answers connections until the first redirect or a stop. Runs on a thread
// that nobody joins: cancel comes from the UI thread, which must not wait for
// a client that is slow to send its request.
void serve(std::shared_ptr<Listeners> shared, std::shared_ptr<Listener> listener, std::uint16_t port,
           const std::string& response) {
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                              std::to_string(response.size()) + "\r\nConnection: close\r\n\r\n" + response;
    while (wait_readable(listener->socket.get(), *listener, -1) == Ready::Readable) {
        UniqueFd connection(::accept4(listener->socket.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (connection.get() < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
            break;
        }
        const auto head = read_head(connection.get(), *listener);
        if (!head) break;
        (void)send_all(connection.get(), reply);
        const auto target = request_target(*head);
        if (!target) continue;  // a stray connection; keep waiting for the redirect
        std::lock_guard lock(shared->mutex);
        // Cancelled meanwhile, or the plugin is gone: nobody wants the URL.
        const auto it = shared->by_port.find(port);
        if (it == shared->by_port.end() || it->second != listener || !shared->app) return;
        shared->by_port.erase(it);
        const auto url = "http://localhost:" + std::to_string(port) + *target;
        shared->app->run_on_main([app = shared->app, url] { (void)app->emit(kUrlEvent, url); });
        return;
    }
    std::lock_guard lock(shared->mutex);
    if (const auto it = shared->by_port.find(port); it != shared->by_port.end() && it->second == listener) {
        shared->by_port.erase(it);
    }
}

class OAuthPlugin final : public Plugin {
public:
    ~OAuthPlugin() override {
        std::lock_guard lock(shared_->mutex);
        shared_->app = nullptr;
        for (auto& [port, listener] : shared_->by_port) listener->stop();
        shared_->by_port.clear();
    }

    std::string_view name() const override { return "oauth"; }
    Result<void> setup(AppHandle& app) override {
        std::lock_guard lock(shared_->mutex);
        shared_->app = &app;
        return {};
    }

    CommandTable commands() override {
        CommandTable table;
        table["start"] = Command::sync([this](Invocation& call) -> Result<Json> {
            const auto config = call.args.value("config", Json::object());
            std::vector<std::uint16_t> ports;
            if (config.is_object() && config.value("ports", Json()).is_array()) {
                for (const auto& port : config["ports"]) {
                    if (!port.is_number_unsigned() || port.get<std::uint64_t>() > 65535) {
                        return invalid_args(call, "ports must be port numbers");
                    }
                    ports.push_back(port.get<std::uint16_t>());
                }
            }
            if (ports.empty()) ports.push_back(0);
            std::string response = kDefaultResponse;
            if (config.is_object() && config.value("response", Json()).is_string()) response = config["response"];
            auto bound = listen_on(ports);
            if (!bound) return bound.error();
            auto listener = std::make_shared<Listener>(bound->first);
            if (listener->wake.get() < 0) return Error(std::string("eventfd: ") + std::strerror(errno));
            const auto port = bound->second;
            {
                std::lock_guard lock(shared_->mutex);
                shared_->by_port[port] = listener;
            }
            std::thread(serve, shared_, listener, port, response).detach();
            return Json(port);
        });
        table["cancel"] = Command::sync([this](Invocation& call) -> Result<Json> {
            const auto port = call.args.value("port", Json());
            if (!port.is_number_unsigned()) return invalid_args(call, "port must be a port number");
            std::lock_guard lock(shared_->mutex);
            const auto it = shared_->by_port.find(port.get<std::uint16_t>());
            if (it == shared_->by_port.end()) return Error("no listener on port " + port.dump());
            // The thread closes the socket on its way out; the port is free
            // once it has.
            it->second->stop();
            shared_->by_port.erase(it);
            return Json(nullptr);
        });
        return table;
    }

private:
    std::shared_ptr<Listeners> shared_ = std::make_shared<Listeners>();
};

}  // namespace

std::optional<std::string> request_target(const std::string& head) {
    const auto line_end = head.find("\r\n");
    if (line_end == std::string::npos) return std::nullopt;
    const auto line = head.substr(0, line_end);
    const auto first = line.find(' ');
    const auto last = line.rfind(' ');
    if (first == std::string::npos || last == first || line.compare(last + 1, 5, "HTTP/") != 0) return std::nullopt;
    auto target = line.substr(first + 1, last - first - 1);
    if (target.empty() || target[0] != '/') return std::nullopt;
    return target;
}

PluginPtr make_oauth_plugin() { return std::make_unique<OAuthPlugin>(); }

}  // namespace zelm::oauth
