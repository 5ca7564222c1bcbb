#include <gtest/gtest.h>

#include "client.hpp"
#include "testing/envelope_sink.hpp"

namespace zelm::sentry {
namespace {

ClientOptions options_for(const testing::EnvelopeSink& sink) {
    ClientOptions options;
    options.dsn = *parse_dsn(sink.dsn());
    options.release = "zelm-desktop@0.0.1";
    options.environment = "dev";
    options.transport = TransportSettings::from_env([](std::string_view) { return std::nullopt; },
                                                    [](const std::string&) { return std::string(); });
    return options;
}

TEST(CrashClient, SendsAMessageAsOneEnvelope) {
    testing::EnvelopeSink sink;
    Client client(options_for(sink));
    client.add_breadcrumb({{"category", "start"}, {"message", "plugins registered"}});
    auto id = client.capture_message("updater unavailable: no endpoint", Level::Error);
    ASSERT_TRUE(client.flush(std::chrono::seconds(5)));

    auto received = sink.wait_for(1);
    ASSERT_EQ(received.size(), 1u);
    const auto& envelope = received[0];
    EXPECT_EQ(envelope.target, "/api/42/envelope/");
    EXPECT_NE(envelope.auth.find("sentry_key=0123456789abcdef0123456789abcdef"), std::string::npos);
    EXPECT_EQ(envelope.header["event_id"], id);
    EXPECT_EQ(envelope.header["dsn"], sink.dsn());
    EXPECT_EQ(envelope.item["type"], "event");
    EXPECT_EQ(envelope.declared_length, envelope.payload_length);

    const auto& event = envelope.event;
    EXPECT_EQ(event["event_id"], id);
    EXPECT_EQ(event["level"], "error");
    EXPECT_EQ(event["message"]["formatted"], "updater unavailable: no endpoint");
    EXPECT_EQ(event["release"], "zelm-desktop@0.0.1");
    EXPECT_EQ(event["environment"], "dev");
    EXPECT_TRUE(event["contexts"].contains("os"));
    EXPECT_FALSE(event["threads"]["values"][0]["stacktrace"]["frames"].empty());
    EXPECT_EQ(event["breadcrumbs"]["values"][0]["message"], "plugins registered");
}

TEST(CrashClient, KeepsTheLatestHundredBreadcrumbs) {
    testing::EnvelopeSink sink;
    Client client(options_for(sink));
    for (int i = 0; i < 130; ++i) client.add_breadcrumb({{"message", std::to_string(i)}});
    client.capture_message("m", Level::Info);
    ASSERT_TRUE(client.flush(std::chrono::seconds(5)));
    auto crumbs = sink.wait_for(1).at(0).event["breadcrumbs"]["values"];
    ASSERT_EQ(crumbs.size(), 100u);
    EXPECT_EQ(crumbs.front()["message"], "30");
    EXPECT_EQ(crumbs.back()["message"], "129");
}

TEST(CrashClient, SslVerifyFalseAcceptsACertificateThatDoesNotVerify) {
    // The sink's certificate comes from a CA the client was not told about.
    for (const char* ssl_verify : {"false", "False", "0", "true"}) {
        testing::EnvelopeSink sink(false, &testing::shared_test_ca());
        auto options = options_for(sink);
        options.transport = TransportSettings::from_env(
            [ssl_verify](std::string_view name) -> std::optional<std::string> {
                if (name == "SSL_VERIFY") return ssl_verify;
                return std::nullopt;
            },
            [](const std::string&) { return std::string(); });
        Client client(options);
        client.capture_message("m", Level::Error);
        ASSERT_TRUE(client.flush(std::chrono::seconds(5)));
        bool delivered = !sink.wait_for(1, std::chrono::milliseconds(200)).empty();
        EXPECT_EQ(delivered, std::string(ssl_verify) == "false") << ssl_verify;
    }
}

TEST(CrashClient, FlushGivesUpOnASinkThatNeverAnswers) {
    testing::EnvelopeSink sink(/*hang=*/true);
    Client client(options_for(sink));
    client.capture_message("m", Level::Error);
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.flush(std::chrono::milliseconds(300)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    sink.release();
}

}  // namespace
}  // namespace zelm::sentry
