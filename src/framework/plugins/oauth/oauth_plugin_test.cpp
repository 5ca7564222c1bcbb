/*
 * Drives the OAuth plugin over real loopback sockets in a headless app. One test checks that a
 * redirect gets the configured page, that its URL is emitted once, and that the listener is then
 * closed and forgotten. Others check that cancel closes a listener even while a client is stalled
 * mid-request, and how request_target parses request lines. request() is a blocking client, and
 * accept_queue reads the kernel's TCP table to tell when the listener has taken a connection.
 */
#include "oauth_plugin.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "framework/headless/testing/headless_app.hpp"

namespace zelm::oauth {
namespace {

// Returns an empty string when the connection is refused, which tests use to show that a listener
// is closed. It reads until the server closes, so it relies on the reply being followed by a
// close.
std::string request(std::uint16_t port, const std::string& text) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return "";
    }
    ::send(fd, text.data(), text.size(), 0);
    std::string reply;
    char buffer[1024];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof(buffer), 0)) > 0;) reply.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return reply;
}

TEST(OAuth, TheRedirectIsAnsweredAndItsURLSentOnce) {
    Builder builder;
    builder.plugin(make_oauth_plugin());
    auto host = testing::build_headless(builder);
    ASSERT_TRUE(host.ok());
    host->app->start({});
    std::vector<std::string> urls;
    ASSERT_TRUE(host->app->listen(kUrlEvent, EventTarget::any(), [&](const Json& url) { urls.push_back(url); }).ok());

    // The response "bye" replaces the default page. No ports are given, so port 0 lets the kernel
    // pick one.
    const auto port = host->call("main", "plugin:oauth|start", {{"config", {{"response", "bye"}}}})["value"];
    ASSERT_TRUE(port.is_number_unsigned()) << port;
    const auto p = port.get<std::uint16_t>();

    // This head has no valid request line, so request_target yields nullopt. The server still
    // replies 200 and keeps the same listener open for the next request.
    EXPECT_NE(request(p, "garbage\r\n\r\n").find("200 OK"), std::string::npos);  // not a redirect: keeps waiting
    const auto reply = request(p, "GET /callback?code=abc&state=x HTTP/1.1\r\nHost: localhost\r\n\r\n");
    EXPECT_NE(reply.find("200 OK"), std::string::npos);
    EXPECT_NE(reply.find("\r\n\r\nbye"), std::string::npos);
    // The URL event is emitted through run_on_main, so the backend is pumped up to 200 times, 5 ms
    // apart, until it arrives.
    for (int i = 0; i < 200 && urls.empty(); ++i) {
        host->backend->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(urls, std::vector<std::string>{"http://localhost:" + std::to_string(p) + "/callback?code=abc&state=x"});
    EXPECT_EQ(request(p, "GET /again HTTP/1.1\r\n\r\n"), "");  // closed after the redirect
    const auto again = host->call("main", "plugin:oauth|cancel", {{"port", p}});
    EXPECT_EQ(again["ok"], false) << "the listener stayed in the table after its redirect";
}

TEST(OAuth, CancelClosesTheListener) {
    Builder builder;
    builder.plugin(make_oauth_plugin());
    auto host = testing::build_headless(builder);
    ASSERT_TRUE(host.ok());
    host->app->start({});
    const auto port = host->call("main", "plugin:oauth|start")["value"];
    ASSERT_EQ(host->call("main", "plugin:oauth|cancel", {{"port", port}})["ok"], true);
    // A refused connection yields "", showing that the listening socket is gone.
    EXPECT_EQ(request(port.get<std::uint16_t>(), "GET / HTTP/1.1\r\n\r\n"), "");
    EXPECT_EQ(host->call("main", "plugin:oauth|cancel", {{"port", port}})["ok"], false);
}

// Connections that the listening socket on 127.0.0.1:port holds and nobody
// has accepted yet, as the kernel counts them.
int accept_queue(std::uint16_t port) {
    std::ifstream table("/proc/net/tcp");
    char local[32];
    // Formats the local address field as the table writes it, with the port as four uppercase hex
    // digits; port 8080 gives "0100007F:1F90".
    std::snprintf(local, sizeof(local), "0100007F:%04X", port);
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string slot, address, remote, state, queues;
        // Fields are separated by whitespace, and the fifth is a colon-separated pair; the number
        // after the colon is parsed in base 16.
        fields >> slot >> address >> remote >> state >> queues;
        if (address == local && state == "0A") return std::stoi(queues.substr(queues.find(':') + 1), nullptr, 16);
    }
    // -1 means no matching entry, so the caller's wait loop keeps going until its limit.
    return -1;
}

TEST(OAuth, CancelDoesNotWaitForAClientThatSendsNothing) {
    Builder builder;
    builder.plugin(make_oauth_plugin());
    auto host = testing::build_headless(builder);
    ASSERT_TRUE(host.ok());
    host->app->start({});
    const auto port = host->call("main", "plugin:oauth|start")["value"];
    const auto p = port.get<std::uint16_t>();

    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(p);
    ASSERT_EQ(::connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Twenty bytes without a line end, so the listener's read of the request head keeps waiting.
    ASSERT_EQ(::send(silent, "GET /callback?code=1", 20, 0), 20);  // and never the end of the line
    // The listener is reading from it once the kernel no longer holds it.
    for (int i = 0; i < 2000 && accept_queue(p) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(accept_queue(p), 0);

    // cancel has to return while the listener is still waiting on this client. The stop wakes that
    // wait, so the thread leaves before sending the page.
    ASSERT_EQ(host->call("main", "plugin:oauth|cancel", {{"port", port}})["ok"], true);
    // Stopped before the request was whole, so the client never gets the page.
    std::string reply;
    char buffer[256];
    // recv returns 0 once the listener drops the connection, so reply stays empty if no page was
    // sent.
    for (ssize_t n; (n = ::recv(silent, buffer, sizeof(buffer), 0)) > 0;) reply.append(buffer, static_cast<std::size_t>(n));
    ::close(silent);
    EXPECT_EQ(reply, "");
}

TEST(OAuth, RequestTargets) {
    // An origin-form target comes back as it stands, query included.
    EXPECT_EQ(request_target("GET /cb?x=1 HTTP/1.1\r\n"), "/cb?x=1");
    // An absolute-form target does not start with '/', so it is refused.
    EXPECT_EQ(request_target("GET http://evil/ HTTP/1.1\r\n"), std::nullopt);
    // With no HTTP version, the first and last spaces coincide, so the line is refused.
    EXPECT_EQ(request_target("GET /cb\r\n"), std::nullopt);
    // Without "\r\n" the request line is incomplete.
    EXPECT_EQ(request_target("GET /cb HTTP/1.1"), std::nullopt);
}

}  // namespace
}  // namespace zelm::oauth
