#include "loopback_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace zelm::testing {
namespace {

void run(const std::string& command) {
    // The command's output is discarded, and any nonzero exit status throws with the command in
    // the message.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

class PlainConnection : public Connection {
public:
    explicit PlainConnection(int fd) : Connection(fd) {}
    bool send(std::string_view bytes) override {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL keeps a vanished peer from raising SIGPIPE. A partial send loops on the
            // rest, and 0 or an error reports failure.
            ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // Returns bytes read, 0 when the peer has closed, or negative on error; read_request treats
    // anything up to 0 as failure.
    int read(char* buf, int size) { return static_cast<int>(::recv(fd_, buf, static_cast<std::size_t>(size), 0)); }
};

class TlsConnection : public Connection {
public:
    // The base keeps the socket's fd so peer_hung_up can poll it. The SSL object is not owned
    // here; serve shuts it down and frees it.
    explicit TlsConnection(SSL* ssl) : Connection(SSL_get_fd(ssl)), ssl_(ssl) {}
    bool send(std::string_view bytes) override {
        while (!bytes.empty()) {
            int n = SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()));
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    int read(char* buf, int size) { return SSL_read(ssl_, buf, size); }

private:
    SSL* ssl_;
};

std::string status_line(int status) {
    // Every status other than 200 gets the generic reason "Status".
    return "HTTP/1.1 " + std::to_string(status) + " " + (status == 200 ? "OK" : "Status") + "\r\n";
}

std::string header_block(const std::vector<std::pair<std::string, std::string>>& headers) {
    std::string out;
    for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
    return out;
}

// A template rather than a virtual call, because read exists only on the two concrete connection
// types with matching signatures.
template <typename Reader>
bool read_request(Reader& reader, HttpRequest& request) {
    std::string data;
    char buf[4096];
    std::size_t end;
    // Reads until the blank line that ends the head. Bytes after it, arriving in the same reads,
    // are the start of the body.
    while ((end = data.find("\r\n\r\n")) == std::string::npos) {
        int n = reader.read(buf, sizeof buf);
        if (n <= 0) return false;
        data.append(buf, static_cast<std::size_t>(n));
    }
    std::string head = data.substr(0, end);
    request.body = data.substr(end + 4);
    auto line_end = head.find("\r\n");
    std::string first = head.substr(0, line_end);
    // The method is the text up to the first space, and the target is the text between the first
    // and second spaces.
    auto sp1 = first.find(' ');
    auto sp2 = first.find(' ', sp1 + 1);
    request.method = first.substr(0, sp1);
    request.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t pos = line_end == std::string::npos ? head.size() : line_end + 2;
    while (pos < head.size()) {
        auto next = head.find("\r\n", pos);
        if (next == std::string::npos) next = head.size();
        auto line = head.substr(pos, next - pos);
        auto colon = line.find(':');
        if (colon != std::string::npos) {
            auto value = line.substr(colon + 1);
            // Only leading spaces are cut from a value. Names are stored as sent, and header()
            // looks them up without regard to case.
            value.erase(0, value.find_first_not_of(' '));
            request.headers.emplace_back(line.substr(0, colon), value);
        }
        pos = next + 2;
    }
    auto length = request.header("content-length");
    // Reads until the body holds at least Content-Length bytes, keeping any extra. A non-numeric
    // length makes std::stoul throw. Without the header the body is whatever followed the head.
    std::size_t want = length.empty() ? 0 : std::stoul(length);
    while (request.body.size() < want) {
        int n = reader.read(buf, sizeof buf);
        if (n <= 0) return false;
        request.body.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

TestCa TestCa::create() {
    // mkdtemp replaces the X's and creates a uniquely named directory; nothing here removes it.
    char templ[] = "/tmp/zelm-test-ca-XXXXXX";
    if (!mkdtemp(templ)) throw std::runtime_error("mkdtemp failed");
    TestCa ca;
    ca.dir = templ;
    ca.ca_cert = ca.dir / "ca.pem";
    ca.server_cert = ca.dir / "server.pem";
    ca.server_key = ca.dir / "server.key";
    auto d = ca.dir.string();
    std::ofstream(ca.dir / "ext.cnf") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                                         "basicConstraints=CA:FALSE\n"
                                         "extendedKeyUsage=serverAuth\n";
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // -nodes leaves the keys unencrypted, so the server can load its key without a passphrase.
    // Both certificates last 2 days.
    run("openssl req -x509" + ec + " -keyout " + d + "/ca.key -out " + d + "/ca.pem -days 2 -subj /CN=ZelmTestCA");
    run("openssl req" + ec + " -keyout " + d + "/server.key -out " + d + "/server.csr -subj /CN=localhost");
    run("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d + "/ca.key -CAcreateserial -out " +
        d + "/server.pem -days 2 -extfile " + d + "/ext.cnf");
    return ca;
}

std::string HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
            return value;
        }
    }
    return {};
}

bool Connection::respond(int status, std::string_view body, std::vector<std::pair<std::string, std::string>> headers) {
    // Content-Length and Connection: close come after the caller's headers, so the caller passes
    // neither.
    headers.emplace_back("Content-Length", std::to_string(body.size()));
    headers.emplace_back("Connection", "close");
    return send(status_line(status) + header_block(headers) + "\r\n") && send(body);
}

bool Connection::start_chunked(int status, std::vector<std::pair<std::string, std::string>> headers) {
    headers.emplace_back("Transfer-Encoding", "chunked");
    headers.emplace_back("Connection", "close");
    return send(status_line(status) + header_block(headers) + "\r\n");
}

bool Connection::send_chunk(std::string_view data) {
    char size[32];
    // Each chunk is its size in hex, CRLF, the data, CRLF; "hello " is 6 bytes and is sent as
    // "6\r\nhello \r\n".
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return send(std::string(size) + std::string(data) + "\r\n");
}

bool Connection::end_chunked() { return send("0\r\n\r\n"); }

bool Connection::peer_hung_up(std::chrono::milliseconds within) const {
    // True only if within the timeout the poll reports the peer closing; pending readable data
    // alone gives false.
    pollfd p{fd_, POLLRDHUP, 0};
    return ::poll(&p, 1, static_cast<int>(within.count())) == 1 && (p.revents & (POLLRDHUP | POLLHUP)) != 0;
}

LoopbackServer::LoopbackServer(Handler handler, const TestCa* tls) : handler_(std::move(handler)) {
    // A client that hangs up mid-response must not kill the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    if (tls) {
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        if (SSL_CTX_use_certificate_file(ctx, tls->server_cert.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx, tls->server_key.c_str(), SSL_FILETYPE_PEM) != 1) {
            SSL_CTX_free(ctx);
            throw std::runtime_error("cannot load the test certificate");
        }
        ssl_ctx_ = ctx;
    }
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Binding port 0 on the zeroed address lets the kernel pick a free port, and getsockname then
    // reads which one.
    int one = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 64) != 0) {
        throw std::runtime_error("cannot listen on loopback");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // The thread starts last, so port_ and ssl_ctx_ are set before any connection is served.
    acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackServer::~LoopbackServer() {
    // The accept loop sees the flag within one 100 ms poll, and shutting the listening socket
    // wakes that poll sooner.
    stopping_ = true;
    ::shutdown(listen_fd_, SHUT_RDWR);
    acceptor_.join();
    ::close(listen_fd_);
    {
        std::lock_guard lock(mutex_);
        // Shutdown rather than close: each worker still owns its fd and closes it, while shutdown
        // makes its blocked reads return.
        for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
    }
    // workers_ no longer grows here, because the accept thread has already been joined.
    for (auto& worker : workers_) worker.join();
    if (ssl_ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ssl_ctx_));
}

std::string LoopbackServer::base_url() const {
    // TLS uses "localhost", the name the certificate carries and the test scope allows; plain HTTP
    // uses the IP.
    return (ssl_ctx_ ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(port_);
}

void LoopbackServer::accept_loop() {
    while (!stopping_) {
        pollfd p{listen_fd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // The lock guards both the fd list and the worker list, which the destructor reads.
        std::lock_guard lock(mutex_);
        open_fds_.push_back(fd);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackServer::serve(int fd) {
    HttpRequest request;
    if (ssl_ctx_) {
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ssl_ctx_));
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) {
            TlsConnection connection(ssl);
            if (read_request(connection, request)) {
                // Counts only requests that arrived complete.
                ++requests_;
                handler_(request, connection);
            }
            // Sends the TLS close notice before the socket is closed below.
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
    } else {
        PlainConnection connection(fd);
        if (read_request(connection, request)) {
            ++requests_;
            handler_(request, connection);
        }
    }
    std::lock_guard lock(mutex_);
    // The fd leaves the list under the lock before it is closed, so the destructor never shuts
    // down a number the kernel has reused.
    open_fds_.erase(std::remove(open_fds_.begin(), open_fds_.end(), fd), open_fds_.end());
    ::close(fd);
}

}  // namespace zelm::testing

namespace zelm::testing {
const TestCa& shared_test_ca() {
    // A function-local static is built once, on first call, with thread-safe initialization, so
    // the openssl commands run once per process.
    static const TestCa ca = TestCa::create();
    return ca;
}
}  // namespace zelm::testing
