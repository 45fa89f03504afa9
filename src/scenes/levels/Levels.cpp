/*
 * Turns a level number into its schema and build functions through one fixed table.
 */
#include "scenes/levels/Levels.h"

#include <iterator>

namespace scenes::levels {

const LevelBuilder* Builder(int level) {
    // Position is the key, so entries must stay in level order; static storage keeps the returned
    // pointers valid.
    static const LevelBuilder kBuilders[] = {{Level1Schema, BuildLevel1}, {Level2Schema, BuildLevel2},
                                             {Level3Schema, BuildLevel3}, {Level4Schema, BuildLevel4},
                                             {Level5Schema, BuildLevel5}, {Level6Schema, BuildLevel6},
                                             {Level7Schema, BuildLevel7}, {Level8Schema, BuildLevel8},
                                             {Level9Schema, BuildLevel9}, {Level10Schema, BuildLevel10}};
    // Level 10 reads index 9; 0 and 11 fail the range check before any indexing.
    return level >= 1 && level <= static_cast<int>(std::size(kBuilders)) ? &kBuilders[level - 1] : nullptr;
}

} // namespace scenes::levels
