/*
 * Runs submitted tasks on a fixed set of threads that share one mutex-guarded FIFO queue. submit
 * pushes a task and wakes one worker; destruction sets stopping_ and wakes them all.
 */
#include "worker_pool.hpp"

namespace zelm {

WorkerPool::WorkerPool(unsigned threads) {
    // Zero threads would leave every task queued forever.
    if (threads == 0) threads = 1;
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void WorkerPool::submit(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // The queue is empty here only once stopping_ is set, so workers drain it before
            // exiting.
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task();
    }
}

}  // namespace zelm
