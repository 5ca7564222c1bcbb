#include "cookie_jar.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "testing/loopback_server.hpp"
#include "transfer.hpp"

#include "testing/temp_dir.hpp"

namespace zelm::http {
namespace {

using testing::Connection;
using testing::HttpRequest;
using testing::LoopbackServer;

using testing::TempDir;

// Sets a session cookie and a lasting one on /login; /whoami echoes what came back.
LoopbackServer cookie_server() {
    return LoopbackServer(
        [](const HttpRequest& r, Connection& c) {
            if (r.target == "/login") {
                c.respond(200, "", {{"Set-Cookie", "sid=abc; Path=/; HttpOnly"}, {"Set-Cookie", "pref=dark; Path=/; Max-Age=3600"}});
            } else {
                c.respond(200, r.header("cookie"));
            }
        },
        &testing::shared_test_ca());
}

std::string fetch_text(const LoopbackServer& server, const std::string& path, std::shared_ptr<CookieJar> jar) {
    RequestSpec spec;
    spec.url = server.base_url() + path;
    spec.extra_ca_file = testing::shared_test_ca().ca_cert;
    spec.cookies = std::move(jar);
    auto body = Transfer::start(spec)->read_all();
    return body.ok() ? std::string(body->begin(), body->end()) : "error: " + body.error().message;
}

TEST(CookieJar, SessionCookiesSurviveARestartInAPrivateFile) {
    TempDir dir;
    auto file = dir.path / ".cookies";
    auto server = cookie_server();
    {
        auto jar = std::make_shared<CookieJar>(file);
        ASSERT_TRUE(jar->load().ok());
        fetch_text(server, "/login", jar);
    }
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);

    auto restarted = std::make_shared<CookieJar>(file);
    ASSERT_TRUE(restarted->load().ok());
    auto echoed = fetch_text(server, "/whoami", restarted);
    EXPECT_NE(echoed.find("sid=abc"), std::string::npos) << echoed;
    EXPECT_NE(echoed.find("pref=dark"), std::string::npos) << echoed;
}

TEST(CookieJar, MissingFileIsAnEmptyJarAndCommentsAreSkipped) {
    TempDir dir;
    CookieJar missing(dir.path / "none");
    EXPECT_TRUE(missing.load().ok());

    auto file = dir.path / "jar";
    std::ofstream(file) << "# Netscape HTTP Cookie File\n# a comment\n\ngarbage line\n";
    auto jar = std::make_shared<CookieJar>(file);
    EXPECT_TRUE(jar->load().ok());
    auto server = cookie_server();
    EXPECT_EQ(fetch_text(server, "/whoami", jar), "");
}

TEST(CookieJar, TightensPermissionsOfAnExistingFile) {
    TempDir dir;
    auto file = dir.path / ".cookies";
    std::ofstream(file) << "";
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    auto jar = std::make_shared<CookieJar>(file);
    ASSERT_TRUE(jar->load().ok());
    auto server = cookie_server();
    fetch_text(server, "/login", jar);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

}  // namespace
}  // namespace zelm::http
