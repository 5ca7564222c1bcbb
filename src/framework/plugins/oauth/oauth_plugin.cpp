#include "oauth_plugin.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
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

struct Listener {
    int fd = -1;
    std::thread thread;
};

// Returns the listening socket bound to 127.0.0.1 on the first port that is
// free (0: any), and the port it got.
Result<std::pair<int, std::uint16_t>> listen_on(const std::vector<std::uint16_t>& ports) {
    for (const auto port : ports) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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

class OAuthPlugin final : public Plugin {
public:
    ~OAuthPlugin() override {
        std::map<std::uint16_t, std::shared_ptr<Listener>> all;
        {
            std::lock_guard lock(mutex_);
            all.swap(listeners_);
        }
        for (auto& [port, listener] : all) stop(*listener);
    }

    std::string_view name() const override { return "oauth"; }
    Result<void> setup(AppHandle& app) override {
        app_ = &app;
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
            auto listener = std::make_shared<Listener>();
            listener->fd = bound->first;
            const auto port = bound->second;
            {
                std::lock_guard lock(mutex_);
                listeners_[port] = listener;
            }
            listener->thread = std::thread([this, listener, port, response] { serve(*listener, port, response); });
            return Json(port);
        });
        table["cancel"] = Command::sync([this](Invocation& call) -> Result<Json> {
            const auto port = call.args.value("port", Json());
            if (!port.is_number_unsigned()) return invalid_args(call, "port must be a port number");
            std::shared_ptr<Listener> listener;
            {
                std::lock_guard lock(mutex_);
                const auto it = listeners_.find(port.get<std::uint16_t>());
                if (it == listeners_.end()) return Error("no listener on port " + port.dump());
                listener = it->second;
                listeners_.erase(it);
            }
            stop(*listener);
            return Json(nullptr);
        });
        return table;
    }

private:
    static void stop(Listener& listener) {
        ::shutdown(listener.fd, SHUT_RDWR);
        if (listener.thread.joinable()) {
            if (listener.thread.get_id() == std::this_thread::get_id()) {
                listener.thread.detach();
            } else {
                listener.thread.join();
            }
        }
        ::close(listener.fd);
    }

    void serve(Listener& listener, std::uint16_t port, const std::string& response) {
        while (true) {
            const int connection = ::accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                if (errno == EINTR) continue;
                return;  // shut down
            }
            timeval timeout{5, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
            std::string head;
            char buffer[2048];
            while (head.find("\r\n") == std::string::npos && head.size() < 16384) {
                const auto n = ::recv(connection, buffer, sizeof(buffer), 0);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                head.append(buffer, static_cast<std::size_t>(n));
            }
            const auto target = request_target(head);
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                      std::to_string(response.size()) + "\r\nConnection: close\r\n\r\n" + response;
            (void)send_all(connection, reply);
            ::close(connection);
            if (!target) continue;  // a stray connection; keep waiting for the redirect
            const auto url = "http://localhost:" + std::to_string(port) + *target;
            app_->run_on_main([app = app_, url] { (void)app->emit(kUrlEvent, url); });
            std::lock_guard lock(mutex_);
            // Done after one redirect; cancel no longer finds it.
            if (const auto it = listeners_.find(port); it != listeners_.end()) {
                ::shutdown(it->second->fd, SHUT_RDWR);
            }
            return;
        }
    }

    AppHandle* app_ = nullptr;
    std::mutex mutex_;
    std::map<std::uint16_t, std::shared_ptr<Listener>> listeners_;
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
