/*
 * Adds commands that make the player's body punch or kick and that list the characters in the
 * scene. A strike is a key tap through PlayerHands followed by one frame run on the spot, so it
 * has begun by the time the command returns. The listing runs no frame: it walks four component
 * types in turn and prints them in one shared line format, mapping each type's own flags and
 * counters to a state word and a health number.
 */
#include "automation/CharacterCommands.h"
#include "automation/CommandNumbers.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "automation/PlayerHands.h"
#include "automation/ScriptedDriver.h"
#include "characters/EnemyThrow.h"
#include "characters/FollowPlayer.h"
#include "characters/NormalPeople.h"
#include "characters/PlayerStrike.h"
#include "characters/TeacherCollision.h"
#include "engine/headless/HeadlessHost.h"
#include "platform/Keys.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "player/PlayerController.h"

namespace {

// Goes from the manager object to its controller and on to the body that controller refers to; a
// gap at any step gives nullptr, which the caller turns into an error.
PlayerStrike* BodyStrike(Runtime& runtime) {
    SceneObject* manager = runtime.FindObject("ScriptManager");
    const PlayerController* controller = manager ? manager->Get<PlayerController>() : nullptr;
    return controller && controller->PlayerBody ? controller->PlayerBody->Get<PlayerStrike>() : nullptr;
}

void Strike(ScriptedDriver& driver, const char* what, bool punch) {
    PlayerStrike* strike = BodyStrike(driver.host().runtime());
    if (!strike) {
        driver.Error(std::string(what) + ": the player's body cannot strike in this scene");
        return;
    }
    // Refused before the key is tapped, so a rejected command neither presses a key nor advances
    // the scene by a frame.
    if (strike->striking()) {
        driver.Error(std::string(what) + ": a strike is already under way");
        return;
    }
    // The key a player strikes with: down in the next frame, which this runs (the strike begins there).
    driver.hands().TapKey(punch ? Keys::F : Keys::G);
    driver.host().RunFrame();
}

// Takes health as a float so that hit points and counts of remaining hits share one column. A
// character without an Animation, or with an empty clip name, prints "(none)".
void Line(ScriptedDriver& driver, const Component& who, const char* state, float health) {
    const Vec3 p = who.transform().position();
    const Animation* animation = who.object().Get<Animation>();
    const std::string clip = animation ? animation->currentClipName() : std::string();
    driver.out() << "people " << who.name() << " = position (" << Fixed(p.x, 2) << ", " << Fixed(p.y, 2)
                 << ", " << Fixed(p.z, 2) << ") state " << state << " health " << Fixed(health, 2) << " clip "
                 << (clip.empty() ? "(none)" : clip) << '\n';
}

} // namespace

void AddCharacterCommands(ScriptedDriver& driver) {
    driver.AddCommand("punch", [&driver](const std::string&) {
        Strike(driver, "punch", true);
        return true;
    });
    driver.AddCommand("kick", [&driver](const std::string&) {
        Strike(driver, "kick", false);
        return true;
    });
    driver.AddCommand("people", [&driver](const std::string&) {
        Runtime& runtime = driver.host().runtime();
        int count = 0;
        for (const NormalPeople* p : runtime.FindComponents<NormalPeople>()) {
            // Death is tested before mood, so a dead townsperson who had been provoked is listed
            // as dead.
            Line(driver, *p, !p->IsAlive ? "dead" : p->NormalMood ? "calm" : "provoked", p->Health);
            ++count;
        }
        // The teacher and the thrower count the balls still to come; the pursuer cannot be hurt.
        for (const TeacherCollision* t : runtime.FindComponents<TeacherCollision>()) {
            // The clamp keeps extra hits from showing as negative: one hit beyond kHitsToComplete
            // gives -1, which becomes 0.
            const auto left =
                static_cast<float>(std::max(TeacherCollision::kHitsToComplete - t->HitCount, 0));
            Line(driver, *t, t->TeacherHit ? "provoked" : "calm", left);
            ++count;
        }
        for (const EnemyThrow* t : runtime.FindComponents<EnemyThrow>()) {
            const auto left = static_cast<float>(std::max(EnemyThrow::kHitsToFall - t->HitCount, 0));
            // Falling comes first because a thrower who is going down usually has hits counted too
            // and would otherwise read as provoked.
            Line(driver, *t, t->falling() ? "dead" : t->HitCount > 0 ? "provoked" : "calm", left);
            ++count;
        }
        for (const FollowPlayer* f : runtime.FindComponents<FollowPlayer>()) {
            Line(driver, *f, "calm", 1.0f);
            ++count;
        }
        // Printed even when nobody was found, so an empty scene still answers with a count of 0.
        driver.out() << "people = " << count << '\n';
        return true;
    });
}
