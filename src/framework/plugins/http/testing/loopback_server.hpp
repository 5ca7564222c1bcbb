#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for tests, plain or TLS, one thread
// per connection. Handlers write the response themselves, so a test can hold
// a body back, break a connection or never answer.

namespace zelm::testing {

// A CA and a server certificate for "localhost" and 127.0.0.1 made with the
// openssl command in a fresh temporary directory.
struct TestCa {
    std::filesystem::path dir;
    std::filesystem::path ca_cert;
    std::filesystem::path server_cert;
    std::filesystem::path server_key;

    static TestCa create();
};

struct HttpRequest {
    std::string method;
    std::string target;  // path and query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::string header(std::string_view name) const;
};

class Connection {
public:
    explicit Connection(int fd) : fd_(fd) {}
    virtual ~Connection() = default;
    // False once the peer has gone.
    virtual bool send(std::string_view bytes) = 0;
    // True once the peer has closed its side, waiting at most `within`.
    bool peer_hung_up(std::chrono::milliseconds within) const;

    bool respond(int status, std::string_view body, std::vector<std::pair<std::string, std::string>> headers = {});
    bool start_chunked(int status, std::vector<std::pair<std::string, std::string>> headers = {});
    bool send_chunk(std::string_view data);
    bool end_chunked();

protected:
    int fd_;
};

class LoopbackServer {
public:
    using Handler = std::function<void(const HttpRequest&, Connection&)>;

    // TLS when a CA is given.
    explicit LoopbackServer(Handler handler, const TestCa* tls = nullptr);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "https://localhost:<port>" or "http://127.0.0.1:<port>".
    std::string base_url() const;
    int requests_seen() const { return requests_.load(); }

private:
    void accept_loop();
    void serve(int fd);

    Handler handler_;
    void* ssl_ctx_ = nullptr;
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<int> open_fds_;
};

}  // namespace zelm::testing

namespace zelm::testing {
// One CA for all tests of a process; openssl runs once.
const TestCa& shared_test_ca();
}  // namespace zelm::testing
