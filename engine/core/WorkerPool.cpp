/*
 * Runs blocking jobs on a few threads and passes the function each job returns to a queue that the
 * main thread drains. One mutex guards both queues, the in-flight count and the stop flag. Jobs
 * and the functions they return run outside that lock, so they can post further work without
 * deadlock.
 */
#include "engine/core/WorkerPool.hpp"

#include <algorithm>

namespace Engine {

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopWorkers_ = true;
    }
    workSignal_.notify_all();
    // Joining happens after the lock is released, because a worker ending its job needs the mutex
    // to queue the result.
    for (auto& t : workers_)
        if (t.joinable()) t.join();
}

void WorkerPool::Submit(Job job) {
    EnsureWorkers();
    {
        std::lock_guard lock(mutex_);
        ++workInFlight_;
        workQueue_.push_back(std::move(job));
    }
    workSignal_.notify_one();
}

void WorkerPool::PostToMainThread(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    mainQueue_.push_back(std::move(fn));
    mainSignal_.notify_all();
}

void WorkerPool::DrainMainThreadQueue() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(mutex_);
        work.swap(mainQueue_);
    }
    // The queue was swapped out first, so work posted by one of these functions waits for the next
    // drain.
    for (auto& fn : work) fn();
}

int WorkerPool::WorkInFlight() const {
    std::lock_guard lock(mutex_);
    return workInFlight_;
}

void WorkerPool::WaitForMainThreadWork(int ms) {
    std::unique_lock lock(mutex_);
    mainSignal_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !mainQueue_.empty(); });
}

void WorkerPool::WaitUntil(Clock::time_point deadline, const std::function<bool()>& stop) {
    std::unique_lock lock(mutex_);
    // `stop` is evaluated with the mutex held, so it must not call a method here that locks it.
    mainSignal_.wait_until(lock, deadline, stop);
}

void WorkerPool::Wake() { mainSignal_.notify_all(); }

void WorkerPool::EnsureWorkers() {
    if (!workers_.empty()) return;
    // Half the hardware threads, held between 1 and 4: 6 gives 3, 16 gives 4, and 0 (count
    // unknown) gives 1.
    unsigned n = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

void WorkerPool::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            workSignal_.wait(lock, [&] { return stopWorkers_ || !workQueue_.empty(); });
            if (stopWorkers_) return;
            job = std::move(workQueue_.front());
            workQueue_.pop_front();
        }
        std::function<void()> back = job();
        std::lock_guard lock(mutex_);
        --workInFlight_;
        mainQueue_.push_back(std::move(back));
        mainSignal_.notify_all();
    }
}

}  // namespace Engine
