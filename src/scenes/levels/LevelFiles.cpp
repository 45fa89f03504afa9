/*
 * Finds the text of a level's file and turns it into checked placements. A designer's copy on disk
 * wins over the text built into the game, and either goes through the same parse and schema check.
 * The file name travels with the text so that errors point at the copy really read.
 */
#include "scenes/levels/LevelFiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Services.h"
#include "platform/data/DataReader.h"
#include "scenes/SceneOptions.h"
#include "scenes/levels/Levels.h"

std::string_view EmbeddedLevelText(std::string_view name);

namespace scenes::levels {

namespace {

std::string BaseName(int level) {
    char name[32];
    // Pads to two digits: 5 gives level05.toml, 12 gives level12.toml.
    std::snprintf(name, sizeof name, "level%02d.toml", level);
    return name;
}

// The designer's copy, when there is a folder for it and the file is there and is a plain file.
bool ReadDesignerCopy(int level, std::string& text, std::string& file) {
    const std::filesystem::path folder = Options().levelFolder;
    if (folder.empty()) {
        return false;
    }
    const std::filesystem::path path = folder / BaseName(level);
    std::error_code ec;
    // With the error code a failed lookup returns false instead of throwing, and the caller falls
    // back to the built-in text.
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    // A file that did not open ends here. An empty one passes, and its empty text is used.
    if (!in.good() && !in.eof()) {
        return false;
    }
    text = contents.str();
    file = path.string();
    return true;
}

} // namespace

std::string LevelFileName(int level) {
    return "data/levels/" + BaseName(level);
}

bool ReadLevelText(int level, std::string_view text, const std::string& file, LevelData& data,
                   DataError& error) {
    const LevelBuilder* builder = Builder(level);
    if (builder == nullptr) {
        error = {file, 0, "", "there is no level " + std::to_string(level)};
        return false;
    }
    const DataReader* reader = Services::Get<DataReader>();
    if (reader == nullptr) {
        error = {file, 0, "", "no data reader is installed"};
        return false;
    }
    DataValue document;
    // The schema check runs only on a document that parsed, so a parse error is kept as it is.
    return reader->Read(text, file, document, error) &&
           ReadLevelData(document, file, builder->schema(), data, error);
}

bool LoadLevelData(int level, LevelData& data, DataError& error) {
    std::string text;
    std::string file;
    if (!ReadDesignerCopy(level, text, file)) {
        file = LevelFileName(level);
        text = std::string(EmbeddedLevelText(BaseName(level)));
        if (text.empty()) {
            error = {file, 0, "", "the game holds no such file"};
            return false;
        }
    }
    return ReadLevelText(level, text, file, data, error);
}

} // namespace scenes::levels
