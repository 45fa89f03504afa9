/*
 * Puts townspeople on the street one situation at a time and follows their health, mood, goal and
 * clips through blows, flight, fights and stays at patrol points. Person builds one whose goal is
 * itself, so it stands until a test gives it a goal, strikes it, starts a stay or moves the player
 * near. State changes on frames, so measured times are allowed one to three frames of error. The
 * cases of a loop share one street: each case removes its person or reloads the scene, and a
 * reload replaces the player, the strike and the level manager.
 */
#include "CharacterWorld.h"

#include "characters/NormalPeople.h"
#include "flow/FailReason.h"
#include "platform/Settings.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"

namespace {

// Adds the setup shared by the tests: a person with one patrol point, and the player placed in
// front of it.
class Townspeople : public CharacterWorld {
protected:
    // A townsperson at `at` heading for its own patrol point `Spot<name>` there (so it stands still).
    NormalPeople& Person(const std::string& name, const Vec3& at, bool fighter, float health = 1.0f) {
        SceneObject& person = rt().CreateObject(name);
        // Turned by 180 degrees it faces -Z, towards a player who stands at a smaller z and looks
        // along +Z.
        Place(person, at, 180.0f);
        NormalPeople& people = scenes::BuildTownsperson(rt(), person, {}, fighter);
        people.Health = health;
        // The point lies eight metres further along +Z, so being sent there after a stay can be
        // told from standing still.
        SceneObject& spot =
            scenes::BuildPatrolPoint(rt(), nullptr, ("Spot" + name).c_str(), at + Vec3(0, 0, 8));
        people.PatrolingPoints = {&spot};
        // Its own object as the goal means there is nowhere to go. The townsperson itself uses the
        // same setting to stop, which is why tests compare the goal with the person's object.
        people.goal = &person;
        return people;
    }
    // The player one step in front of `person`, facing it.
    void FaceUp(const NormalPeople& person, float gap = 0.9f) {
        // The gap is taken off z, on the side the person faces; heading 0 then turns the player
        // towards it.
        const Vec3 at = person.transform().position();
        Place(*player, at - Vec3(0, 0, gap), 0.0f);
    }
    static SceneObject* Goal(const NormalPeople& p) { return p.goal.get(); }
};

TEST_F(Townspeople, HealthDecidesTheBlowThatKills) {
    // A townsperson with 0.9 dies at the first blow while one with 1.0 survives it, so the limit
    // lies between them. Twice the health, 2.0, takes three blows and not four.
    const struct {
        float health;
        int blowsToDie;
    } cases[] = {{0.5f, 1}, {0.9f, 1}, {1.0f, 2}, {2.0f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        NormalPeople& p = Person("Victim", Vec3(5, 0, 10), false, c.health);
        host->RunFrame();
        for (int blow = 1; blow <= c.blowsToDie; ++blow) {
            ASSERT_TRUE(p.IsAlive) << "dead before blow " << blow;
            p.Damage();
            // A blow during the reaction is ignored, so without this pause the later blows
            // wouldn't count and the number needed would come out wrong.
            host->RunFor(0.6); // past the reaction
        }
        EXPECT_FALSE(p.IsAlive);
        EXPECT_EQ(Clip(p.object()), "Death");
        EXPECT_TRUE(p.HitReaction); // stays set: the dead take no more blows
        // The next victim is built on the same spot.
        rt().DestroyNow(p.object());
    }
}

TEST_F(Townspeople, ABlowDuringTheHitReactionDoesNothing) {
    NormalPeople& p = Person("Victim", Vec3(5, 0, 10), true, 2.0f);
    host->RunFrame();
    const double hit = Now();
    p.Damage();
    EXPECT_TRUE(p.HitReaction);
    EXPECT_EQ(Clip(p.object()), "HitReaction");
    host->RunFor(0.4);
    p.Damage();
    // Still reacting after 0.4 s, so just the first blow has been taken off.
    EXPECT_FLOAT_EQ(p.Health, 2.0f - NormalPeople::kBlow);
    ASSERT_TRUE(RunUntil([&] { return !p.HitReaction; }, 0.5));
    // The flag is cleared in a frame, not at the exact moment, hence the allowance of one and a
    // half frames (25 ms).
    EXPECT_NEAR(Now() - hit, NormalPeople::kReaction, 1.5 / 60.0);
    EXPECT_EQ(Clip(p.object()), "IdleSimple");
    // With the reaction over, a blow counts again: two in all.
    p.Damage();
    EXPECT_FLOAT_EQ(p.Health, 2.0f - 2.0f * NormalPeople::kBlow);
}

TEST_F(Townspeople, ADeadTownspersonStopsFallsAndIsRemovedThreeSecondsLater) {
    NormalPeople& p = Person("Victim", Vec3(5, 0, 10), false, 0.9f);
    host->RunFrame();
    SceneObject& object = p.object();
    // A Ref turns false once its object is destroyed, so the removal can be checked without
    // touching the removed object.
    const Ref<SceneObject> ref(object);
    p.StartSequence(p.StayOnPoint()); // waiting when it dies
    p.Damage();
    // Itself as the goal: it stops walking in the same call that kills it.
    EXPECT_EQ(Goal(p), &object);
    // The solid colliders go off, so the body no longer blocks anyone; the trigger volumes are not
    // checked here.
    for (const Collider* c : object.GetAll<Collider>()) {
        if (!c->IsTrigger()) {
            EXPECT_FALSE(c->enabled());
        }
    }
    // With no solid collider left, a body still under gravity would sink through the ground.
    EXPECT_TRUE(object.Get<RigidBody>()->IsKinematic());
    // Still there at 2.9 s and gone at 3.1 s, which brackets the three seconds.
    host->RunFor(2.9);
    EXPECT_TRUE(ref);
    host->RunFor(0.2);
    EXPECT_FALSE(ref); // gone while its stay was still waiting, and nothing touched it afterwards
    host->RunFor(12.0);
}

TEST_F(Townspeople, InLevelsThreeAndNineTheFirstDeathCompletesTheLevelAndTheResultIsStoredOnce) {
    for (int level : {3, 9}) {
        SCOPED_TRACE(level);
        // Loading the street sets level 5, so the number is set again in each pass, and before the
        // first frame, because the person's mood is expected to follow from it there.
        levels->CurrentLevel = level;
        NormalPeople& first = Person("First", Vec3(8, 0, 10), true, 0.9f);
        NormalPeople& second = Person("Second", Vec3(-8, 0, 10), true, 0.9f);
        host->RunFrame();
        EXPECT_FALSE(first.NormalMood); // always provoked in these levels
        // Cleared after the setup frame, so the counts below cover just what the two deaths write.
        store->ClearWrites();
        first.Damage();
        const std::string key = "WriteFloat Level" + std::to_string(level) + "CompleteTime";
        // Checked without running a frame: the result is stored within the call to Damage.
        EXPECT_EQ(Writes(key), 1);
        host->RunFor(0.5);
        // Half a second later, while the first completion is still waiting to load its scene.
        second.Damage(); // starts the completion again; the level manager acts once
        EXPECT_EQ(Writes(key), 1);
        ASSERT_TRUE(RunUntil([&] { return Scene() == "levelCompleted"; }, 2.0));
        // The result scene has replaced the street, so the next level needs a new one.
        ReloadStreet();
    }
}

TEST_F(Townspeople, BlowsLandThroughTheTriggerVolumeAndInLevelEightFailWithoutDamage) {
    const struct {
        int level;
        bool damaged;
        const char* scene;
    } cases[] = {{5, true, "Street"}, {8, false, "levelFailed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        levels->CurrentLevel = c.level;
        NormalPeople& p = Person("Bystander", Vec3(0, 0, 6), false, 2.0f);
        p.PatrolingPoints.clear(); // nowhere to run: the blow is what this case is about
        host->RunFrame();
        FaceUp(p);
        // Gives the physics time to see the two side by side before the punch.
        host->RunFor(0.3);
        p.NormalMood = true; // standing this close scared it; the blow is what this case is about
        ASSERT_TRUE(strike->Punch());
        host->RunFor(0.6);
        // Read before the scene can change; once the failed screen is up, the person is not used
        // again.
        EXPECT_EQ(p.Health < 2.0f, c.damaged);
        EXPECT_FALSE(p.NormalMood);
        host->RunFor(2.0);
        EXPECT_EQ(Scene(), c.scene);
        if (!c.damaged) { // the failed screen tells why
            EXPECT_EQ(flow::FailReasonFrom(Settings::ReadInt(flow::kFailReasonKey)),
                      FailReason::StruckPasserby);
        }
        // After a failure the street has to be loaded again. If it is still open, the person must
        // be removed by hand, or two would stand on the same spot in the next case.
        if (Scene() != "Street") {
            ReloadStreet();
        } else {
            rt().DestroyNow(p.object());
        }
    }
}

TEST_F(Townspeople, ABystanderRunsAtTwoAndAHalfOnceThePlayerIsWithinTwo) {
    NormalPeople& p = Person("Bystander", Vec3(0, 0, 4), false);
    SceneObject& far = scenes::BuildPatrolPoint(rt(), nullptr, "Far", Vec3(0, 0, 25));
    p.goal = &far;
    // Slower than the run, so the change of speed shows when it is scared.
    p.object().Get<NavAgent>()->speed = 1.4f;
    host->RunFrame();
    // At least 14 metres behind it, well beyond the two metres at which it takes fright.
    Place(*player, Vec3(0, 0, -10));
    host->RunFor(1.0);
    EXPECT_TRUE(p.NormalMood);
    EXPECT_EQ(Clip(p.object()), "Walk_Forward");
    const float z = p.transform().position().z;
    // Measured from where it has walked to by now: 1.9 metres behind is just inside the limit of
    // two.
    Place(*player, Vec3(0, 0, z - 1.9f));
    host->RunFrame();
    EXPECT_FALSE(p.NormalMood);
    EXPECT_FLOAT_EQ(p.object().Get<NavAgent>()->speed, NormalPeople::kRunSpeed);
    EXPECT_EQ(Clip(p.object()), "Run");
    host->RunFor(1.5); // up to speed
    const float from = p.transform().position().z;
    host->RunFor(2.0);
    // Metres covered in two seconds, halved to give the speed. The 1.5 s before keep the
    // acceleration out of the average.
    EXPECT_NEAR((p.transform().position().z - from) / 2.0f, NormalPeople::kRunSpeed, 0.15f);
    EXPECT_FALSE(p.NormalMood); // never calms down again, far off as the player is now
}

TEST_F(Townspeople, AProvokedBystanderRunsToThePointAwayFromThePlayerStandsThereAndRunsOnWhenFollowed) {
    // The person stands at (0, 0, 10). Each case puts the player 1.8 metres to one side, inside
    // the two metres that scare it, and names the point on the opposite side.
    const struct {
        const char* from;
        Vec3 player; // where the player steps up, 1.8 m from it
        const char* refuge;
    } cases[] = {{"south", Vec3(0, 0, 8.2f), "North"},
                 {"north", Vec3(0, 0, 11.8f), "South"},
                 {"east", Vec3(1.8f, 0, 10), "West"},
                 {"west", Vec3(-1.8f, 0, 10), "East"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        NormalPeople& p = Person("Bystander", Vec3(0, 0, 10), false);
        p.PatrolingPoints.clear();
        // Four points, each twelve metres from the person, so the choice can't come from one being
        // nearer to it; just the player's side differs.
        const struct {
            const char* name;
            Vec3 at;
        } points[] = {{"North", Vec3(0, 0, 22)},
                      {"East", Vec3(12, 0, 10)},
                      {"South", Vec3(0, 0, -2)},
                      {"West", Vec3(-12, 0, 10)}};
        for (const auto& point : points) {
            p.PatrolingPoints.emplace_back(&scenes::BuildPatrolPoint(rt(), nullptr, point.name, point.at));
        }
        // Before the first frame, because the previous case left the player somewhere near the
        // points and the person must start calm.
        Place(*player, Vec3(25, 0, -25));
        host->RunFor(0.5);
        ASSERT_TRUE(p.NormalMood);
        Place(*player, c.player);
        host->RunFrame();
        EXPECT_FALSE(p.NormalMood);
        // The goal is dereferenced next, so a missing one has to end the test here.
        ASSERT_TRUE(Goal(p));
        EXPECT_EQ(Goal(p)->name(), c.refuge);
        SceneObject& refuge = *Goal(p);
        host->RunFor(0.6);
        EXPECT_EQ(Clip(p.object()), "Run");
        // There in some five seconds at 2.5 m/s, then standing still at its refuge.
        host->RunFor(8.0);
        EXPECT_LT(glm::distance(p.transform().position(), refuge.transform().position()),
                  NormalPeople::kAtPoint);
        EXPECT_EQ(Clip(p.object()), "IdleSimple");
        const Vec3 standing = p.transform().position();
        host->RunFor(2.0);
        EXPECT_LT(glm::distance(p.transform().position(), standing), 0.1f) << "stays while the player is off";

        // The player comes round at it from the side: it runs on, somewhere it leads the player to.
        const Vec3 toward = glm::normalize(standing - c.player);
        // The cross product with the up axis gives a level direction at right angles to the first
        // flight. For "south", it has run along +Z, toward is about (0, 0, 1) and the product (-1,
        // 0, 0), so the player appears 1.8 metres away on the -X side.
        Place(*player, standing + glm::cross(toward, Vec3(0, 1, 0)) * 1.8f, 0.0f);
        host->RunFrame();
        ASSERT_TRUE(Goal(p));
        EXPECT_NE(Goal(p), &refuge);
        const Vec3 next = Goal(p)->transform().position();
        // The new goal must lie nearer to the person than to the player, so that it doesn't have
        // to run past the player to get there.
        EXPECT_GT(glm::distance(next, player->transform().position()), glm::distance(next, standing));
        host->RunFor(1.5);
        // The gap has grown from 1.8 to more than three metres, so it is really getting away and
        // hasn't just picked a goal.
        EXPECT_GT(glm::distance(p.transform().position(), player->transform().position()), 3.0f);
        rt().DestroyNow(p.object());
        for (const Ref<SceneObject>& point : p.PatrolingPoints) {
            if (point) {
                rt().DestroyNow(*point);
            }
        }
    }
}

TEST_F(Townspeople, AFighterFollowsStopsWithinReachAndPunchesWithTheFistOpenForThreeTenthsOfSixTenths) {
    NormalPeople& p = Person("Fighter", Vec3(0, 0, 8), true);
    // Provoked by hand and sent after the player, so the test doesn't depend on what would have
    // angered it.
    p.NormalMood = false;
    p.goal = player;
    host->RunFrame();
    SceneObject& fist = *p.RightHand;
    EXPECT_FALSE(Open(fist));
    ASSERT_TRUE(RunUntil([&] { return p.isAttacking; }, 10.0)) << "never punched";
    const double punch = Now();
    EXPECT_LE(p.dist, NormalPeople::kPunchReach);
    // It stops short of the player instead of walking into him.
    EXPECT_GT(p.dist, 0.8f);
    EXPECT_EQ(Goal(p), &p.object()); // stopped
    EXPECT_TRUE(Clip(p.object()) == "Punch1" || Clip(p.object()) == "Punch2") << Clip(p.object());
    // The fist's collider is what lands the blow, and it is off until the wind-up is over.
    ASSERT_TRUE(RunUntil([&] { return Open(fist); }, 1.0));
    EXPECT_NEAR(Now() - punch, NormalPeople::kPunchWindUp, 1.5 / 60.0);
    const double opened = Now();
    ASSERT_TRUE(RunUntil([&] { return !Open(fist); }, 1.0));
    EXPECT_NEAR(Now() - opened, NormalPeople::kPunchOpen, 1.5 / 60.0);
    // The wind-up and the open time together. Two changes, each falling on a frame, allow two
    // frames of error.
    EXPECT_NEAR(Now() - punch, 0.6, 2.0 / 60.0);
    // Still within reach: it punches again as soon as the last one is over.
    host->RunFrame();
    EXPECT_TRUE(p.isAttacking);
}

TEST_F(Townspeople, InTheFightLevelsAPunchPlaysOutBeforeTheFighterWalksOn) {
    for (int level : {3, 9}) {
        SCOPED_TRACE(level);
        levels->CurrentLevel = level;
        // Health 5 is more than this test needs: nothing strikes the fighter.
        NormalPeople& p = Person("Fighter", Vec3(0, 0, 3), true, 5.0f);
        // Fighter at z = 3 and player at 1.4: 1.6 metres apart.
        Place(*player, Vec3(0, 0, 1.4f)); // within 2, beyond reach: it punches and asks for its walk
        host->RunFrame();
        ASSERT_TRUE(p.isAttacking);
        // Either punch may be drawn, so the name is kept and the clip's own length is looked up by
        // it below.
        const std::string punch = Clip(p.object());
        ASSERT_TRUE(punch == "Punch1" || punch == "Punch2") << punch;
        const Animation& clips = *p.object().Get<Animation>();
        const double start = Now();
        ASSERT_TRUE(RunUntil([&] { return Clip(p.object()) != punch; }, 2.0));
        // The whole clip was seen, and the walk it held back follows at once.
        EXPECT_NEAR(Now() - start, clips.GetClip(punch)->length(), 1.5 / 60.0);
        // The walk or another punch may follow; what counts is that the first clip wasn't cut
        // short.
        EXPECT_TRUE(Clip(p.object()) == "Walk_Forward" || Clip(p.object()) == "Punch1" ||
                    Clip(p.object()) == "Punch2")
            << Clip(p.object());
        rt().DestroyNow(p.object());
    }
}

TEST_F(Townspeople, AFighterOutOfReachAfterItsPunchKeepsFollowingThePlayer) {
    NormalPeople& p = Person("Fighter", Vec3(0, 0, 3), true);
    p.NormalMood = false;
    host->RunFrame();
    // One metre away, close enough for the punch to start in the next frame.
    Place(*player, Vec3(0, 0, 2));
    host->RunFrame();
    ASSERT_TRUE(p.isAttacking);
    Place(*player, Vec3(0, 0, -3)); // backs off during the punch
    host->RunFrames(2);
    // Stopping for the punch had made the fighter its own goal. With the player out of reach, the
    // goal is the player again even before the clip has ended.
    EXPECT_EQ(Goal(p), player);
    // The punch plays out; the run it asked for waits for its end.
    EXPECT_TRUE(Clip(p.object()) == "Punch1" || Clip(p.object()) == "Punch2") << Clip(p.object());
    EXPECT_EQ(p.object().Get<Animation>()->waitingClipName(), "Run");
    host->RunFor(1.0);
    EXPECT_FALSE(p.isAttacking);
    EXPECT_EQ(Clip(p.object()), "Run");
    // Farther away, so there is room to run. The smaller z below shows that it really moves
    // towards him.
    Place(*player, Vec3(0, 0, -12));
    const float z = p.transform().position().z;
    host->RunFor(2.0);
    EXPECT_EQ(Goal(p), player);
    EXPECT_LT(p.transform().position().z, z - 1.5f);
}

TEST_F(Townspeople, StayingOnAPointTakesItsTimesAndLeadsBackToTheDrawnPoint) {
    // The times of a stay add up from settle, stay and release: 0.5 + 10 + 1.5 = 12 s for a
    // fighter, 0.5 + 1 + 0.5 = 2 s for a bystander.
    const struct {
        bool fighter;
        double stay; // from the settle to the walk on
        const char* walkOn;
        double release;
    } cases[] = {{true, 10.0, "Walk_Forward", 1.5}, {false, 1.0, "Run", 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fighter);
        NormalPeople& p = Person(c.fighter ? "Fighter" : "Bystander", Vec3(10, 0, -10), c.fighter);
        // More than thirty metres away, so that the player neither scares the one nor draws the
        // other out of the stay.
        Place(*player, Vec3(-20, 0, -20));
        host->RunFrame();
        const double start = Now();
        p.StartSequence(p.StayOnPoint());
        EXPECT_TRUE(p.Staying);
        EXPECT_EQ(Goal(p), &p.object());
        p.StartSequence(p.StayOnPoint()); // a second arrival meanwhile changes nothing
        ASSERT_TRUE(RunUntil([&] { return Clip(p.object()) == "IdleSimple"; }, 1.0));
        EXPECT_NEAR(Now() - start, 0.5, 1.5 / 60.0);
        // The goal is the person itself while it stays; the moment it changes is the walk on.
        ASSERT_TRUE(RunUntil([&] { return Goal(p) != &p.object(); }, c.stay + 0.5));
        EXPECT_NEAR(Now() - start, 0.5 + c.stay, 2.0 / 60.0);
        EXPECT_EQ(Goal(p), p.PatrolingPoints[0].get());
        EXPECT_EQ(Clip(p.object()), c.walkOn);
        ASSERT_TRUE(RunUntil([&] { return !p.Staying; }, c.release + 0.5));
        // Staying outlasts the walk on by the release time. Three waits one after another, each
        // ending on a frame, allow three frames of error.
        EXPECT_NEAR(Now() - start, 0.5 + c.stay + c.release, 3.0 / 60.0);
        rt().DestroyNow(p.object());
    }
}

TEST_F(Townspeople, ReachingItsGoalStartsAStayAndThePlayersBodyCountsWhenItIsTheGoal) {
    NormalPeople& p = Person("Walker", Vec3(0, 0, 0), false);
    SceneObject& corner = scenes::BuildPatrolPoint(rt(), nullptr, "Corner", Vec3(0, 0, 8));
    p.goal = &corner;
    // Out of the way, so the walk to the corner isn't turned into a flight.
    Place(*player, Vec3(20, 0, -20));
    host->RunFrame();
    ASSERT_TRUE(RunUntil([&] { return p.Staying; }, 10.0)) << "never arrived";
    EXPECT_LT(glm::distance(p.transform().position(), corner.transform().position()), 2.3f);
    // The next person starts on the same spot and would collide with this one.
    rt().DestroyNow(p.object());

    NormalPeople& q = Person("Greeter", Vec3(0, 0, 0), true);
    q.goal = player;
    Place(*player, Vec3(0, 0, 6));
    host->RunFrame();
    // With the usual stop distance the agent would halt short of the player, and this case needs
    // the two bodies to meet.
    q.object().Get<NavAgent>()->stopDistance = 0.0f; // walks right into the player
    ASSERT_TRUE(RunUntil([&] { return q.Staying; }, 10.0)) << "the player's body never counted";
}

TEST_F(Townspeople, WithoutPatrolPointsItStaysWhereItStandsAndSaysSo) {
    NormalPeople& p = Person("Lost", Vec3(6, 0, 6), true);
    p.PatrolingPoints.clear();
    host->RunFrame();
    // -1 stands for no point drawn, as there is nothing to draw from.
    EXPECT_EQ(p.patrolIndex(), -1);
    EXPECT_TRUE(Log::Contains("NormalPeople: \"Lost\" has no patrol points; it stays where it arrives"));
    const Vec3 at = p.transform().position();
    p.StartSequence(p.StayOnPoint());
    // Longer than the full twelve seconds of a fighter's stay, so the whole sequence has run,
    // including the step that would send it on.
    host->RunFor(13.0);
    EXPECT_FALSE(p.Staying);
    EXPECT_EQ(Goal(p), &p.object());
    EXPECT_LT(glm::distance(p.transform().position(), at), 0.05f);
}

TEST_F(Townspeople, ThePatrolPointIsDrawnOnceAtStart) {
    NormalPeople& p = Person("Walker", Vec3(0, 0, 0), false);
    std::vector<Ref<SceneObject>> points;
    for (int i = 0; i < 4; ++i) {
        // Four points in a row at z = 15, with x at 0, 4, 8 and 12.
        points.emplace_back(&scenes::BuildPatrolPoint(rt(), nullptr, ("P" + std::to_string(i)).c_str(),
                                                      Vec3(4.0f * i, 0, 15)));
    }
    // Replaces the single point from Person before the first frame, in which the draw is made.
    p.PatrolingPoints = points;
    Place(*player, Vec3(-25, 0, -25)); // far off: a calm townsperson's walk (a scared one flees)
    host->RunFrame();
    const int drawn = p.patrolIndex();
    // Which of the four is drawn is left open; it just has to be a valid index.
    ASSERT_GE(drawn, 0);
    ASSERT_LT(drawn, 4);
    for (int stay = 0; stay < 2; ++stay) {
        p.StartSequence(p.StayOnPoint());
        // A bystander is sent on after 0.5 + 1 = 1.5 s, so by now the goal is set. Both stays must
        // lead to the same point, which a new draw each time wouldn't ensure.
        host->RunFor(2.0);
        EXPECT_EQ(Goal(p), points[static_cast<std::size_t>(drawn)].get());
    }
}

} // namespace
