#pragma once

class LevelManager;
class Runtime;

namespace scenes::levels {

struct LevelSite;

// One builder per level root, one file each (LevelNN.cpp): the level's points, triggers, arrows, props
// and people, wired to the level manager's objects.
void BuildLevel1(LevelSite& site);
void BuildLevel2(LevelSite& site);
void BuildLevel3(LevelSite& site);
void BuildLevel4(LevelSite& site);
void BuildLevel5(LevelSite& site);
void BuildLevel6(LevelSite& site);
void BuildLevel7(LevelSite& site);
void BuildLevel8(LevelSite& site);
void BuildLevel9(LevelSite& site);
void BuildLevel10(LevelSite& site);

// The house's doors and see-through volumes, which the house levels share.
void WireHouse(Runtime& runtime, LevelManager& manager);

} // namespace scenes::levels
