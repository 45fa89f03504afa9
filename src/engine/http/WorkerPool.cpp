/*
 * Runs jobs on worker threads and queues their completions for Deliver. One mutex guards the job
 * queue, the finished list, the running count and the stop flag. Jobs and completions themselves
 * run with it released, so a completion may post new jobs.
 */
#include "engine/http/WorkerPool.h"

#include <utility>

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i) {
        m_threads.emplace_back([this] { Work(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        // Set under the lock, so a worker between testing the flag and falling asleep cannot miss
        // the wake-up.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void WorkerPool::Post(Job job) {
    if (m_threads.empty()) {
        Completion done = job();
        std::lock_guard lock(m_mutex);
        m_done.push_back(std::move(done));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

std::size_t WorkerPool::Deliver() {
    std::vector<Completion> done;
    {
        std::lock_guard lock(m_mutex);
        done.swap(m_done);
    }
    for (Completion& completion : done) {
        if (completion) {
            completion();
        }
    }
    return done.size();
}

std::size_t WorkerPool::pending() const {
    std::lock_guard lock(m_mutex);
    // A job changes stage under the lock, so it counts once: 3 queued, 2 running and 1 finished
    // give 6.
    return m_jobs.size() + m_running + m_done.size();
}

void WorkerPool::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping) {
            return;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        ++m_running;
        lock.unlock();
        Completion completion = job();
        job = nullptr; // what the job held goes now, on this thread
        lock.lock();
        --m_running;
        if (!m_stopping) {
            m_done.push_back(std::move(completion));
        }
    }
}
