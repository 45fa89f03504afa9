#pragma once

class LevelManager;
class Runtime;

namespace scenes::levels {

struct LevelSite;
struct LevelSchema;

// One builder per level root, one file each (LevelNN.cpp): the level's points, triggers, arrows, props
// and people, wired to the level manager's objects, every placement read from the level's file; and
// what it reads from that file.
struct LevelBuilder {
    const LevelSchema& (*schema)();
    void (*build)(LevelSite& site);
};

// Level 1 to 10's; nullptr for any other number.
const LevelBuilder* Builder(int level);

const LevelSchema& Level1Schema();
const LevelSchema& Level2Schema();
const LevelSchema& Level3Schema();
const LevelSchema& Level4Schema();
const LevelSchema& Level5Schema();
const LevelSchema& Level6Schema();
const LevelSchema& Level7Schema();
const LevelSchema& Level8Schema();
const LevelSchema& Level9Schema();
const LevelSchema& Level10Schema();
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
