/*
 * Runs the HTTP plugin end to end inside a headless app, calling its commands over IPC as the main
 * window would. The requests go to a TLS loopback server whose certificate comes from the shared
 * test CA. One test streams a chunked reply and checks the reassembled body and the cookie jar's
 * file mode. The other checks that a scope refusal and an unknown resource id reach the page as
 * error replies.
 */
#include "http_plugin.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "framework/core/base64.hpp"
#include "framework/headless/testing/headless_app.hpp"
#include "testing/loopback_server.hpp"

namespace zelm::http {
namespace {

using testing::Connection;
using testing::HttpRequest;

// Allows any https URL on localhost with any port and path, and denies nothing; this is what
// admits the loopback server's base URL.
const Json kTestScope = {{"allow", {{{"url", "https://localhost:*/**"}}}}, {"deny", Json::array()}};

// The page's view: the five commands through IPC from the main window, with
// a scope that admits the loopback server.
struct PageOfMainWindow {
    testing::HeadlessApp app;

    static PageOfMainWindow start() {
        FetchSettings settings;
        settings.extra_ca_file = testing::shared_test_ca().ca_cert;
        // An environment with no variables and a system lookup that answers "" keep the machine's
        // own proxies out, so requests go straight to the loopback server.
        settings.env = [](std::string_view) { return std::nullopt; };
        settings.system_proxy = [](const std::string&) { return std::string(); };
        Builder builder;
        builder.plugin(std::make_unique<HttpPlugin>(settings));
        auto context = testing::test_context();
        // Only the "main" window label gets a grant; any other caller is refused with an ACL error
        // naming the command.
        context.permissions = [](std::string_view key, std::string_view label, std::string_view) -> Result<Grant> {
            if (label != "main") return Error("Command " + std::string(key) + " not allowed by ACL");
            return Grant{kTestScope, nullptr};
        };
        auto app = testing::build_headless(builder, context);
        EXPECT_TRUE(app.ok()) << (app.ok() ? "" : app.error().message);
        app->app->start({});
        return {std::move(*app)};
    }
    Json call(const std::string& command, const Json& args) { return app.call("main", "plugin:http|" + command, args); }
};

Json fetch_args(const std::string& url) {
    return {{"clientConfig",
             {{"method", "GET"}, {"url", url}, {"headers", Json::array()}, {"data", nullptr}, {"danger", {{"acceptInvalidCerts", true}}}}}};
}

TEST(HttpPluginOverIpc, FetchSendAndReadTheBody) {
    testing::LoopbackServer server(
        [](const HttpRequest&, Connection& c) {
            // The cookie makes the service write the jar file that the test inspects at the end.
            c.start_chunked(200, {{"Set-Cookie", "__client=c1; Path=/; Max-Age=600"}});
            c.send_chunk("hello ");
            c.send_chunk("page");
            c.end_chunked();
        },
        &testing::shared_test_ca());
    auto page = PageOfMainWindow::start();

    auto rid = page.call("fetch", fetch_args(server.base_url() + "/v1/me"));
    ASSERT_EQ(rid["ok"], true) << rid.dump();
    auto head = page.call("fetch_send", {{"rid", rid["value"]}});
    ASSERT_EQ(head["ok"], true) << head.dump();
    EXPECT_EQ(head["value"]["status"], 200);

    std::string body;
    // Each read answers base64 bytes whose last byte is a flag, 1 meaning the body has ended, so
    // that byte is dropped before appending. For example "hello " plus flag 0, then "page" plus
    // flag 1. The cap of 10 reads makes a missing end flag fail the check instead of looping
    // forever.
    for (int reads = 0; reads < 10; ++reads) {
        auto chunk = page.call("fetch_read_body", {{"rid", rid["value"]}});
        ASSERT_EQ(chunk["ok"], true) << chunk.dump();
        auto bytes = *base64_decode(chunk["value"].get<std::string>());
        bool end = bytes.back() == 1;
        body.append(bytes.begin(), bytes.end() - 1);
        if (end) break;
    }
    EXPECT_EQ(body, "hello page");

    auto jar = page.app.app->paths().local_data_dir / kCookieFileName;
    struct stat info {};
    ASSERT_EQ(::stat(jar.c_str(), &info), 0) << jar;
    // The jar must be readable and writable by its owner only, with no group or other bits.
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST(HttpPluginOverIpc, RefusalsReachThePageAsErrors) {
    auto page = PageOfMainWindow::start();
    auto refused = page.call("fetch", fetch_args("https://elsewhere.example/x"));
    EXPECT_EQ(refused["ok"], false);
    EXPECT_EQ(refused["error"], "url not allowed on the configured scope: https://elsewhere.example/x");

    // Resource id 99 was never issued by a fetch call, so the lookup fails.
    auto unknown = page.call("fetch_read_body", {{"rid", 99}});
    EXPECT_EQ(unknown["error"], "the resource id 99 is invalid");
}

}  // namespace
}  // namespace zelm::http
