#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/data/DataTree.h"
#include "scenes/art/CharacterFigures.h"

// One level's placements, read from its file (data/levels/levelNN.toml) and checked against what the
// level's builder reads (its LevelSchema) before anything of the level is built. The file holds the
// numbers a designer moves; the builder (LevelNN.cpp) holds the wiring and reads every place from here.
//
// The file's sections, each optional unless the schema names something in it:
//   [spawn]      at = [x, y, z]; heading = degrees, or faces = "<place>" (turned towards it)
//   [places]     name = [x, y, z]: points in the world
//   [sizes]      name = [x, y, z]: sizes of volumes
//   [angles]     name = [x, y, z]: turns in degrees (pitch, heading, roll)
//   [routes]     name = [[x, y, z], ...]: points in order (a row of coins, a walk)
//   [numbers]    name = number
//   [colours]    name = [r, g, b] or [r, g, b, a], each 0 to 1
//   [looks]      name = { shirt = colour, trousers = colour, scale = number }
//   [[arrows]]   at = [x, y, z] or "<place>", or along = ["<place>", "<place>"] (4 m from the first
//                towards the second; metres = number to say otherwise); goal = "<goal>"
//   [[<people>]] name = "Name"; at = [x, y, z]; heading = degrees; look = "<look>"; spot = [x, y, z];
//                away = [x, y, z]; refuges = [[x, y, z], ...] (optional: more places to run to): the
//                townspeople of a list the schema names ("bystanders", ...)
// "spawn" is a place too, for arrows and faces. Every key is checked: an unknown one, a missing one, a
// wrong type or a name that refers to nothing is an error naming the file, the line and the key.
namespace scenes::levels {

struct LevelSchema {
    std::vector<std::string_view> places = {};
    std::vector<std::string_view> sizes = {};
    std::vector<std::string_view> angles = {};
    std::vector<std::string_view> routes = {};
    std::vector<std::string_view> numbers = {};
    std::vector<std::string_view> colours = {};
    std::vector<std::string_view> looks = {};
    // The names an arrow's goal may take: what the builder can point an arrow at.
    std::vector<std::string_view> arrowGoals = {};
    // Lists of townspeople the level reads.
    std::vector<std::string_view> people = {};
};

struct PersonPlacement {
    std::string name;
    Vec3 at{0.0f};
    float heading = 0.0f;
    PersonLook look;
    Vec3 spot{0.0f};
    Vec3 away{0.0f};
    std::vector<Vec3> refuges;
};

struct ArrowPlacement {
    Vec3 at{0.0f};
    std::string goal;
};

class LevelData {
public:
    Vec3 spawn{0.0f};
    float spawnHeading = 0.0f;
    std::vector<ArrowPlacement> arrows;

    // The named values the schema asked for; asking for one it did not name is a fault of the builder
    // (a checked precondition).
    Vec3 Place(std::string_view name) const;
    Vec3 Size(std::string_view name) const;
    Vec3 Angles(std::string_view name) const;
    const std::vector<Vec3>& Route(std::string_view name) const;
    float Number(std::string_view name) const;
    Vec4 Colour(std::string_view name) const;
    PersonLook Look(std::string_view name) const;
    const std::vector<PersonPlacement>& People(std::string_view list) const;

private:
    friend class LevelDataReader;
    std::map<std::string, Vec3, std::less<>> m_places, m_sizes, m_angles;
    std::map<std::string, std::vector<Vec3>, std::less<>> m_routes;
    std::map<std::string, float, std::less<>> m_numbers;
    std::map<std::string, Vec4, std::less<>> m_colours;
    std::map<std::string, PersonLook, std::less<>> m_looks;
    std::map<std::string, std::vector<PersonPlacement>, std::less<>> m_people;
};

// Reads `document` (the file `file`) as the schema says into `data`; false with the first error.
bool ReadLevelData(const DataValue& document, const std::string& file, const LevelSchema& schema,
                   LevelData& data, DataError& error);

} // namespace scenes::levels
