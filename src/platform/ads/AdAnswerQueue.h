#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Holds a network's answers until the frame loop delivers them on the main thread. Answers come out in
// the order of their due time, equal times in the order they were posted. An answer posted while the
// queue is delivering waits for the next delivery, so a handler that asks the network again cannot make
// a delivery run for ever. Main thread only.
class AdAnswerQueue {
public:
    using Answer = std::function<void()>;

    // Due at once: delivered by the next Deliver.
    void Post(Answer answer) { PostAt(-1.0, std::move(answer)); }
    // Due when the delivery time reaches `dueTime`.
    void PostAt(double dueTime, Answer answer);

    // Runs every answer due at `now` that was posted before this call. Returns how many ran.
    std::size_t Deliver(double now);

    std::size_t pending() const { return m_answers.size(); }
    void Clear() { m_answers.clear(); }

private:
    struct Entry {
        double due;
        std::uint64_t order;
        Answer answer;
    };
    std::vector<Entry> m_answers;
    std::uint64_t m_nextOrder = 0;
};
