/*
 * Runs a crash-reporting child binary against a local envelope sink. The tests check how the child
 * ends, what it writes to standard error, how long it takes and which envelopes arrive; the child
 * panics unless it is given "exit". The last two tests call init, capture_message, flush and
 * release_name in this process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "sentry_init.hpp"
#include "testing/envelope_sink.hpp"

extern char** environ;

namespace zelm::sentry {
namespace {

using namespace std::chrono_literals;

// Holds the raw waitpid status, the child's standard error and the time from spawn to reaping.
struct ChildResult {
    int wait_status = 0;
    std::string stderr_text;
    std::chrono::milliseconds took{0};
};

// Runs the child with the given DSN and the client's own variables set to
// other values, which must change nothing. It panics, or with "exit" ends
// normally.
ChildResult run_crash_child(const std::string& dsn, const char* mode = nullptr,
                            std::vector<std::string> env_text = {"SENTRY_ENVIRONMENT=production",
                                                                 "SENTRY_RELEASE=other@9"}) {
    int pipe_fds[2];
    EXPECT_EQ(::pipe(pipe_fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe's write end becomes the child's standard error, and the child drops the read end.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::string child = ZELM_CRASH_CHILD;
    // With no mode, the null pointer ends argv right after the DSN.
    std::vector<char*> argv = {child.data(), const_cast<char*>(dsn.c_str()), const_cast<char*>(mode), nullptr};
    std::vector<char*> envp;
    // The child's environment is only env_text; none of this process's environment is passed on.
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, child.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    ChildResult result;
    char buf[512];
    ssize_t n;
    while ((n = ::read(pipe_fds[0], buf, sizeof buf)) > 0) result.stderr_text.append(buf, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    ::waitpid(pid, &result.wait_status, 0);
    result.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    return result;
}

TEST(CrashReporting, APanicDeliversOneEnvelopeThenAborts) {
    testing::EnvelopeSink sink;
    auto child = run_crash_child(sink.dsn());

    ASSERT_TRUE(WIFSIGNALED(child.wait_status));
    EXPECT_EQ(WTERMSIG(child.wait_status), SIGABRT);
    EXPECT_NE(child.stderr_text.find("the context could not be built"), std::string::npos) << child.stderr_text;

    // Waits up to one second for the first envelope, then gives a possible second one time to
    // arrive before counting.
    auto received = sink.wait_for(1, 1s);
    std::this_thread::sleep_for(200ms);
    received = sink.wait_for(2, 0ms);
    ASSERT_EQ(received.size(), 1u);
    const auto& event = received[0].event;
    // Release and environment keep the child's own values although SENTRY_RELEASE and
    // SENTRY_ENVIRONMENT name others.
    EXPECT_EQ(event["release"], "zelm-desktop@0.0.1");
    EXPECT_EQ(event["environment"], "dev");
    EXPECT_EQ(event["level"], "fatal");
    EXPECT_EQ(event["exception"]["values"][0]["value"], "the context could not be built");
    EXPECT_EQ(event["exception"]["values"][0]["mechanism"]["handled"], false);
    EXPECT_EQ(event["breadcrumbs"]["values"][0]["message"], "about to panic");
}

TEST(CrashReporting, ASinkThatNeverAnswersHoldsThePanicAboutTwoSeconds) {
    testing::EnvelopeSink sink(/*hang=*/true);
    auto child = run_crash_child(sink.dsn());
    ASSERT_TRUE(WIFSIGNALED(child.wait_status));
    // A sink that never answers holds the abort between 1.5 and 4 seconds.
    EXPECT_GE(child.took, 1500ms);
    EXPECT_LT(child.took, 4000ms);
    sink.release();
}

TEST(CrashReporting, ANormalExitSendsWhatIsStillQueued) {
    testing::EnvelopeSink sink;
    auto child = run_crash_child(sink.dsn(), "exit");
    ASSERT_TRUE(WIFEXITED(child.wait_status));
    // 7 is the exit code the child itself asks for.
    EXPECT_EQ(WEXITSTATUS(child.wait_status), 7);
    const auto received = sink.wait_for(1, 0ms);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].event["message"]["formatted"], "queued at exit");
}

TEST(CrashReporting, AnIngestHostThatNeverAnswersHoldsANormalExitAtMostAboutTwoSeconds) {
    testing::EnvelopeSink sink(/*hang=*/true);
    auto child = run_crash_child(sink.dsn(), "exit");
    ASSERT_TRUE(WIFEXITED(child.wait_status));
    EXPECT_LT(child.took, 4000ms);
    sink.release();
}

TEST(CrashReporting, TurningCertificateChecksOffIsSaidOnceOnStandardError) {
    const std::string warning = "warning: SSL_VERIFY=false: crash reports are sent without checking TLS certificates";
    struct Case {
        const char* env;
        bool warns;
    };
    // Only the exact lowercase false warns; other spellings and values stay quiet.
    const Case cases[] = {{"SSL_VERIFY=false", true}, {"SSL_VERIFY=False", false}, {"SSL_VERIFY=0", false},
                          {"SSL_VERIFY=true", false}};
    testing::EnvelopeSink sink;
    // One sink serves every case.
    for (const auto& c : cases) {
        auto child = run_crash_child(sink.dsn(), "exit", {c.env});
        const auto first = child.stderr_text.find(warning);
        EXPECT_EQ(first != std::string::npos, c.warns) << c.env << ": " << child.stderr_text;
        // Searching again past the first hit checks that the warning appears only once.
        if (first != std::string::npos) EXPECT_EQ(child.stderr_text.find(warning, first + 1), std::string::npos);
    }
}

TEST(CrashReporting, InvalidDsnStopsStartUpAndEmptyDsnIsOff) {
    auto bad = init({.dsn = "https://no-key-here/1", .release = "r", .environment = "dev"});
    ASSERT_FALSE(bad.ok());
    // rfind from position 0 matching at 0 means the message starts with this prefix.
    EXPECT_EQ(bad.error().message.rfind("invalid value for DSN: ", 0), 0u);
    EXPECT_FALSE(enabled());

    ASSERT_TRUE(init({.dsn = "", .release = "r", .environment = "dev"}).ok());
    EXPECT_FALSE(enabled());
    capture_message("dropped", Level::Error);  // no client: nothing happens
    // With no client nothing is queued, so even a zero-millisecond flush reports done.
    EXPECT_TRUE(flush(0ms));
}

TEST(CrashReporting, ReleaseNameIsFixedOnFirstUse) {
    const auto& first = release_name("zelm-desktop", "0.0.1");
    EXPECT_EQ(first, "zelm-desktop@0.0.1");
    // Later calls return the same object, whatever arguments they pass.
    EXPECT_EQ(&release_name("other", "9"), &first);
    EXPECT_EQ(release_name("other", "9"), "zelm-desktop@0.0.1");
}

}  // namespace
}  // namespace zelm::sentry
