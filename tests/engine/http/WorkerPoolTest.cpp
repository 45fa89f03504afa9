/*
 * Checks the two stages of WorkerPool: a job given to Post returns a completion, and Deliver runs
 * the finished completions on the thread that calls it. The same rules are held against a pool
 * with workers and one with none.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/http/WorkerPool.h"

namespace {

// Whether a job ran on a worker or inside Post, its completion runs only in Deliver, on the caller's
// thread, once.
TEST(WorkerPool, CompletionsRunOnlyInDeliverOnTheCallersThread) {
    for (const int threads : {0, 2}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads);
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<std::thread::id> completedOn;
        for (int i = 0; i < 4; ++i) {
            // The vector needs no lock although jobs may run on workers: a job only hands back the
            // completion, and the push happens inside Deliver on this thread.
            pool.Post([&completedOn] {
                return [&completedOn] { completedOn.push_back(std::this_thread::get_id()); };
            });
        }
        EXPECT_TRUE(completedOn.empty()) << "nothing completes before Deliver";
        std::size_t delivered = 0;
        // With two workers a call to Deliver may find nothing finished and return 0, so the counts
        // are summed until all four are in.
        while (delivered < 4) {
            delivered += pool.Deliver();
            std::this_thread::yield();
        }
        EXPECT_EQ(pool.pending(), 0u);
        ASSERT_EQ(completedOn.size(), 4u);
        for (const std::thread::id id : completedOn) {
            EXPECT_EQ(id, caller);
        }
        EXPECT_EQ(pool.Deliver(), 0u);
    }
}

TEST(WorkerPool, WithoutThreadsAJobRunsInsidePost) {
    WorkerPool pool(0);
    bool ran = false;
    pool.Post([&ran] {
        ran = true;
        return [] {};
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(pool.pending(), 1u) << "its completion still waits for Deliver";
    EXPECT_EQ(pool.Deliver(), 1u);
}

} // namespace
