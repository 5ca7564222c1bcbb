// What every backend promises about its loop, run against each of them: the
// core's exit path counts on post() refusing once the loop is over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "framework/backend/backend.hpp"
#include "framework/gtk/gtk_backend.hpp"
#include "framework/headless/headless_backend.hpp"

namespace zelm {
namespace {

// A named backend factory; the scratch directory it gets is used only by the GTK factory, for its
// website data and cache.
struct BackendKind {
    const char* name;
    std::function<std::unique_ptr<Backend>(const std::filesystem::path& dir)> make;
};

// On failure this records a non-fatal failure with the backend's message and returns null, which
// the ASSERT_TRUE in SetUp then turns into a fatal one for the test.
std::unique_ptr<Backend> make_gtk(const std::filesystem::path& dir) {
    gtk::GtkBackendOptions options;
    options.website_data_dir = dir / "data";
    options.website_cache_dir = dir / "cache";
    auto backend = gtk::make_gtk_backend(std::move(options));
    if (!backend) {
        ADD_FAILURE() << backend.error().message;
        return nullptr;
    }
    return std::move(*backend);
}

class BackendLoop : public ::testing::TestWithParam<BackendKind> {
protected:
    void SetUp() override {
        // Named by process id, so test processes running at once do not share it; tests in one
        // process reuse it, since TearDown removes it each time.
        dir_ = std::filesystem::temp_directory_path() / ("zelm-backend-" + std::to_string(::getpid()));
        backend_ = GetParam().make(dir_);
        ASSERT_TRUE(backend_);
    }
    void TearDown() override {
        // The backend is destroyed before its directory is removed, so nothing of it is still in
        // use when the files go.
        backend_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::unique_ptr<Backend> backend_;
};

TEST_P(BackendLoop, TasksPostedFromAnyThreadRunOnTheLoopUntilItStops) {
    const auto loop_thread = std::this_thread::get_id();
    std::atomic<int> ran{0};
    std::atomic<bool> on_loop_thread{true};
    // The second run stops the loop with 7, so run_loop returning 7 proves both tasks ran, and on
    // the thread that called run_loop.
    auto task = [&] {
        if (std::this_thread::get_id() != loop_thread) on_loop_thread = false;
        if (++ran == 2) backend_->stop_loop(7);
    };
    // A backend must queue tasks posted before its loop has started, not refuse them.
    ASSERT_TRUE(backend_->post(task));  // before the loop runs
    std::thread other([&] { EXPECT_TRUE(backend_->post(task)); });
    other.join();
    EXPECT_EQ(backend_->run_loop(), 7);
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(on_loop_thread);
}

// post() must refuse as soon as stop_loop was called, even inside the loop's last task and before
// run_loop returns, and keep refusing from any thread afterwards; no refused task may run.
TEST_P(BackendLoop, PostIsRefusedOnceTheLoopIsToldToStopAndAfterItEnded) {
    std::atomic<bool> refused_inside{false};
    std::atomic<bool> late_task_ran{false};
    ASSERT_TRUE(backend_->post([&] {
        backend_->stop_loop(0);
        refused_inside = !backend_->post([&] { late_task_ran = true; });
    }));
    EXPECT_EQ(backend_->run_loop(), 0);
    EXPECT_TRUE(refused_inside);
    EXPECT_FALSE(backend_->post([&] { late_task_ran = true; }));
    std::thread other([&] { EXPECT_FALSE(backend_->post([&] { late_task_ran = true; })); });
    other.join();
    EXPECT_FALSE(late_task_ran);
}

// Both suites run once per backend; the factory's name becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(EveryBackend, BackendLoop,
                         ::testing::Values(BackendKind{"headless", [](const std::filesystem::path&) {
                                                           return std::unique_ptr<Backend>(
                                                               std::make_unique<HeadlessBackend>());
                                                       }},
                                           BackendKind{"gtk", make_gtk}),
                         [](const ::testing::TestParamInfo<BackendKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelm
