/*
 * Steps a scene through simulated time to test a teacher who walks between two points and
 * characters who throw paper balls. Schoolyard supplies what both need: it moves the player away,
 * throws balls cloned from one template, and counts log lines and balls in play. Teacher and
 * Thrower build their characters on it, and TeacherTouch runs Teacher's scene through a table of
 * approaches. Results are read from hit counters, playing clips, the scene's name and log texts. A
 * throw needs frames to reach its target, so each one is followed by a RunUntil on the counter or
 * flag it should change.
 */
#include "CharacterWorld.h"

#include <algorithm>
#include <vector>

#include "characters/EnemyThrow.h"
#include "characters/TeacherCollision.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/RigidBody.h"

namespace {

class Schoolyard : public CharacterWorld {
protected:
    // Base constructors run before derived ones, so the player is already at z = -15 when a
    // character is built: 25 m from the teacher's line at z = 10 and 23 m from a thrower at z = 8.
    // Touching the teacher fails the level, so standing nearer could end a test early.
    Schoolyard() {
        Place(*player, Vec3(0, 0, -15));
        host->RunFor(0.2);
    }

    // A paper ball thrown from `from` at `target`'s chest, as the thrower's copies are made.
    void Throw(const Vec3& from, const SceneObject& target) {
        if (!ballTemplate) {
            ballTemplate = &scenes::BuildPaperBallTemplate(rt(), nullptr);
        }
        SceneObject& ball = rt().Clone(*ballTemplate);
        const Vec3 chest = target.transform().position() + Vec3(0, 1.2f, 0);
        ball.transform().SetPose(from, math::FacingRotation(chest - from));
        ball.SetActivated(true);
        rt().Destroy(ball, 8.0f);
    }
    void ThrowAt(const SceneObject& target) {
        // Start and aim are both 1.2 m above the target's origin, so the shot is level and 2.5 m
        // long, along +Z. At about 15 m/s it takes some 0.17 s, well inside the one second the
        // tests allow.
        Throw(target.transform().position() + Vec3(0, 1.2f, -2.5f), target);
    }
    int Count(const std::string& line) {
        const auto& lines = Log::Lines();
        // Whole lines are compared, not parts of them: "player ko maro" must not count "player ko
        // maro2", since the thrower tests tell release and clip apart by these two.
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const Log::Line& l) { return l.text == line; }));
    }
    int Balls() {
        int n = 0;
        for (SceneObject* root : rt().Roots()) {
            n += root->name() == "PaperBall" && root->IsActive() ? 1 : 0;
        }
        return n;
    }

    SceneObject* ballTemplate = nullptr;
};

class Teacher : public Schoolyard {
protected:
    Teacher() {
        point1 = &rt().CreateObject("Point1");
        Place(*point1, Vec3(-6, 0, 10));
        point2 = &rt().CreateObject("Point2");
        Place(*point2, Vec3(6, 0, 10));
        teacher = &rt().CreateObject("Teacher");
        Place(*teacher, Vec3(0, 0, 10));
        behaviour = &scenes::BuildTeacher(rt(), *teacher, *point1, *point2);
        host->RunFrame();
        agent = teacher->Get<NavAgent>();
    }
    bool HeadingFor(const SceneObject& point) {
        return glm::distance(agent->goal(), point.transform().position()) < 0.1f;
    }

    SceneObject* point1 = nullptr;
    SceneObject* point2 = nullptr;
    SceneObject* teacher = nullptr;
    TeacherCollision* behaviour = nullptr;
    NavAgent* agent = nullptr;
};

TEST_F(Teacher, WalksHerRouteToAndFroForEver) {
    EXPECT_TRUE(HeadingFor(*point1));
    EXPECT_EQ(Clip(*teacher), "WalkingTexting");
    // "Destination" marks the arrival at point 1 and "Destiantion1" the one at point 2, spelt as
    // logged. The first leg is 6 m and the later ones 12 m, hence the longer limits. Counts add up
    // over the test, so the second arrival at point 1 is awaited as 2.
    ASSERT_TRUE(RunUntil([&] { return Count("Destination") == 1; }, 15.0));
    EXPECT_TRUE(HeadingFor(*point2));
    ASSERT_TRUE(RunUntil([&] { return Count("Destiantion1") == 1; }, 20.0));
    EXPECT_TRUE(HeadingFor(*point1));
    ASSERT_TRUE(RunUntil([&] { return Count("Destination") == 2; }, 20.0));
    EXPECT_EQ(behaviour->HitCount, 0);
}

TEST_F(Teacher, ABallStopsHerAndRouteVolumesAreIgnoredUntilTheFirstWalkEnds) {
    host->RunFor(1.0);
    ThrowAt(*teacher);
    ASSERT_TRUE(RunUntil([&] { return behaviour->HitCount == 1; }, 1.0)) << "the ball missed";
    const double hit = Now();
    EXPECT_TRUE(Log::Contains("Ball Hit"));
    EXPECT_TRUE(behaviour->TeacherHit);
    EXPECT_TRUE(RunUntil([&] { return Clip(*teacher) == "Idle"; }, 0.1));
    host->RunFor(0.5);
    const Vec3 stand = teacher->transform().position();
    host->RunFor(1.0);
    EXPECT_LT(glm::distance(teacher->transform().position(), stand), 0.05f);

    // Standing in a route volume while hit changes nothing.
    teacher->transform().SetPosition(point2->transform().position());
    host->RunFor(0.5);
    EXPECT_EQ(Count("Destiantion1"), 0);
    EXPECT_FALSE(HeadingFor(*point1));
    // A second ball 3 s after the first: the first Walk still ends the stand at 6 s.
    teacher->transform().SetPosition(stand);
    host->RunFor(0.2);
    // About 2.2 s have gone by since the hit (0.5 + 1.0 + 0.5 + 0.2), so roughly 0.8 s remain;
    // computing the rest keeps the second throw at 3 s whatever the earlier waits took.
    const double wait = hit + 3.0 - Now();
    host->RunFor(wait);
    ThrowAt(*teacher);
    ASSERT_TRUE(RunUntil([&] { return behaviour->HitCount == 2; }, 1.0));
    // The second hit comes a little after 3 s, so this wait reaches past 7 s. A stand begun again
    // by that hit would last until about 9 s and miss it.
    ASSERT_TRUE(RunUntil([&] { return !behaviour->TeacherHit; }, 4.0));
    EXPECT_NEAR(Now() - hit, TeacherCollision::kStand, 1.5 / 60.0);
    EXPECT_TRUE(HeadingFor(*point1));
    EXPECT_TRUE(RunUntil([&] { return Clip(*teacher) == "WalkingTexting"; }, 0.1));
}

TEST_F(Teacher, TheFourthBallCompletesTheLevelOnceAndAFifthChangesNothing) {
    levels->CurrentLevel = 3;
    store->ClearWrites();
    for (int ball = 1; ball <= 5; ++ball) {
        ThrowAt(*teacher);
        ASSERT_TRUE(RunUntil([&] { return behaviour->HitCount == ball; }, 1.0)) << "ball " << ball;
        host->RunFrame();
        // Expected counts for balls 1 to 5 are 0, 0, 0, 1, 1: completion comes at the fourth and
        // is not repeated.
        EXPECT_EQ(Count("Level Complete"), ball >= 4 ? 1 : 0) << "ball " << ball;
        if (ball == 4) {
            host->RunFor(0.2); // the fifth comes while the completion is under way
        }
    }
    EXPECT_EQ(Writes("WriteFloat Level3CompleteTime"), 1);
    ASSERT_TRUE(RunUntil([&] { return Scene() == "levelCompleted"; }, 2.0));
}

TEST_F(Teacher, WithoutALevelManagerTheFourthBallSaysSoAndNothingElseHappens) {
    rt().DestroyNow(levels->object());
    behaviour->HitCount = TeacherCollision::kHitsToComplete - 1;
    ThrowAt(*teacher);
    ASSERT_TRUE(RunUntil([&] { return behaviour->HitCount == TeacherCollision::kHitsToComplete; }, 1.0));
    // Two seconds is the time the completion test allows for the scene change; still being in the
    // street after it shows that none was started.
    host->RunFor(2.0);
    EXPECT_EQ(Count("\"Teacher\" cannot complete the level: there is no level manager"), 1);
    EXPECT_EQ(Scene(), "Street");
}

class Thrower : public Schoolyard {
protected:
    EnemyThrow& MakeThrower(const std::string& name, const Vec3& at) {
        SceneObject& object = rt().CreateObject(name);
        Place(object, at);
        return scenes::BuildThrower(rt(), object);
    }
};

TEST_F(Thrower, ThrowsEveryDrawnSecondsFromTenAndReleasesThreeQuartersOfASecondAfterTheClip) {
    EnemyThrow& thrower = MakeThrower("Pupil", Vec3(0, 0, 8));
    host->RunFrame();
    // One step back, because the frame just run was the thrower's first and its time counts too.
    const double start = Now() - kStep;
    const int rate = thrower.rate();
    ASSERT_GE(rate, EnemyThrow::kFewestSeconds);
    ASSERT_LE(rate, EnemyThrow::kMostSeconds);
    std::vector<double> clips;
    std::vector<double> releases;
    // Long enough for four throws and the last release. With a rate of 3, say, clips fall at 10,
    // 13, 16 and 19 s, the last release at 19.75 s and the loop ends at 19.9 s, before a fifth
    // throw at 22 s.
    while (Now() < start + 10.0 + 3.0 * rate + 0.9) {
        const int c = Count("player ko maro2");
        const int r = Count("player ko maro");
        host->RunFrame();
        if (Count("player ko maro2") > c) {
            clips.push_back(Now());
            EXPECT_EQ(Clip(thrower.object()), "Throw");
        }
        if (Count("player ko maro") > r) {
            releases.push_back(Now());
        }
    }
    ASSERT_EQ(clips.size(), 4u);
    ASSERT_EQ(releases.size(), 4u);
    EXPECT_EQ(thrower.rate(), rate); // drawn once
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // Measured from the start and not from the previous clip, so a small delay in each round
        // would add up and fail here.
        EXPECT_NEAR(clips[i] - start, EnemyThrow::kFirstThrow + static_cast<double>(i) * rate, 2.0 / 60.0);
        EXPECT_NEAR(releases[i] - clips[i], EnemyThrow::kRelease, 1.5 / 60.0);
    }
}

TEST_F(Thrower, TwoThrowersDrawTheirRatesIndependently) {
    bool differed = false;
    // Two independent draws may agree by chance, so up to twelve seeds are tried until one pair
    // differs; fixed seeds make the outcome repeatable.
    for (std::uint32_t seed = 1; seed <= 12 && !differed; ++seed) {
        Random::Seed(seed);
        EnemyThrow& a = MakeThrower("A", Vec3(-3, 0, 8));
        EnemyThrow& b = MakeThrower("B", Vec3(3, 0, 8));
        host->RunFrame();
        for (const EnemyThrow* t : {&a, &b}) {
            EXPECT_GE(t->rate(), EnemyThrow::kFewestSeconds);
            EXPECT_LE(t->rate(), EnemyThrow::kMostSeconds);
        }
        differed = a.rate() != b.rate();
        rt().DestroyNow(a.object());
        rt().DestroyNow(b.object());
    }
    EXPECT_TRUE(differed) << "twelve pairs of throwers all drew the same rate";
}

TEST_F(Thrower, ItsBallsFlyFallAndAreGoneAfterEightSeconds) {
    EnemyThrow& thrower = MakeThrower("Pupil", Vec3(0, 0, 8));
    ASSERT_TRUE(RunUntil([&] { return Count("player ko maro") == 1; }, 11.0));
    SceneObject* ball = nullptr;
    for (SceneObject* root : rt().Roots()) {
        if (root->name() == "PaperBall" && root->IsActive()) {
            ball = root;
        }
    }
    ASSERT_NE(ball, nullptr);
    // The raw pointer cannot be asked whether the ball still exists; this reference turns false
    // once it is destroyed.
    const Ref<SceneObject> ref(ball);
    EXPECT_TRUE(ball->HasTag("ball"));
    const Vec3 from = ball->transform().position();
    host->RunFor(0.2);
    // Towards the player (at -Z) at about 15 m/s.
    const Vec3 moved = ball->transform().position() - from;
    // 0.2 s at 15 m/s is 3.0 m, within the accepted 2.5 to 3.2 m.
    EXPECT_LT(moved.z, -2.5f);
    EXPECT_GT(moved.z, -3.2f);
    host->RunFor(3.0);
    ASSERT_TRUE(ref);
    EXPECT_LT(ball->transform().position().y, 0.3f);  // came down
    EXPECT_GT(ball->transform().position().y, -0.3f); // on the ground, not through it
    ASSERT_TRUE(RunUntil([&] { return !ref; }, 5.0));
    // However long it throws, no more than eight seconds' worth of balls are about.
    host->RunFor(40.0);
    // Integer division: with a rate of 3, 8 / 3 + 1 allows 3 balls at once.
    EXPECT_LE(Balls(), 8 / thrower.rate() + 1);
}

TEST_F(Thrower, FallsAtExactlyFiveHitsAndIsRemovedThreeSecondsLater) {
    EnemyThrow& thrower = MakeThrower("Pupil", Vec3(0, 0, 8));
    SceneObject& object = thrower.object();
    const Ref<SceneObject> ref(object);
    host->RunFrame();
    for (int ball = 1; ball <= 4; ++ball) {
        ThrowAt(object);
        ASSERT_TRUE(RunUntil([&] { return thrower.HitCount == ball; }, 1.0)) << "ball " << ball;
        EXPECT_TRUE(RunUntil([&] { return Clip(object) == "HitReaction"; }, 0.1));
        host->RunFor(0.2);
        EXPECT_FALSE(thrower.falling());
    }
    ThrowAt(object);
    ASSERT_TRUE(RunUntil([&] { return thrower.HitCount == 5; }, 1.0));
    host->RunFrame();
    const double fell = Now();
    EXPECT_TRUE(thrower.falling());
    EXPECT_EQ(Clip(object), "Death");
    // A sixth hit only plays the hit reaction; the removal stands.
    ThrowAt(object);
    ASSERT_TRUE(RunUntil([&] { return thrower.HitCount == 6; }, 1.0));
    host->RunFrame();
    EXPECT_EQ(Clip(object), "HitReaction");
    ASSERT_TRUE(RunUntil([&] { return !ref; }, 3.5));
    // Timed from the fall. The sixth ball lands well over two frames later, so a removal restarted
    // by it would be out of tolerance.
    EXPECT_NEAR(Now() - fell, EnemyThrow::kRemoveAfter, 2.0 / 60.0);
}

TEST_F(Thrower, KeepsFacingThePlayer) {
    EnemyThrow& thrower = MakeThrower("Pupil", Vec3(0, 0, 8));
    for (const Vec3& at : {Vec3(8, 0, 8), Vec3(-5, 0, 0), Vec3(0, 0, 20)}) {
        Place(*player, at);
        host->RunFrames(2);
        const Vec3 to = glm::normalize(Vec3(at.x, 0, at.z) - Vec3(0, 0, 8));
        EXPECT_GT(glm::dot(thrower.transform().forward(), to), 0.99f);
    }
}

} // namespace

namespace {

// The player meets the walking (or standing) teacher from each side, pressing forward or standing in
// her way; every touch fails the level.
class TeacherTouch : public Teacher, public ::testing::WithParamInterface<int> {};

struct Approach {
    const char* name;
    float along;   // where the player stands, along her walking direction from her (+ ahead)
    float across;  // and to her right
    float facing;  // the player's heading relative to hers
    float press;   // the walking controller's forward input
    bool standing; // a ball has stopped her first
};

const Approach kApproaches[] = {
    {"behind her back, pressing forward", -0.65f, 0.0f, 0.0f, 1.0f, false},
    {"behind her back, catching up from two metres", -2.0f, 0.0f, 0.0f, 1.0f, false},
    {"at her right side, stepping in", 0.0f, 0.65f, -90.0f, 1.0f, false},
    {"at her left side, stepping in", 0.0f, -0.65f, 90.0f, 1.0f, false},
    {"in her way, standing still", 1.5f, 0.0f, 180.0f, 0.0f, false},
    {"in front of her while she stands, walking in", 1.0f, 0.0f, 180.0f, 1.0f, true},
    {"behind her while she stands, walking in", -1.0f, 0.0f, 0.0f, 1.0f, true},
};

TEST_P(TeacherTouch, FailsTheLevel) {
    const Approach& a = kApproaches[GetParam()];
    SCOPED_TRACE(a.name);
    // Under way towards point 1 (-X), far enough off that she does not turn round within the test.
    Place(*point1, Vec3(-25, 0, 10));
    behaviour->nextPoint();
    host->RunFor(1.0);
    if (a.standing) {
        ThrowAt(*teacher);
        ASSERT_TRUE(RunUntil([&] { return behaviour->TeacherHit; }, 1.0));
        host->RunFor(0.5);
    }
    const Vec3 at = teacher->transform().position();
    const float heading = teacher->transform().euler().y;
    // Turns the unit axes by her heading. Walking towards -X, ahead is (-1, 0, 0) and right is (0,
    // 0, 1), so the first row puts the player 0.65 m on her +X side.
    const Vec3 ahead = math::FromEuler(Vec3(0, heading, 0)) * Vec3(0, 0, 1);
    const Vec3 right = math::FromEuler(Vec3(0, heading, 0)) * Vec3(1, 0, 0);
    Place(*player, at + ahead * a.along + right * a.across, heading + a.facing);
    controller->AxisY = a.press;
    const double start = Now();
    EXPECT_TRUE(RunUntil([&] { return Scene() == "levelFailed"; }, 5.0 + 2.2))
        << "still playing after 5 s; the player ended "
        << glm::distance(player->transform().position(), teacher->transform().position()) << " m from her";
    EXPECT_LT(Now() - start, 5.0 + 2.1);
}

TEST_F(Teacher, PassingAHandBreadthFromHerIsNoTouch) {
    Place(*point1, Vec3(-25, 0, 10));
    behaviour->nextPoint();
    host->RunFor(0.5);
    // Beside her path, just ahead of her: she walks past his shoulder.
    Place(*player, teacher->transform().position() + Vec3(-1.5f, 0, 0.75f), 90.0f);
    host->RunFor(5.0);
    // Guards against an empty success: she must really have gone by, which from 1.5 m short of him
    // to 2 m beyond is at least 3.5 m in 5 s.
    EXPECT_LT(teacher->transform().position().x, player->transform().position().x - 2.0f) << "never passed";
    EXPECT_EQ(Scene(), "Street");
}

INSTANTIATE_TEST_SUITE_P(EverySide, TeacherTouch,
                         ::testing::Range(0, static_cast<int>(std::size(kApproaches))));

} // namespace
