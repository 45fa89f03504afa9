/*
 * Builds the game's character figures on the test street, plays their clips by name and measures
 * where the limbs end up. A pose is taken in two steps: After starts a clip and runs the host's
 * frames, then Where converts the part's position into the figure's own space, so the spot the
 * figure stands on doesn't matter. A clip goes on playing after it has been measured, so the order
 * of the measurements counts.
 */
#include "CharacterWorld.h"

#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/render/MeshDrawer.h"

namespace {

class Figures : public CharacterWorld {};

// Where the figure's part at `path` is, in the figure's own space (+Z its front): a limb's far end, the
// head's centre.
Vec3 Where(SceneObject& who, const char* path) {
    const SceneObject* part = who.FindChild(path);
    const std::string name = part->name();
    // An arm is measured 0.6 below its origin, at the hand; other parts are measured at their
    // origin. "Figure/ArmR/Fist" has the name "Fist", so it gets no offset.
    const Vec3 end = name == "ArmR" || name == "ArmL" ? Vec3(0, -0.6f, 0) : Vec3(0);
    return who.transform().ToLocalPoint(part->transform().ToWorldPoint(end));
}

// Where that part is after `clip` has played `seconds` from its start.
Vec3 After(HeadlessHost& host, SceneObject& who, const char* clip, double seconds, const char* path) {
    who.Get<Animation>()->Play(clip);
    host.RunFor(seconds);
    return Where(who, path);
}

TEST_F(Figures, EveryCharacterHoldsTheClipsItsBehaviourAsksForOnTheSameFigure) {
    // An ASSERT inside the lambda returns from the lambda alone, so one broken figure doesn't keep
    // the next ones from being checked.
    const auto check = [](SceneObject& who, const std::vector<const char*>& clips) {
        SCOPED_TRACE(who.name());
        for (const char* part : {"Head", "Body", "ArmL", "ArmR", "LegL", "LegR"}) {
            const SceneObject* piece = who.FindChild(std::string("Figure/") + part);
            ASSERT_NE(piece, nullptr) << part;
            EXPECT_NE(piece->Get<MeshDrawer>(), nullptr) << part;
        }
        const Animation& animation = *who.Get<Animation>();
        // The equal count together with the lookup by name below shows that the figure holds no
        // clip beyond its list.
        EXPECT_EQ(animation.clipCount(), clips.size());
        for (const char* name : clips) {
            const AnimationClip* clip = animation.GetClip(name);
            ASSERT_NE(clip, nullptr) << name;
            EXPECT_EQ(clip->tracks().size(), 6u) << name; // a cross-fade never strands a limb
        }
    };
    SceneObject& person = rt().CreateObject("Person");
    scenes::BuildTownsperson(rt(), person, {}, true);
    check(person, {std::begin(scenes::kTownspersonClips), std::end(scenes::kTownspersonClips)});
    SceneObject& a = rt().CreateObject("A");
    SceneObject& b = rt().CreateObject("B");
    SceneObject& teacher = rt().CreateObject("Teacher");
    scenes::BuildTeacher(rt(), teacher, a, b);
    check(teacher, {std::begin(scenes::kTeacherClips), std::end(scenes::kTeacherClips)});
    SceneObject& thrower = rt().CreateObject("Thrower");
    scenes::BuildThrower(rt(), thrower);
    check(thrower, {std::begin(scenes::kThrowerClips), std::end(scenes::kThrowerClips)});
    SceneObject& pursuer = rt().CreateObject("Pursuer");
    scenes::BuildPursuer(rt(), pursuer, *player);
    check(pursuer, {std::begin(scenes::kPursuerClips), std::end(scenes::kPursuerClips)});
    SceneObject& boy = rt().CreateObject("Boy");
    scenes::BuildChild(rt(), boy, {});
    check(boy, {std::begin(scenes::kChildClips), std::end(scenes::kChildClips)});
}

TEST_F(Figures, ADeathFallsOverAHitRecoilsAPunchSwingsTheRightArmAThrowReleasesForward) {
    SceneObject& person = rt().CreateObject("Person");
    Place(person, Vec3(10, 0, 10));
    scenes::BuildTownsperson(rt(), person, {}, true);
    host->RunFrame();
    // Taken before the fall, as the upright reference for both the height after "Death" and the
    // recoil after "HitReaction".
    const Vec3 headUp = After(*host, person, "IdleSimple", 0.1, "Figure/Head");
    const Vec3 head = After(*host, person, "Death", 1.2, "Figure/Head");
    EXPECT_LT(head.y, 0.6f);   // lying on the ground
    EXPECT_GT(headUp.y, 1.5f); // in the figure's units: the townsperson is full size
    const Vec3 chest = After(*host, person, "HitReaction", 0.1, "Figure/Head");
    EXPECT_LT(chest.z, headUp.z - 0.2f); // thrown back
    const Vec3 fistRest = After(*host, person, "IdleSimple", 0.6, "Figure/ArmR/Fist");
    const Vec3 fist = After(*host, person, "Punch1", 0.3, "Figure/ArmR/Fist");
    EXPECT_GT(fist.z, fistRest.z + 0.4f);
    // Measured as a distance, not along +Z: the second punch may carry the fist in another
    // direction, as long as it leaves its rest position.
    EXPECT_GT(glm::distance(After(*host, person, "Punch2", 0.3, "Figure/ArmR/Fist"), fistRest), 0.4f);

    SceneObject& thrower = rt().CreateObject("Thrower");
    Place(thrower, Vec3(-10, 0, 10));
    scenes::BuildThrower(rt(), thrower);
    host->RunFrame();
    const Vec3 windUp = After(*host, thrower, "Throw", 0.5, "Figure/ArmR");
    EXPECT_LT(windUp.z, 0.0f); // the hand up and behind
    EXPECT_GT(windUp.y, 1.1f);
    // No new Play here: the same throw runs on, so the release is read 0.5 + 0.25 = 0.75 s into
    // the clip.
    host->RunFor(0.25);
    const Vec3 release = Where(thrower, "Figure/ArmR");
    EXPECT_GT(release.z, 0.2f); // in front at the release
}

TEST_F(Figures, TheChildrenSleepOnTheirBacksAndWakeUpStanding) {
    SceneObject& girl = rt().CreateObject("Girl");
    scenes::BuildChild(rt(), girl, {Vec4(1, 0.5f, 0.7f, 1), Vec4(0.3f), 0.6f});
    host->RunFor(0.5);
    EXPECT_EQ(Clip(girl), "Sleep");
    // World height, unlike the figure-space values of Where, so the child's size counts in the
    // limits below.
    const float lying = girl.FindChild("Figure/Head")->transform().position().y;
    // A fade of 0 leaves no blend with the sleeping pose.
    girl.Get<Animation>()->CrossFade("wakingup", 0.0f);
    host->RunFor(2.2);
    const float standing = girl.FindChild("Figure/Head")->transform().position().y;
    EXPECT_LT(lying, 0.8f);
    EXPECT_GT(standing, 0.9f);
}

} // namespace
