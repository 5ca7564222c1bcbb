/*
 * Provides a single fatal path. panic reports once through the hook set by set_panic_report_hook,
 * writes the message with the thread's name to standard error, and aborts. install_panic_handler
 * routes std::terminate, and so any uncaught exception, into panic. A mutex guards the hook, and
 * an atomic flag lets only the first panic report.
 */
#include "panic.hpp"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace zelm {
namespace {

std::mutex hook_mutex;
PanicReportHook report_hook;
std::atomic<bool> panicking{false};

void write_stderr(const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        // Uses a raw write with no stream buffering; a failed or zero-length write stops the loop
        // and the rest of the text is dropped.
        const auto n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

std::string thread_name() {
    char name[64] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0 || name[0] == '\0') return "<unnamed>";
    return name;
}

// The report runs on a thread of its own so that a report that hangs cannot
// hold the process beyond the timeout.
void report(std::string_view message) {
    PanicReportHook hook;
    {
        std::lock_guard lock(hook_mutex);
        // Copied under the lock and run outside it, so a concurrent set_panic_report_hook cannot
        // change the hook mid-call.
        hook = report_hook;
    }
    if (!hook) return;
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    // Shared with the detached thread, so the state outlives this function if the wait times out.
    auto done = std::make_shared<Done>();
    try {
        std::thread([hook, text = std::string(message), done] {
            hook(text);
            std::lock_guard lock(done->mutex);
            done->done = true;
            done->cv.notify_all();
        }).detach();
    } catch (...) {
        return;  // no thread, no report
    }
    std::unique_lock lock(done->mutex);
    // Returns when the hook finishes or after kPanicReportTimeout, whichever comes first; the
    // report thread may still be running.
    done->cv.wait_for(lock, kPanicReportTimeout, [&] { return done->done; });
}

[[noreturn]] void on_terminate() {
    if (const auto error = std::current_exception()) {
        try {
            // Rethrowing is how the message of the exception in flight is read.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            panic(e.what());
        } catch (...) {
            panic("unknown exception");
        }
    }
    panic("terminate called without an active exception");
}

}  // namespace

void set_panic_report_hook(PanicReportHook hook) {
    std::lock_guard lock(hook_mutex);
    report_hook = std::move(hook);
}

void install_panic_handler() { std::set_terminate(on_terminate); }

void panic(std::string_view message) {
    // A panic inside a panic (the report failing, another thread) goes
    // straight to the end.
    if (!panicking.exchange(true)) report(message);
    write_stderr("thread '" + thread_name() + "' panicked:\n" + std::string(message) + "\n");
    // Restores the default action so that no SIGABRT handler can keep the process alive.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace zelm
