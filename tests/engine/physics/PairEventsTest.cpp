#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics/PairEvents.h"

// The event contract of PhysicsWorld::Step, checked on the bookkeeping alone: pair sets go in per tick,
// events come out. No physics library takes part.
namespace {

using Kind = PhysicsEvent::Kind;
using Pair = std::pair<std::uint32_t, std::uint32_t>;

// Handles carry a generation of their own so that a test sees the slots went through idOf.
ColliderId IdOf(std::uint32_t slot) {
    return {slot, slot + 100};
}

struct Tick {
    std::vector<Pair> overlaps;
    std::vector<Pair> contacts; // one point each, its separation naming the pair (a * 10 + b)
};

std::string Name(Kind kind) {
    switch (kind) {
    case Kind::TriggerEnter:
        return "enter";
    case Kind::TriggerStay:
        return "stay";
    case Kind::TriggerLeave:
        return "leave";
    case Kind::ContactBegin:
        return "begin";
    case Kind::ContactStay:
        return "touch";
    case Kind::ContactEnd:
        return "end";
    }
    return "?";
}

class PairEventsTest : public ::testing::Test {
protected:
    PairEvents pairs;
    std::vector<PhysicsEvent> events;
    std::vector<PhysicsContactPoint> points;

    // Runs one tick and describes its events as "kind a-b", in order.
    std::vector<std::string> Run(const Tick& tick) {
        pairs.BeginTick();
        for (const auto& [a, b] : tick.overlaps) {
            pairs.AddOverlap(a, b);
        }
        for (const auto& [a, b] : tick.contacts) {
            PhysicsContactPoint point;
            point.separation = static_cast<float>(a * 10 + b);
            pairs.AddContactPoint(a, b, point);
        }
        pairs.EndTick(IdOf, events, points);
        std::vector<std::string> out;
        for (const PhysicsEvent& e : events) {
            EXPECT_EQ(e.a.generation, e.a.slot + 100);
            EXPECT_EQ(e.b.generation, e.b.slot + 100);
            out.push_back(Name(e.kind) + " " + std::to_string(e.a.slot) + "-" + std::to_string(e.b.slot));
        }
        return out;
    }
};

TEST_F(PairEventsTest, EndsComeFirstThenBeginningsThenStaysEachSortedByLowerThenHigherSlot) {
    Run({{{1, 2}, {3, 4}, {6, 2}}, {{1, 5}, {2, 6}, {0, 3}}});
    // Added in no order and either way round; reported with the lower slot first, sorted.
    const std::vector<std::string> got = Run({{{4, 3}, {7, 0}, {5, 1}, {2, 3}}, {{6, 2}, {9, 0}, {0, 8}}});
    EXPECT_EQ(got, (std::vector<std::string>{
                       "leave 1-2", "leave 2-6",              // trigger leaves
                       "end 0-3", "end 1-5",                  // contact ends
                       "enter 0-7", "enter 1-5", "enter 2-3", // trigger enters
                       "begin 0-8", "begin 0-9",              // contact begins
                       "stay 3-4",                            // trigger stays
                       "touch 2-6",                           // contact stays
                   }));
}

TEST_F(PairEventsTest, APairLivesFromEnterThroughStaysToOneLeave) {
    const std::vector<Tick> ticks = {
        {{{2, 4}}, {}}, {{{4, 2}}, {}}, {{{2, 4}, {2, 4}}, {}}, {{}, {}}, {{}, {}}};
    const std::vector<std::vector<std::string>> expected = {
        {"enter 2-4"}, {"stay 2-4"}, {"stay 2-4"}, {"leave 2-4"}, {}};
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(Run(ticks[i]), expected[i]) << "tick " << i;
    }
}

TEST_F(PairEventsTest, ContactEventsCarryTheirPairsPointsInTheOrderTheyCame) {
    // Points of two pairs interleaved, the second pair's added first.
    pairs.BeginTick();
    auto add = [this](std::uint32_t a, std::uint32_t b, float separation) {
        PhysicsContactPoint point;
        point.separation = separation;
        pairs.AddContactPoint(a, b, point);
    };
    add(5, 3, 1.0f);
    add(1, 2, 2.0f);
    add(3, 5, 3.0f);
    add(2, 1, 4.0f);
    add(3, 5, 5.0f);
    pairs.EndTick(IdOf, events, points);
    ASSERT_EQ(events.size(), 2u);
    auto separations = [this](const PhysicsEvent& e) {
        std::vector<float> out;
        for (std::uint32_t i = e.firstPoint; i < e.firstPoint + e.pointCount; ++i) {
            out.push_back(points[i].separation);
        }
        return out;
    };
    EXPECT_EQ(events[0].a.slot, 1u);
    EXPECT_EQ(separations(events[0]), (std::vector<float>{2.0f, 4.0f}));
    EXPECT_EQ(events[1].a.slot, 3u);
    EXPECT_EQ(separations(events[1]), (std::vector<float>{1.0f, 3.0f, 5.0f}));
    EXPECT_EQ(points.size(), 5u);

    // Next tick: one point on the first pair (a stay), none on the second (an end, without points).
    pairs.BeginTick();
    add(1, 2, 6.0f);
    pairs.EndTick(IdOf, events, points);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::ContactEnd);
    EXPECT_EQ(events[0].pointCount, 0u);
    EXPECT_EQ(events[1].kind, Kind::ContactStay);
    EXPECT_EQ(separations(events[1]), (std::vector<float>{6.0f}));
    EXPECT_EQ(points.size(), 1u);
}

TEST_F(PairEventsTest, TriggerAndContactOfTheSamePairAreTrackedApart) {
    EXPECT_EQ(Run({{{1, 2}}, {{1, 2}}}), (std::vector<std::string>{"enter 1-2", "begin 1-2"}));
    EXPECT_EQ(Run({{}, {{1, 2}}}), (std::vector<std::string>{"leave 1-2", "touch 1-2"}));
    EXPECT_EQ(Run({{{1, 2}}, {}}), (std::vector<std::string>{"end 1-2", "enter 1-2"}));
}

TEST_F(PairEventsTest, AForgottenPairEndsSilentlyAndBeginsAfreshIfStillThere) {
    Run({{{1, 2}, {3, 4}}, {{1, 3}, {5, 6}}});
    pairs.Forget(1);
    // Pairs of slot 1 are gone without a word; those still touching start over.
    EXPECT_EQ(Run({{{1, 2}}, {{5, 6}}}), (std::vector<std::string>{"leave 3-4", "enter 1-2", "touch 5-6"}));
    pairs.Forget(2);
    pairs.Forget(6);
    EXPECT_EQ(Run({{}, {}}), std::vector<std::string>{});
    EXPECT_TRUE(pairs.overlaps().empty());
    EXPECT_TRUE(pairs.contacts().empty());
}

TEST_F(PairEventsTest, ATickWithNothingClearsTheListsOfTheTickBefore) {
    Run({{{1, 2}}, {{3, 4}}});
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(points.size(), 1u);
    Run({{{1, 2}}, {{3, 4}}});
    EXPECT_EQ(events.size(), 2u); // stays only, not added to the last tick's
    EXPECT_EQ(points.size(), 1u);
    EXPECT_EQ(pairs.overlaps(), (std::vector<std::uint64_t>{PairEvents::Key(2, 1)}));
    EXPECT_EQ(pairs.contacts(), (std::vector<std::uint64_t>{PairEvents::Key(3, 4)}));
}

} // namespace
