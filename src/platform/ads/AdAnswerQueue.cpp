#include "platform/ads/AdAnswerQueue.h"

#include <algorithm>

void AdAnswerQueue::PostAt(double dueTime, Answer answer) {
    if (answer) {
        m_answers.push_back({dueTime, m_nextOrder++, std::move(answer)});
    }
}

std::size_t AdAnswerQueue::Deliver(double now) {
    // A microsecond of slack, so a frame clock that sums its steps with rounding still reaches a time
    // that is a whole number of steps away.
    now += 1e-6;
    const std::uint64_t postedBefore = m_nextOrder;
    std::vector<Entry> due;
    auto split = std::stable_partition(m_answers.begin(), m_answers.end(), [&](const Entry& e) {
        return !(e.due <= now && e.order < postedBefore);
    });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(m_answers.end()));
    m_answers.erase(split, m_answers.end());
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Entry& entry : due) {
        entry.answer();
    }
    return due.size();
}
