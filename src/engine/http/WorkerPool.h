#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that run jobs away from the main thread and hand each job's result back to it. A job
// runs on a worker and returns a completion; the completion runs on the thread that calls Deliver(), in
// the order the jobs finished. Jobs must not touch anything of the main thread: what they need goes in
// by value, what they make comes back in the completion.
//
// With no threads a job runs inside Post() and its completion waits for Deliver() all the same: the same
// hand-over, at frames that do not depend on the machine's speed (for tests that count frames).
//
// Post() and Deliver() are for one thread (the main thread); the destructor stops the workers after the
// jobs they are running, and drops queued jobs and undelivered completions without running them.
class WorkerPool {
public:
    using Completion = std::function<void()>;
    using Job = std::function<Completion()>;

    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(Job job);
    // Runs the completions of the jobs finished so far; returns at once when there are none. Jobs that
    // finish while it runs wait for the next call.
    std::size_t Deliver();
    // Jobs posted and not yet delivered.
    std::size_t pending() const;

private:
    void Work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::vector<Completion> m_done;
    std::size_t m_running = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
