#include "dsn.hpp"

#include <gtest/gtest.h>

namespace zelm::sentry {
namespace {

TEST(Dsn, ParsesTheIngestForms) {
    auto dsn = parse_dsn("https://0123456789abcdef0123456789abcdef@o1.ingest.example.io/1234567890123456");
    ASSERT_TRUE(dsn.ok()) << dsn.error().message;
    EXPECT_EQ(dsn->public_key, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(dsn->host, "o1.ingest.example.io");
    EXPECT_EQ(dsn->project_id, "1234567890123456");
    EXPECT_EQ(dsn->envelope_url(), "https://o1.ingest.example.io/api/1234567890123456/envelope/");
    EXPECT_EQ(dsn->auth_header("c/1"), "Sentry sentry_version=7, sentry_key=0123456789abcdef0123456789abcdef, sentry_client=c/1");

    auto local = parse_dsn("http://key:secret@127.0.0.1:9000/prefix/path/42/");
    ASSERT_TRUE(local.ok());
    EXPECT_EQ(local->envelope_url(), "http://127.0.0.1:9000/prefix/path/api/42/envelope/");
    EXPECT_EQ(local->to_string(), "http://key@127.0.0.1:9000/prefix/path/42");
    EXPECT_NE(local->auth_header("c").find("sentry_secret=secret"), std::string::npos);
}

TEST(Dsn, RefusesWhatDoesNotParse) {
    for (const char* bad : {"not a dsn", "ftp://key@host/1", "https://host/1", "https://key@host/", "https://key@host/abc",
                            "https://key@/1", "key@host/1"}) {
        EXPECT_FALSE(parse_dsn(bad).ok()) << bad;
    }
}

}  // namespace
}  // namespace zelm::sentry
