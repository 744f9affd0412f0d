#pragma once
// Worker threads for blocking work, and the queue that carries work back to the main thread.
// Both share one lock, so a job counts as in flight until its main-thread half is queued:
// "nothing in flight and the queue drained" means every result has been delivered.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class WorkerPool {
public:
    using Clock = std::chrono::steady_clock;
    // Runs on a worker; returns the part that must run on the main thread.
    using Job = std::function<std::function<void()>()>;

    WorkerPool() = default;
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues `job` for a worker; the threads are started on first use.
    void Submit(Job job);
    // Work for the main thread, from any thread.
    void PostToMainThread(std::function<void()> fn);
    // Runs the main-thread work queued so far (main thread only).
    void DrainMainThreadQueue();

    int WorkInFlight() const;
    // Blocks up to `ms` milliseconds until work for the main thread arrives.
    void WaitForMainThreadWork(int ms);
    // Blocks until `deadline` or until `stop` holds after a Wake.
    void WaitUntil(Clock::time_point deadline, const std::function<bool()>& stop);
    void Wake();

    // Stops the workers once their current job ends; queued jobs are dropped.
    void Stop();

private:
    void EnsureWorkers();
    void WorkerLoop();

    mutable std::mutex mutex_;
    std::condition_variable mainSignal_;
    std::condition_variable workSignal_;
    std::deque<std::function<void()>> mainQueue_;
    std::deque<Job> workQueue_;
    std::vector<std::thread> workers_;
    int workInFlight_ = 0;
    bool stopWorkers_ = false;
};

}  // namespace Engine
