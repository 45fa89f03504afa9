#pragma once

class LevelManager;
class Runtime;

namespace scenes {

// The characters' part of the gameplay scene, after the player rig and the world (whose walkways are
// the navigation mesh the people walk): the contact detector and the blows on both player bodies,
// with the punch and kick buttons ("Canvas/AllButtons/StrikeButtons/PunchButton", ".../KickButton",
// shown only on foot) and the keys F and G in the levels with townspeople (3, 8 and 9); and the people of the
// level roots: the children "Boy" and "Girl" asleep in level 1, fighters, the teacher and the thrower in
// level 3, bystanders in level 8, fighters and a pursuing child in level 9.
void BuildGameplayCharacters(Runtime& runtime, LevelManager& manager);

// Levels whose townspeople the player may strike.
bool LevelHasTownspeople(int level);

} // namespace scenes
