/*
 * Checks Transfer end to end against a LoopbackServer serving TLS with the shared test CA:
 * streaming order and end marker, certificate rejection, redirect limits, cancellation before and
 * during the body, how method, headers and body go out, and the body cap and stall timeout.
 * Handlers write raw responses and often hold at a Gate, so the test decides when the server
 * proceeds, and read callbacks hand their results back through promises.
 */
#include "transfer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "testing/loopback_server.hpp"

namespace zelm::http {
namespace {

using testing::Connection;
using testing::HttpRequest;
using testing::LoopbackServer;
using testing::shared_test_ca;
using namespace std::chrono_literals;

// Trusts the shared CA so the localhost certificate verifies; base_url gives the https form
// because every server here is given the CA.
RequestSpec get(const LoopbackServer& server, const std::string& path) {
    RequestSpec spec;
    spec.url = server.base_url() + path;
    spec.extra_ca_file = shared_test_ca().ca_cert;
    return spec;
}

std::string text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// A gate the server's handler waits at until the test opens it.
struct Gate {
    std::promise<void> promise;
    // A shared_future lets the handler thread wait while the test sets the promise; wait() returns
    // false after the limit, so a handler does not block forever if a test fails first.
    std::shared_future<void> future = promise.get_future().share();
    void open() { promise.set_value(); }
    bool wait(std::chrono::milliseconds limit = 5s) const { return future.wait_for(limit) == std::future_status::ready; }
};

TEST(Transfer, StreamsChunksInOrderWithEndMarkerOverTls) {
    Gate second;
    LoopbackServer server(
        [&](const HttpRequest&, Connection& c) {
            c.start_chunked(200, {{"Content-Type", "text/event-stream"}});
            c.send_chunk("first;");
            // Holds "second;" back until the test has read the first chunk, so the first read
            // cannot merge both parts.
            second.wait();
            c.send_chunk("second;");
            c.end_chunked();
        },
        &shared_test_ca());
    auto transfer = Transfer::start(get(server, "/stream"));

    // The head arrives while the body is still held back.
    auto head = transfer->wait_head();
    ASSERT_TRUE(head.ok()) << head.error().message;
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->header("content-type"), "text/event-stream");

    std::promise<Result<Chunk>> first;
    transfer->read([&](Result<Chunk> c) { first.set_value(std::move(c)); });
    auto chunk = first.get_future().get();
    ASSERT_TRUE(chunk.ok());
    EXPECT_EQ(text(chunk->data), "first;");
    EXPECT_FALSE(chunk->end);

    // The second part and the end marker may come in one read or in two, depending on when curl
    // sees the terminating chunk, hence the loop.
    second.open();
    std::string rest;
    bool ended = false;
    while (!ended) {
        std::promise<Result<Chunk>> next;
        transfer->read([&](Result<Chunk> c) { next.set_value(std::move(c)); });
        auto part = next.get_future().get();
        ASSERT_TRUE(part.ok()) << part.error().message;
        rest += text(part->data);
        ended = part->end;
    }
    EXPECT_EQ(rest, "second;");
    EXPECT_TRUE(transfer->finished());
}

TEST(Transfer, RejectsACertificateOfAnUnknownCa) {
    LoopbackServer server([](const HttpRequest&, Connection& c) { c.respond(200, "secret"); }, &shared_test_ca());
    auto spec = get(server, "/");
    // Without the test CA curl uses its default trust store, which does not know it, so
    // verification fails before any head.
    spec.extra_ca_file.clear();
    auto head = Transfer::start(spec)->wait_head();
    ASSERT_FALSE(head.ok());
    // The text comes from run(), which prefixes curl errors with "error sending request for url".
    EXPECT_NE(head.error().message.find("error sending request"), std::string::npos);
}

TEST(Transfer, FollowsRedirectsUpToTheLimit) {
    LoopbackServer server(
        [](const HttpRequest& r, Connection& c) {
            if (r.target == "/final") return (void)c.respond(200, "done");
            int hop = std::stoi(r.target.substr(1));
            // Each hop counts down: /2, /1, /0, then /final, three redirects in all.
            c.respond(302, "", {{"Location", hop == 0 ? "/final" : "/" + std::to_string(hop - 1)}});
        },
        &shared_test_ca());

    auto followed = get(server, "/2");
    // Three allowed and three needed, so the head is the 200 from /final with its URL.
    followed.max_redirections = 3;
    auto transfer = Transfer::start(followed);
    auto head = transfer->wait_head();
    ASSERT_TRUE(head.ok()) << head.error().message;
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->url, server.base_url() + "/final");
    EXPECT_EQ(text(*transfer->read_all()), "done");

    auto unfollowed = get(server, "/2");
    // Following off: the 302 itself is the final head.
    unfollowed.max_redirections = 0;
    auto redirect = Transfer::start(unfollowed)->wait_head();
    ASSERT_TRUE(redirect.ok());
    EXPECT_EQ(redirect->status, 302);

    auto too_many = get(server, "/5");
    // /5 needs six hops, past the limit of 2, so curl fails and the head is an error.
    too_many.max_redirections = 2;
    EXPECT_FALSE(Transfer::start(too_many)->wait_head().ok());
}

TEST(Transfer, CancelMidBodyEndsTheStream) {
    std::promise<bool> peer_gone;
    LoopbackServer server(
        [&](const HttpRequest&, Connection& c) {
            c.start_chunked(200);
            c.send_chunk("part;");
            // Keeps writing until the client hangs up.
            bool alive = true;
            // Up to 200 writes of 1 KiB every 20 ms, about four seconds; send_chunk returns false
            // once the client has closed the connection.
            for (int i = 0; i < 200 && alive; ++i) {
                std::this_thread::sleep_for(20ms);
                alive = c.send_chunk(std::string(1024, 'x'));
            }
            peer_gone.set_value(!alive);
        },
        &shared_test_ca());
    auto transfer = Transfer::start(get(server, "/"));
    ASSERT_TRUE(transfer->wait_head().ok());

    std::promise<Result<Chunk>> first;
    transfer->read([&](Result<Chunk> c) { first.set_value(std::move(c)); });
    ASSERT_TRUE(first.get_future().get().ok());

    // Cancel empties the buffer and marks the transfer done, so the next read fails at once
    // instead of seeing more data.
    transfer->cancel();
    std::promise<Result<Chunk>> after;
    transfer->read([&](Result<Chunk> c) { after.set_value(std::move(c)); });
    auto result = after.get_future().get();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "Request cancelled");
    // Shows the cancel reached the socket: curl closed the connection and the handler's writes
    // failed.
    EXPECT_TRUE(peer_gone.get_future().get());
}

TEST(Transfer, CancelBeforeTheHeadFailsTheWaitingHead) {
    Gate release;
    // The handler never answers until released, so the head can only come from cancel.
    LoopbackServer server([&](const HttpRequest&, Connection&) { release.wait(10s); }, &shared_test_ca());
    auto transfer = Transfer::start(get(server, "/"));
    std::promise<Result<ResponseHead>> head;
    transfer->on_head([&](Result<ResponseHead> h) { head.set_value(std::move(h)); });
    // Gives the request time to reach the server, so the cancel lands while curl waits for the
    // answer.
    std::this_thread::sleep_for(100ms);
    transfer->cancel();
    auto future = head.get_future();
    ASSERT_EQ(future.wait_for(2s), std::future_status::ready);
    auto result = future.get();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "Request cancelled");
    // Lets the waiting handler return so the server can shut down.
    release.open();
}

TEST(Transfer, SendsMethodHeadersAndBody) {
    std::promise<HttpRequest> seen;
    LoopbackServer server(
        [&](const HttpRequest& r, Connection& c) {
            seen.set_value(r);
            c.respond(204, "");
        },
        &shared_test_ca());
    auto spec = get(server, "/items");
    // PUT goes out through CUSTOMREQUEST with the body as POSTFIELDS.
    spec.method = "PUT";
    spec.headers = {{"X-Correlation-Id", "cor_1"}, {"Content-Type", "application/json"}};
    spec.body = Bytes{'{', '}'};
    auto transfer = Transfer::start(spec);
    auto head = transfer->wait_head();
    ASSERT_TRUE(head.ok());
    EXPECT_EQ(head->status, 204);
    auto request = seen.get_future().get();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.header("x-correlation-id"), "cor_1");
    EXPECT_EQ(request.body, "{}");
    // A 204 carries no body, so read_all ends with an empty one.
    EXPECT_EQ(text(*transfer->read_all()), "");
}

TEST(Transfer, BodyCapAndStallTimeoutFail) {
    Gate release;
    LoopbackServer server(
        [&](const HttpRequest& r, Connection& c) {
            if (r.target == "/big") return (void)c.respond(200, std::string(4096, 'b'));
            // Promises ten bytes, sends five, then stays silent with the connection open.
            c.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n12345");
            release.wait(10s);
        },
        &shared_test_ca());
    auto capped = get(server, "/big");
    // The 4096-byte body passes the 1000-byte cap in the first write, so read_all returns the cap
    // error.
    capped.max_body_bytes = 1000;
    auto big = Transfer::start(capped)->read_all();
    ASSERT_FALSE(big.ok());

    auto stalled = get(server, "/stall");
    // With a one-second stall timeout the transfer fails within seconds although the server holds
    // the connection for up to ten.
    stalled.stall_timeout_s = 1;
    auto started = std::chrono::steady_clock::now();
    auto body = Transfer::start(stalled)->read_all();
    EXPECT_FALSE(body.ok());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    // Releases the stalled handler so the server can shut down.
    release.open();
}

}  // namespace
}  // namespace zelm::http
