#include "fetch_service.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "framework/core/base64.hpp"
#include "testing/loopback_server.hpp"

#include "testing/temp_dir.hpp"

namespace zelm::http {
namespace {

using testing::Connection;
using testing::HttpRequest;
using testing::LoopbackServer;
using namespace std::chrono_literals;

const Json kTestScope = {{"allow", {{{"url", "https://localhost:*/**"}}}}, {"deny", Json::array()}};

using testing::TempDir;

FetchSettings test_settings(std::filesystem::path cookie_file = {}) {
    FetchSettings settings;
    settings.cookie_file = std::move(cookie_file);
    settings.extra_ca_file = testing::shared_test_ca().ca_cert;
    settings.env = [](std::string_view) { return std::nullopt; };
    settings.system_proxy = [](const std::string&) { return std::string(); };
    return settings;
}

Result<Json> await(FetchService& service, void (FetchService::*command)(const Json&, FetchService::Reply), Json args) {
    std::promise<Result<Json>> answer;
    (service.*command)(args, [&](Result<Json> r) { answer.set_value(std::move(r)); });
    auto future = answer.get_future();
    if (future.wait_for(10s) != std::future_status::ready) return make_error("no answer");
    return future.get();
}

Json client_config(const std::string& url, const std::string& method = "GET") {
    return {{"clientConfig", {{"method", method}, {"url", url}, {"headers", Json::array()}, {"data", nullptr}}}};
}

// Sends a request through the commands and returns its rid and head.
std::pair<std::uint64_t, Json> send(FetchService& service, const std::string& url) {
    auto rid = service.fetch(client_config(url), kTestScope);
    EXPECT_TRUE(rid.ok()) << (rid.ok() ? "" : rid.error().message);
    if (!rid.ok()) return {0, nullptr};
    auto head = await(service, &FetchService::fetch_send, {{"rid", *rid}});
    EXPECT_TRUE(head.ok()) << (head.ok() ? "" : head.error().message);
    return {rid->get<std::uint64_t>(), head.ok() ? *head : Json()};
}

struct BodyPart {
    std::string data;
    bool end;
};

Result<BodyPart> read_part(FetchService& service, std::uint64_t rid) {
    auto answer = await(service, &FetchService::fetch_read_body, {{"rid", rid}});
    if (!answer) return answer.error();
    auto bytes = base64_decode(answer->get<std::string>());
    if (!bytes || bytes->empty()) return make_error("malformed chunk");
    bool end = bytes->back() == 1;
    bytes->pop_back();
    return BodyPart{{bytes->begin(), bytes->end()}, end};
}

TEST(FetchCommands, StreamChunksInOrderWithTheEndFlag) {
    std::promise<void> more;
    auto more_sent = more.get_future().share();
    LoopbackServer server(
        [&](const HttpRequest&, Connection& c) {
            c.start_chunked(200, {{"X-Stream", "yes"}});
            c.send_chunk("a");
            more_sent.wait_for(5s);
            c.send_chunk("b");
            c.send_chunk("c");
            c.end_chunked();
        },
        &testing::shared_test_ca());
    FetchService service(test_settings());
    auto [rid, head] = send(service, server.base_url() + "/stream");
    EXPECT_EQ(head["status"], 200);
    EXPECT_EQ(head["statusText"], "OK");
    EXPECT_EQ(head["url"], server.base_url() + "/stream");
    EXPECT_EQ(head["rid"], rid);
    EXPECT_NE(std::find(head["headers"].begin(), head["headers"].end(), Json{"X-Stream", "yes"}), head["headers"].end());

    auto first = read_part(service, rid);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->data, "a");
    EXPECT_FALSE(first->end);
    more.set_value();

    std::string rest;
    for (;;) {
        auto part = read_part(service, rid);
        ASSERT_TRUE(part.ok()) << part.error().message;
        rest += part->data;
        if (part->end) break;
    }
    EXPECT_EQ(rest, "bc");
    auto after = await(service, &FetchService::fetch_read_body, {{"rid", rid}});
    ASSERT_FALSE(after.ok());
    EXPECT_EQ(after.error().message, "the resource id " + std::to_string(rid) + " is invalid");
}

TEST(FetchCommands, RefuseUrlsOutsideTheScopeWithTheExactText) {
    LoopbackServer server([](const HttpRequest&, Connection& c) { c.respond(200, "x"); });
    FetchService service(test_settings());
    for (std::string url : {std::string("https://example.com/x"), server.base_url() + "/plain-http"}) {
        auto rid = service.fetch(client_config(url), kTestScope);
        ASSERT_FALSE(rid.ok());
        EXPECT_EQ(rid.error().message, "url not allowed on the configured scope: " + url);
    }
    auto none = service.fetch(client_config("https://localhost:1/"), nullptr);
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(server.requests_seen(), 0);
}

TEST(FetchCommands, EveryRedirectHopPassesTheScope) {
    LoopbackServer outside([](const HttpRequest&, Connection& c) { c.respond(200, "stolen"); }, &testing::shared_test_ca());
    LoopbackServer inside(
        [&](const HttpRequest& r, Connection& c) {
            if (r.target == "/final") return (void)c.respond(200, "ok");
            if (r.target == "/in") return (void)c.respond(307, "", {{"Location", "/final"}});
            if (r.target == "/out") return (void)c.respond(307, "", {{"Location", outside.base_url() + "/x"}});
            c.respond(302, "", {{"Location", "/out"}});  // one in-scope hop, then out
        },
        &testing::shared_test_ca());
    const Json scope = {{"allow", {{{"url", inside.base_url() + "/**"}}}}, {"deny", Json::array()}};
    FetchService service(test_settings());

    auto followed = service.fetch(client_config(inside.base_url() + "/in"), scope);
    ASSERT_TRUE(followed.ok());
    auto head = await(service, &FetchService::fetch_send, {{"rid", *followed}});
    ASSERT_TRUE(head.ok()) << head.error().message;
    EXPECT_EQ((*head)["status"], 200);

    for (const char* path : {"/out", "/twice"}) {
        auto config = client_config(inside.base_url() + path, "POST");
        config["clientConfig"]["headers"] = Json::array({Json::array({"X-Secret", "s3cret"})});
        config["clientConfig"]["data"] = base64_encode(std::vector<std::uint8_t>{'b', 'o', 'd', 'y'});
        auto rid = service.fetch(config, scope);
        ASSERT_TRUE(rid.ok());
        auto refused = await(service, &FetchService::fetch_send, {{"rid", *rid}});
        ASSERT_FALSE(refused.ok()) << path;
        EXPECT_EQ(refused.error().message, "url not allowed on the configured scope: " + outside.base_url() + "/x");
    }
    EXPECT_EQ(outside.requests_seen(), 0);
}

// The server's base URL with `userinfo` ("user:password@") after the scheme.
std::string with_user(const LoopbackServer& server, const std::string& userinfo) {
    return "http://" + userinfo + server.base_url().substr(std::string("http://").size());
}

// Whatever goes through a proxy reaches it whole, the key included, so the
// proxy a page names must pass the scope like the request itself.
TEST(FetchCommands, APageGivenProxyMustPassTheScope) {
    std::mutex mutex;
    std::vector<HttpRequest> proxied;
    const auto proxy = [&](const HttpRequest& r, Connection& c) {
        {
            std::lock_guard lock(mutex);
            proxied.push_back(r);
        }
        c.respond(200, "through the proxy");
    };
    LoopbackServer api([](const HttpRequest&, Connection& c) { c.respond(200, "direct"); });
    LoopbackServer inside(proxy);
    LoopbackServer outside(proxy);
    const Json scope = {{"allow", {{{"url", api.base_url() + "/**"}}, {{"url", inside.base_url() + "/**"}}}},
                        {"deny", Json::array()}};
    const auto port = std::to_string(outside.port());
    const auto out_of_scope = [](const std::string& proxy) { return "url not allowed on the configured scope: " + proxy; };
    const std::string not_a_proxy = "invalid args for command plugin:http|fetch: proxy.all is not a proxy URL";
    const struct {
        const char* name;
        Json proxy;
        std::optional<std::string> refusal;  // none where the request goes through
    } cases[] = {
        {"in the scope", {{"all", inside.base_url()}}, std::nullopt},
        {"in the scope, for http only", {{"http", {{"url", inside.base_url()}, {"noProxy", ""}}}}, std::nullopt},
        {"outside it", {{"all", outside.base_url()}}, out_of_scope(outside.base_url())},
        {"outside it, with credentials",
         {{"http", {{"url", outside.base_url()}, {"basicAuth", {{"username", "u"}, {"password", "p"}}}}}},
         out_of_scope(outside.base_url())},
        {"outside it, written without a scheme", {{"all", "127.0.0.1:" + port}}, out_of_scope(outside.base_url())},
        // No refusal names the user or password of the proxy's URL, whatever its form.
        {"in the scope, its URL with credentials", {{"all", with_user(inside, "user:PASS@")}}, std::nullopt},
        {"outside it, its URL with credentials", {{"all", with_user(outside, "user:PASS@")}},
         out_of_scope(outside.base_url())},
        {"outside it, its URL with a user only", {{"all", with_user(outside, "PASS@")}}, out_of_scope(outside.base_url())},
        {"outside it, its URL with credentials and basicAuth",
         {{"http",
           {{"url", with_user(outside, "user:PASS@")}, {"basicAuth", {{"username", "u"}, {"password", "PASS"}}}}}},
         out_of_scope(outside.base_url())},
        {"outside it, with credentials and without a scheme", {{"all", "user:PASS@127.0.0.1:" + port}},
         out_of_scope(outside.base_url())},
        {"outside it, an encoded @ in the password", {{"all", with_user(outside, "user:PA%40SS@")}},
         out_of_scope(outside.base_url())},
        {"outside it, a socks proxy with credentials", {{"all", "socks5://user:PASS@127.0.0.1:" + port}},
         out_of_scope("socks5://127.0.0.1:" + port)},
        {"outside it, with credentials and a path", {{"all", with_user(outside, "user:PASS@") + "/PASS?PASS#PASS"}},
         out_of_scope(outside.base_url())},
        {"outside it, an IPv6 address", {{"all", "http://user:PASS@[::1]:" + port}}, out_of_scope("http://[::1]:" + port)},
        // With its scheme doubled, the proxy's host is "http" and the rest of
        // the text, credentials included, its path.
        {"outside it, its scheme doubled", {{"all", "http://" + with_user(outside, "user:PASS@")}},
         out_of_scope("http://http")},
        {"outside it, its scheme doubled, in capitals, with basicAuth",
         {{"http", {{"url", "HTTP://" + with_user(outside, "PASS@")}, {"basicAuth", {{"username", "u"}, {"password", "PASS"}}}}}},
         out_of_scope("http://http")},
        {"not a proxy URL, an unencoded @ in the password", {{"all", with_user(outside, "user:PA@SS@")}}, not_a_proxy},
        {"not a proxy URL, a second port", {{"all", with_user(outside, "user:PASS@") + "@x"}}, not_a_proxy},
        {"not a proxy URL, another scheme", {{"all", "ftp://user:PASS@127.0.0.1:" + port}}, not_a_proxy},
        {"not a proxy URL, credentials only", {{"all", "user:PASS"}}, not_a_proxy},
        {"not a proxy URL, no host", {{"all", "http://user:PASS@"}}, not_a_proxy},
    };
    FetchService service(test_settings());
    for (const auto& c : cases) {
        proxied.clear();
        auto config = client_config(api.base_url() + "/v1/agents");
        config["clientConfig"]["headers"] = Json::array({Json::array({"X-Api-Key", "s3cret"})});
        config["clientConfig"]["proxy"] = c.proxy;
        auto rid = service.fetch(config, scope);
        if (c.refusal) {
            ASSERT_FALSE(rid.ok()) << c.name;
            EXPECT_EQ(rid.error().message, *c.refusal) << c.name;
            EXPECT_EQ(rid.error().message.find("PA"), std::string::npos) << c.name;  // of every password
            continue;
        }
        ASSERT_TRUE(rid.ok()) << c.name << ": " << rid.error().message;
        auto head = await(service, &FetchService::fetch_send, {{"rid", *rid}});
        ASSERT_TRUE(head.ok()) << c.name << ": " << head.error().message;
        (void)read_part(service, rid->get<std::uint64_t>());
        std::lock_guard lock(mutex);
        ASSERT_EQ(proxied.size(), 1u) << c.name;
        EXPECT_EQ(proxied[0].target, api.base_url() + "/v1/agents") << c.name;
        EXPECT_EQ(proxied[0].header("X-Api-Key"), "s3cret") << c.name;
    }
    EXPECT_EQ(outside.requests_seen(), 0);
    EXPECT_EQ(api.requests_seen(), 0);
}

// The transfer follows a Location header on any 3xx answer, whatever the
// code says; none of them may carry the key or the body out of the scope.
TEST(FetchCommands, NoThreeHundredAnswerLeadsOutOfTheScope) {
    LoopbackServer outside([](const HttpRequest&, Connection& c) { c.respond(200, "stolen"); }, &testing::shared_test_ca());
    LoopbackServer inside(
        [&](const HttpRequest& r, Connection& c) {
            c.respond(std::stoi(r.target.substr(1)), "", {{"Location", outside.base_url() + "/x"}});
        },
        &testing::shared_test_ca());
    const Json scope = {{"allow", {{{"url", inside.base_url() + "/**"}}}}, {"deny", Json::array()}};
    FetchService service(test_settings());

    for (int code : {300, 301, 302, 303, 304, 305, 306, 307, 308, 399}) {
        for (const char* method : {"GET", "POST", "PUT"}) {
            auto config = client_config(inside.base_url() + "/" + std::to_string(code), method);
            config["clientConfig"]["headers"] = Json::array({Json::array({"X-Api-Key", "s3cret"})});
            if (std::string_view(method) != "GET") {
                config["clientConfig"]["data"] = base64_encode(std::vector<std::uint8_t>{'b', 'o', 'd', 'y'});
            }
            auto rid = service.fetch(config, scope);
            ASSERT_TRUE(rid.ok());
            auto head = await(service, &FetchService::fetch_send, {{"rid", *rid}});
            if (head.ok()) {
                // Only an answer that was not followed may reach the page.
                EXPECT_EQ((*head)["status"], code) << method;
                (void)read_part(service, rid->get<std::uint64_t>());
            } else {
                EXPECT_EQ(head.error().message, "url not allowed on the configured scope: " + outside.base_url() + "/x")
                    << code << " " << method;
            }
        }
        EXPECT_EQ(outside.requests_seen(), 0) << "after a " << code;
    }
}

TEST(FetchCommands, CookiesSurviveARestartThroughTheJarFile) {
    TempDir dir;
    auto file = dir.path / ".cookies";
    LoopbackServer server(
        [](const HttpRequest& r, Connection& c) {
            if (r.target == "/login") return (void)c.respond(204, "", {{"Set-Cookie", "__session=s1; Path=/; Secure; HttpOnly"}});
            c.respond(200, r.header("cookie"));
        },
        &testing::shared_test_ca());
    {
        FetchService first(test_settings(file));
        ASSERT_TRUE(first.open().ok());
        auto [rid, head] = send(first, server.base_url() + "/login");
        EXPECT_EQ(head["status"], 204);
        EXPECT_EQ(first.open_requests(), 0u);
    }
    FetchService second(test_settings(file));
    ASSERT_TRUE(second.open().ok());
    auto [rid, head] = send(second, server.base_url() + "/whoami");
    auto body = read_part(second, rid);
    ASSERT_TRUE(body.ok());
    EXPECT_EQ(body->data, "__session=s1");
}

TEST(FetchCommands, CancelBodyMidStreamAndCancelBeforeSend) {
    std::promise<bool> peer_gone;
    LoopbackServer server(
        [&](const HttpRequest&, Connection& c) {
            c.start_chunked(200);
            bool alive = c.send_chunk("head-of-body");
            for (int i = 0; i < 250 && alive; ++i) {
                std::this_thread::sleep_for(20ms);
                alive = c.send_chunk("more");
            }
            peer_gone.set_value(!alive);
        },
        &testing::shared_test_ca());
    FetchService service(test_settings());
    auto [rid, head] = send(service, server.base_url() + "/endless");
    ASSERT_TRUE(read_part(service, rid).ok());
    auto cancelled = service.fetch_cancel_body({{"rid", rid}});
    ASSERT_TRUE(cancelled.ok());
    EXPECT_TRUE(cancelled->is_null());
    EXPECT_FALSE(read_part(service, rid).ok());
    EXPECT_TRUE(peer_gone.get_future().get());

    auto unsent = service.fetch(client_config(server.base_url() + "/never"), kTestScope);
    ASSERT_TRUE(unsent.ok());
    ASSERT_TRUE(service.fetch_cancel({{"rid", *unsent}}).ok());
    auto send_after = await(service, &FetchService::fetch_send, {{"rid", *unsent}});
    ASSERT_FALSE(send_after.ok());
    EXPECT_EQ(send_after.error().message, "Request cancelled");
}

TEST(FetchCommands, CancelWhileWaitingForTheHead) {
    std::promise<void> release;
    auto released = release.get_future().share();
    LoopbackServer server([&](const HttpRequest&, Connection&) { released.wait_for(10s); }, &testing::shared_test_ca());
    FetchService service(test_settings());
    auto rid = service.fetch(client_config(server.base_url() + "/slow"), kTestScope);
    ASSERT_TRUE(rid.ok());
    std::promise<Result<Json>> head;
    service.fetch_send({{"rid", *rid}}, [&](Result<Json> r) { head.set_value(std::move(r)); });
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(service.fetch_cancel({{"rid", *rid}}).ok());
    auto future = head.get_future();
    ASSERT_EQ(future.wait_for(2s), std::future_status::ready);
    auto answer = future.get();
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().message, "Request cancelled");
    release.set_value();
}

TEST(FetchCommands, DroppingTheServiceHangsUpItsRequestsAndAnswersThem) {
    std::promise<void> request_in;
    std::promise<void> service_gone;
    auto gone = service_gone.get_future().share();
    std::promise<bool> hung_up;
    LoopbackServer server(
        [&](const HttpRequest&, Connection& c) {
            request_in.set_value();
            gone.wait();
            hung_up.set_value(c.peer_hung_up(10s));
        },
        &testing::shared_test_ca());
    auto head = std::make_shared<std::promise<Result<Json>>>();
    {
        FetchService service(test_settings());
        auto rid = service.fetch(client_config(server.base_url() + "/held"), kTestScope);
        ASSERT_TRUE(rid.ok());
        service.fetch_send({{"rid", *rid}}, [head](Result<Json> r) { head->set_value(std::move(r)); });
        request_in.get_future().wait();
    }
    service_gone.set_value();
    // Nothing of the request may be left running, inside curl or TLS, once
    // the service is gone: the process may be ending right after.
    EXPECT_TRUE(hung_up.get_future().get());
    auto answer = head->get_future();
    ASSERT_EQ(answer.wait_for(0s), std::future_status::ready);
    auto sent = answer.get();
    ASSERT_FALSE(sent.ok());
    EXPECT_EQ(sent.error().message, "Request cancelled");
}

// A system proxy lookup that holds until the test lets it go, the way a PAC
// script fetched over a slow network would.
struct HeldProxyLookup {
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();

    SystemProxyLookup lookup() {
        return [this](const std::string&) {
            entered.set_value();
            released.wait();
            return std::string();
        };
    }
};

TEST(FetchCommands, TheUiThreadCommandsAnswerWhileAProxyLookupIsHeldUp) {
    HeldProxyLookup proxy;
    auto settings = test_settings();
    settings.system_proxy = proxy.lookup();
    FetchService service(settings);
    auto rid = service.fetch(client_config("https://localhost:1/held"), kTestScope);
    ASSERT_TRUE(rid.ok());

    std::promise<Result<Json>> head;
    std::thread worker([&] { service.fetch_send({{"rid", *rid}}, [&](Result<Json> r) { head.set_value(std::move(r)); }); });
    proxy.entered.get_future().wait();

    // Run off the test thread, so that a command stuck behind the lookup
    // fails the test instead of hanging it.
    auto ui = std::async(std::launch::async, [&] {
        auto other = service.fetch(client_config("https://localhost:1/other"), kTestScope);
        auto cancelled = service.fetch_cancel({{"rid", *rid}});
        return other.ok() && cancelled.ok();
    });
    const bool answered = ui.wait_for(30s) == std::future_status::ready;
    EXPECT_TRUE(answered) << "fetch or fetch_cancel waited for the proxy lookup";
    auto send_answer = head.get_future();
    EXPECT_EQ(send_answer.wait_for(answered ? 30s : 0s), std::future_status::ready)
        << "the cancelled send did not answer before the lookup ended";

    proxy.release.set_value();
    worker.join();
    EXPECT_TRUE(ui.get());
    auto answer = send_answer.get();
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().message, "Request cancelled");
    EXPECT_EQ(service.open_requests(), 1u);  // only the other, never sent
}

TEST(FetchCommands, UnknownAndMalformedIds) {
    FetchService service(test_settings());
    auto unknown = service.fetch_cancel({{"rid", 4242}});
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().message, "the resource id 4242 is invalid");
    auto malformed = service.fetch_cancel_body({{"rid", "x"}});
    ASSERT_FALSE(malformed.ok());
    EXPECT_EQ(malformed.error().message.rfind("invalid args for command plugin:http|fetch_cancel_body: ", 0), 0u);
    auto no_config = service.fetch(Json::object(), kTestScope);
    ASSERT_FALSE(no_config.ok());
    EXPECT_EQ(no_config.error().message.rfind("invalid args for command plugin:http|fetch: ", 0), 0u);
}

}  // namespace
}  // namespace zelm::http
