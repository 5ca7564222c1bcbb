#include "thread.hpp"

#include <pthread.h>

#include <cstring>
#include <memory>

namespace zelm {
namespace {

struct Start {
    std::string name;
    std::function<void()> work;
};

// Deliberately not noexcept: an exception that no frame catches ends in the
// terminate handler (a panic) before anything unwinds, whereas a noexcept
// boundary would run the destructors of the frames below it first.
extern "C" void* thread_main(void* arg) {
    std::unique_ptr<Start> start(static_cast<Start*>(arg));
    pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
    start->work();
    return nullptr;
}

Error refused(std::size_t stack_bytes, int code) {
    return Error("unable to create thread with " + std::to_string(stack_bytes / (1024 * 1024)) + "MiB stack: " +
                 std::strerror(code));
}

}  // namespace

Result<void> run_on_joined_thread(const std::string& name, std::size_t stack_bytes, std::function<void()> work) {
    pthread_attr_t attr;
    if (const int rc = pthread_attr_init(&attr); rc != 0) return refused(stack_bytes, rc);
    int rc = pthread_attr_setstacksize(&attr, stack_bytes);
    pthread_t thread{};
    auto start = std::make_unique<Start>(Start{name, std::move(work)});
    if (rc == 0) rc = pthread_create(&thread, &attr, thread_main, start.get());
    pthread_attr_destroy(&attr);
    if (rc != 0) return refused(stack_bytes, rc);
    start.release();  // the thread owns it now
    pthread_join(thread, nullptr);
    return {};
}

}  // namespace zelm
