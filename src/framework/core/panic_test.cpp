/*
 * Contains death tests for panic and tests of the joined-thread helpers. Each death test runs the
 * panicking code in a child process and matches its standard error against a pattern. The thread
 * tests check the stack size granted and the error returned when a thread cannot be made.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "panic.hpp"
#include "thread.hpp"

namespace zelm {
namespace {

TEST(PanicDeathTest, ReportsThenWritesTheMessageAndAborts) {
    // The pattern requires the hook's line to appear before the panicked line.
    EXPECT_EXIT(
        {
            set_panic_report_hook([](std::string_view message) {
                const std::string line = "reported: " + std::string(message) + "\n";
                (void)::write(STDERR_FILENO, line.data(), line.size());
            });
            panic("context build failed");
        },
        ::testing::KilledBySignal(SIGABRT), "reported: context build failed\n(.|\n)*panicked:\ncontext build failed");
}

TEST(PanicDeathTest, AReportThatHangsDoesNotHoldTheProcess) {
    // The hook sleeps for an hour, yet the child must still abort, which it can do only once the
    // report timeout passes.
    EXPECT_EXIT(
        {
            set_panic_report_hook([](std::string_view) { std::this_thread::sleep_for(std::chrono::hours(1)); });
            panic("stuck report");
        },
        ::testing::KilledBySignal(SIGABRT), "stuck report");
}

TEST(PanicDeathTest, AnUncaughtExceptionOnAnyThreadIsAPanicWithoutUnwinding) {
    // Re-run in a fresh process: a forked child would inherit this test
    // binary's other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The anchored pattern allows nothing but the panic line, so any run of Cleanup's destructor,
    // which writes "unwound", fails the test.
    EXPECT_EXIT(
        {
            install_panic_handler();
            struct Cleanup {
                ~Cleanup() { (void)::write(STDERR_FILENO, "unwound\n", 8); }
            };
            (void)run_on_joined_thread("worker", 1 << 20, [] {
                Cleanup cleanup;
                throw std::runtime_error("bad constant");
            });
        },
        ::testing::KilledBySignal(SIGABRT), "^thread 'worker' panicked:\nbad constant\n$");
}

TEST(JoinedThread, RunsWithTheStackItAskedFor) {
    std::size_t stack = 0;
    ASSERT_TRUE(run_on_joined_thread("ctx", 8 * 1024 * 1024, [&] {
                    pthread_attr_t attr;
                    pthread_getattr_np(pthread_self(), &attr);
                    pthread_attr_getstacksize(&attr, &stack);
                    pthread_attr_destroy(&attr);
                }).ok());
    // Checks for at least the requested size, not exactly that size.
    EXPECT_GE(stack, 8u * 1024 * 1024);
    const auto value = compute_on_joined_thread<int>("ctx", 1 << 20, [] { return 42; });
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(*value, 42);
}

TEST(JoinedThread, ARefusedThreadIsAnError) {
    // No system gives a thread more stack than the address space holds.
    const auto refused = run_on_joined_thread("ctx", std::size_t(1) << 62, [] {});
    ASSERT_FALSE(refused.ok());
    // An rfind from position zero that returns zero means the message begins with this prefix.
    EXPECT_EQ(refused.error().message.rfind("unable to create thread with ", 0), 0u) << refused.error().message;
}

}  // namespace
}  // namespace zelm
