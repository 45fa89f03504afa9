#pragma once

#include <string>

#include "platform/data/DataTree.h"
#include "scenes/levels/LevelData.h"

// Where each level's placements come from: its file, data/levels/levelNN.toml, built into the game (or
// read from the source tree while a designer works on it: SceneOptions::levelFolder), read by the host's
// data reader and checked against what the level's builder reads.
namespace scenes::levels {

// "data/levels/level05.toml": the name errors give.
std::string LevelFileName(int level);

// Reads and checks level `level`'s file; false with the error (file, line, key) when it cannot be
// played as it stands.
bool LoadLevelData(int level, LevelData& data, DataError& error);

// The same check from the text of a file: what the tests of broken files and a designer's tools use.
bool ReadLevelText(int level, std::string_view text, const std::string& file, LevelData& data,
                   DataError& error);

} // namespace scenes::levels
