#include "scenes/gameplay/GameplayCharacters.h"

#include "characters/CollisionDetector.h"
#include "characters/OnFootButtons.h"
#include "characters/PlayerStrike.h"
#include "flow/LevelManager.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "player/PlayerController.h"
#include "scenes/FlowWidgets.h"
#include "scenes/art/CharacterFigures.h"
#include "scenes/gameplay/HudLayout.h"

namespace scenes {

namespace {

PlayerStrike* StrikeOfPlayer() {
    SceneObject* scriptManager = FindObject("ScriptManager");
    const PlayerController* controller = scriptManager ? scriptManager->Get<PlayerController>() : nullptr;
    return controller && controller->PlayerBody ? controller->PlayerBody->Get<PlayerStrike>() : nullptr;
}

void StrikeButtons(Runtime& runtime, LevelManager& manager, bool shown) {
    // With the level's other buttons, which cut scenes put away.
    SceneObject* holder = manager.AllButtons ? manager.AllButtons.get() : runtime.FindAnyObject("Canvas");
    if (!holder) {
        return;
    }
    SceneObject& panel = Node(runtime, holder, "StrikeButtons", shown);
    panel.Add<OnFootButtons>();
    Button& punch = hud::Lay(PushButton(runtime, &panel, "PunchButton", "Punch"), hud::kPunch, kStopColour);
    Button& kick = hud::Lay(PushButton(runtime, &panel, "KickButton", "Kick"), hud::kKick, kStopColour);
    // The body that strikes is whichever one the walking controller moves when the button is pressed.
    BindPress<LevelManager>(punch, manager, [](LevelManager&) {
        if (PlayerStrike* strike = StrikeOfPlayer()) {
            strike->Punch();
        }
    });
    BindPress<LevelManager>(kick, manager, [](LevelManager&) {
        if (PlayerStrike* strike = StrikeOfPlayer()) {
            strike->Kick();
        }
    });
}

} // namespace

bool LevelHasTownspeople(int level) {
    return level == 3 || level == 8 || level == 9;
}

void BuildGameplayCharacters(Runtime& runtime, LevelManager& manager) {
    // As the player rig reads it: the level is known when the scene is built.
    const int level = Settings::ReadInt("CurrentLevel");
    const bool strikes = LevelHasTownspeople(level);
    for (const Ref<SceneObject>& body : {manager.DadPlayer, manager.MomPlayer}) {
        if (!body) {
            continue;
        }
        body->Add<CollisionDetector>();
        AddPlayerStrike(runtime, *body).keys = strikes;
    }
    StrikeButtons(runtime, manager, strikes);
}

} // namespace scenes
