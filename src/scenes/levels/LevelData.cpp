/*
 * Turns a parsed level document into a LevelData and hands out its values by name. ReadLevelData
 * empties the target and runs a LevelDataReader, which refuses unknown top-level keys and then
 * reads section after section, the later ones looking up places and looks already stored. The
 * schema binds both sides: the document must supply the values it lists, though arrow goals may go
 * unused, and a builder may ask only for names it lists. When reading fails, the error tells file,
 * line, key and message, and the data is left partly filled.
 */
#include "scenes/levels/LevelData.h"

#include <algorithm>
#include <cmath>

#include "platform/Check.h"
#include "scenes/levels/LevelPieces.h"

namespace scenes::levels {

namespace {

// A value the builder reads must be one its schema names, which the file was checked against.
template <class Map> const typename Map::mapped_type& Named(const Map& map, std::string_view name) {
    // Static because a reference is returned: the fallback has to outlive the call. There is one
    // for each map type, so places, sizes and angles share theirs.
    static const typename Map::mapped_type kNothing{};
    const auto it = map.find(name);
    FE_ASSERT(it != map.end());
    FE_FAIL_IF(it == map.end(),
               "a level's builder read \"" + std::string(name) + "\", which its schema does not name",
               kNothing);
    return it->second;
}

bool Listed(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Makes the lists shown in error messages: the names "goal" and "car" give "goal, car", and no
// names give "none".
std::string Join(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view name : names) {
        out += (out.empty() ? "" : ", ") + std::string(name);
    }
    return out.empty() ? "none" : out;
}

} // namespace

// The spawn has a field of its own and is not in the places map, so its name is caught before the
// lookup.
Vec3 LevelData::Place(std::string_view name) const {
    return name == "spawn" ? spawn : Named(m_places, name);
}
Vec3 LevelData::Size(std::string_view name) const {
    return Named(m_sizes, name);
}
Vec3 LevelData::Angles(std::string_view name) const {
    return Named(m_angles, name);
}
// The reference points into this object's map, so it must not be kept beyond the LevelData or
// across another ReadLevelData into it.
const std::vector<Vec3>& LevelData::Route(std::string_view name) const {
    return Named(m_routes, name);
}
float LevelData::Number(std::string_view name) const {
    return Named(m_numbers, name);
}
Vec4 LevelData::Colour(std::string_view name) const {
    return Named(m_colours, name);
}
PersonLook LevelData::Look(std::string_view name) const {
    return Named(m_looks, name);
}
const std::vector<PersonPlacement>& LevelData::People(std::string_view list) const {
    return Named(m_people, list);
}

// Reads one document; each step stops at the first fault, which `error` then holds.
class LevelDataReader {
public:
    LevelDataReader(const std::string& file, const LevelSchema& schema, LevelData& data, DataError& error)
        : m_file(file), m_schema(schema), m_data(data), m_error(error) {}

    // The sections are chained with &&, so the first failure ends the reading and its error stays.
    // Two more orders matter besides the places: looks come before people, who copy theirs from
    // the looks map, and the spawn comes before the arrows, which may name it as a place.
    bool Read(const DataValue& document) {
        if (document.kind != DataValue::Kind::Table) {
            return Fail(document.line, "", "expected a table of sections");
        }
        // Runs before any section is read, so a misspelt section name is reported as unknown at
        // its own line and not as a section with missing values.
        for (const DataValue::Field& field : document.fields) {
            if (!KnownSection(field.key)) {
                return Fail(field.line, field.key, "unknown key");
            }
        }
        // Places first: the spawn's facing and the arrows refer to them.
        return Vectors(document, "places", m_schema.places, m_data.m_places) &&
               Vectors(document, "sizes", m_schema.sizes, m_data.m_sizes) &&
               Vectors(document, "angles", m_schema.angles, m_data.m_angles) && Routes(document) &&
               Numbers(document) && Colours(document) && Looks(document) && Spawn(document) &&
               Arrows(document) && People(document);
    }

private:
    bool Fail(int line, const std::string& key, const std::string& message) {
        m_error = {m_file, line, key, message};
        return false;
    }

    // Lists of people stand at the top level under names of the level's own choosing, so they come
    // from the schema: "bystanders" is known to level 8 and unknown to level 5.
    bool KnownSection(std::string_view key) const {
        static constexpr std::string_view kSections[] = {"spawn",   "places",  "sizes", "angles", "routes",
                                                         "numbers", "colours", "looks", "arrows"};
        return std::find(std::begin(kSections), std::end(kSections), key) != std::end(kSections) ||
               Listed(m_schema.people, key);
    }

    // The section `name` as a table; nullptr (and no error) when it is absent, false on a wrong type.
    bool Section(const DataValue& document, std::string_view name, const DataValue*& section) {
        section = document.Find(name);
        if (section != nullptr && section->kind != DataValue::Kind::Table) {
            return Fail(section->line, std::string(name), "expected a table");
        }
        return true;
    }

    // Every name of `wanted` present in the section and nothing else.
    bool Exactly(const DataValue* section, std::string_view name,
                 const std::vector<std::string_view>& wanted) {
        // Missing names are looked for before unknown ones. If level 5 has "gaol" for "goal" among
        // its places, the error is "places.goal" missing, not "places.gaol" unknown.
        for (std::string_view key : wanted) {
            if (section == nullptr || section->Find(key) == nullptr) {
                return Fail(section ? section->line : 0, std::string(name) + "." + std::string(key),
                            "missing");
            }
        }
        if (section != nullptr) {
            for (const DataValue::Field& field : section->fields) {
                if (!Listed(wanted, field.key)) {
                    return Fail(field.line, std::string(name) + "." + field.key,
                                "unknown key (this level reads: " + Join(wanted) + ")");
                }
            }
        }
        // Also reached with a null section when nothing is wanted. Callers dereference the section
        // only while looping over the wanted names, so in that case they never touch it.
        return true;
    }

    // Accepts finite values from -1e6 to 1e6, both ends included. The test is made on the parsed
    // value, before it is narrowed to float.
    bool Number(const DataValue& value, const std::string& key, float& out) {
        if (value.kind != DataValue::Kind::Number || !std::isfinite(value.number) ||
            std::abs(value.number) > 1e6) {
            return Fail(value.line, key, "expected a number");
        }
        out = static_cast<float>(value.number);
        return true;
    }

    bool Vector(const DataValue& value, const std::string& key, Vec3& out) {
        if (value.kind != DataValue::Kind::List || value.items.size() != 3) {
            return Fail(value.line, key, "expected a list of three numbers");
        }
        for (int i = 0; i < 3; ++i) {
            // Number has already recorded an error when it fails; this replaces it with one that
            // describes the whole list and gives the list's line. The key has no index for the
            // component.
            if (!Number(value.items[static_cast<std::size_t>(i)], key, out[i])) {
                return Fail(value.line, key, "expected a list of three numbers");
            }
        }
        return true;
    }

    bool Colour(const DataValue& value, const std::string& key, Vec4& out) {
        const std::size_t n = value.items.size();
        if (value.kind != DataValue::Kind::List || (n != 3 && n != 4)) {
            return Fail(value.line, key, "expected a colour: three or four numbers from 0 to 1");
        }
        // Starts at one in all four channels, so a colour of three numbers is opaque: [0.5, 0.2,
        // 0.1] becomes (0.5, 0.2, 0.1, 1).
        out = Vec4(1.0f);
        for (std::size_t i = 0; i < n; ++i) {
            float channel = 0.0f;
            if (!Number(value.items[i], key, channel) || channel < 0.0f || channel > 1.0f) {
                return Fail(value.line, key, "expected a colour: three or four numbers from 0 to 1");
            }
            out[static_cast<int>(i)] = channel;
        }
        return true;
    }

    bool Text(const DataValue& value, const std::string& key, std::string& out) {
        if (value.kind != DataValue::Kind::Text) {
            return Fail(value.line, key, "expected a text");
        }
        out = value.text;
        return true;
    }

    // Shared by places, sizes and angles, which differ only in section name, wanted names and
    // target map. Each entry is created in the map first and then filled in place, so a failed
    // read can leave an entry behind.
    bool Vectors(const DataValue& document, std::string_view name,
                 const std::vector<std::string_view>& wanted, std::map<std::string, Vec3, std::less<>>& out) {
        const DataValue* section = nullptr;
        if (!Section(document, name, section) || !Exactly(section, name, wanted)) {
            return false;
        }
        for (std::string_view key : wanted) {
            if (!Vector(*section->Find(key), std::string(name) + "." + std::string(key),
                        out[std::string(key)])) {
                return false;
            }
        }
        return true;
    }

    bool Routes(const DataValue& document) {
        const DataValue* section = nullptr;
        if (!Section(document, "routes", section) || !Exactly(section, "routes", m_schema.routes)) {
            return false;
        }
        for (std::string_view name : m_schema.routes) {
            const std::string key = "routes." + std::string(name);
            const DataValue& route = *section->Find(name);
            // An empty route is refused, so a builder that gets a route has at least one point.
            if (route.kind != DataValue::Kind::List || route.items.empty()) {
                return Fail(route.line, key, "expected a list of points ([x, y, z], ...)");
            }
            std::vector<Vec3>& out = m_data.m_routes[std::string(name)];
            for (std::size_t i = 0; i < route.items.size(); ++i) {
                // The point is appended first and then read into its slot, which keeps the
                // document's order. Keys count from 1: a bad third point of "coins" is reported as
                // "routes.coins.3".
                out.emplace_back(0.0f);
                if (!Vector(route.items[i], key + "." + std::to_string(i + 1), out.back())) {
                    return false;
                }
            }
        }
        return true;
    }

    bool Numbers(const DataValue& document) {
        const DataValue* section = nullptr;
        if (!Section(document, "numbers", section) || !Exactly(section, "numbers", m_schema.numbers)) {
            return false;
        }
        for (std::string_view key : m_schema.numbers) {
            if (!Number(*section->Find(key), "numbers." + std::string(key),
                        m_data.m_numbers[std::string(key)])) {
                return false;
            }
        }
        return true;
    }

    bool Colours(const DataValue& document) {
        const DataValue* section = nullptr;
        if (!Section(document, "colours", section) || !Exactly(section, "colours", m_schema.colours)) {
            return false;
        }
        for (std::string_view key : m_schema.colours) {
            if (!Colour(*section->Find(key), "colours." + std::string(key),
                        m_data.m_colours[std::string(key)])) {
                return false;
            }
        }
        return true;
    }

    // A table with exactly the fields `wanted`.
    bool Fields(const DataValue& value, const std::string& key, const std::vector<std::string_view>& wanted,
                const std::vector<std::string_view>& optional = {}) {
        if (value.kind != DataValue::Kind::Table) {
            return Fail(value.line, key, "expected a table");
        }
        // Once this has succeeded, callers may dereference Find for a wanted field without a test.
        // Optional fields are merely tolerated and may still be null.
        for (std::string_view field : wanted) {
            if (value.Find(field) == nullptr) {
                return Fail(value.line, key + "." + std::string(field), "missing");
            }
        }
        for (const DataValue::Field& field : value.fields) {
            if (!Listed(wanted, field.key) && !Listed(optional, field.key)) {
                return Fail(field.line, key + "." + field.key, "unknown key");
            }
        }
        return true;
    }

    bool Looks(const DataValue& document) {
        const DataValue* section = nullptr;
        if (!Section(document, "looks", section) || !Exactly(section, "looks", m_schema.looks)) {
            return false;
        }
        for (std::string_view name : m_schema.looks) {
            const std::string key = "looks." + std::string(name);
            const DataValue& look = *section->Find(name);
            PersonLook& out = m_data.m_looks[std::string(name)];
            // The order of these conditions matters: Fields must succeed before the results of
            // Find are dereferenced, and || stops at the first failure.
            if (!Fields(look, key, {"shirt", "trousers", "scale"}) ||
                !Colour(*look.Find("shirt"), key + ".shirt", out.shirt) ||
                !Colour(*look.Find("trousers"), key + ".trousers", out.trousers) ||
                !Number(*look.Find("scale"), key + ".scale", out.scale)) {
                return false;
            }
            // Zero is refused along with negative sizes, with an error that names the scale
            // itself.
            if (out.scale <= 0.0f) {
                return Fail(look.Find("scale")->line, key + ".scale", "expected a size above 0");
            }
        }
        return true;
    }

    // A place by name: "spawn" or one of [places].
    bool PlaceNamed(const DataValue& value, const std::string& key, Vec3& out) {
        // Gives a copy of the position as read so far, so the places, and the spawn's own
        // position, must be stored before anything refers to them by name.
        std::string name;
        if (!Text(value, key, name)) {
            return false;
        }
        if (name == "spawn") {
            out = m_data.spawn;
            return true;
        }
        const auto it = m_data.m_places.find(name);
        if (it == m_data.m_places.end()) {
            return Fail(value.line, key,
                        "no place called \"" + name + "\" (places: spawn, " + Join(m_schema.places) + ")");
        }
        out = it->second;
        return true;
    }

    bool Spawn(const DataValue& document) {
        const DataValue* spawn = document.Find("spawn");
        if (spawn == nullptr) {
            return Fail(0, "spawn", "missing");
        }
        if (!Fields(*spawn, "spawn", {"at"}, {"heading", "faces"}) ||
            !Vector(*spawn->Find("at"), "spawn.at", m_data.spawn)) {
            return false;
        }
        const DataValue* heading = spawn->Find("heading");
        const DataValue* faces = spawn->Find("faces");
        // The two null tests are equal when both keys are given or neither is, so this refuses
        // both cases and leaves exactly one to read below.
        if ((heading == nullptr) == (faces == nullptr)) {
            return Fail(spawn->line, "spawn", "expected either heading or faces");
        }
        if (heading != nullptr) {
            return Number(*heading, "spawn.heading", m_data.spawnHeading);
        }
        Vec3 towards{0.0f};
        if (!PlaceNamed(*faces, "spawn.faces", towards)) {
            return false;
        }
        // The heading is in degrees, measured from +z towards +x, and ignores height. From a spawn
        // at (0, 0, 0), a place at (5, 0, 0) gives atan2(5, 0), so 90, and one at (0, 0, 5) gives
        // 0.
        const Vec3 way = towards - m_data.spawn;
        m_data.spawnHeading = glm::degrees(std::atan2(way.x, way.z));
        return true;
    }

    bool Arrows(const DataValue& document) {
        const DataValue* arrows = document.Find("arrows");
        // Arrows are optional, unlike the spawn: without the key the list stays empty and reading
        // goes on.
        if (arrows == nullptr) {
            return true;
        }
        if (arrows->kind != DataValue::Kind::List) {
            return Fail(arrows->line, "arrows", "expected a list of arrows ([[arrows]])");
        }
        for (std::size_t i = 0; i < arrows->items.size(); ++i) {
            const DataValue& arrow = arrows->items[i];
            const std::string key = "arrows." + std::to_string(i + 1);
            ArrowPlacement out;
            if (!Fields(arrow, key, {"goal"}, {"at", "along", "metres"}) ||
                !Text(*arrow.Find("goal"), key + ".goal", out.goal)) {
                return false;
            }
            // Goals are checked against the schema because the builders pair the same names with
            // objects when they call StepArrows.
            if (!Listed(m_schema.arrowGoals, out.goal)) {
                return Fail(arrow.Find("goal")->line, key + ".goal",
                            "no goal called \"" + out.goal + "\" (goals: " + Join(m_schema.arrowGoals) + ")");
            }
            const DataValue* at = arrow.Find("at");
            const DataValue* along = arrow.Find("along");
            if ((at == nullptr) == (along == nullptr)) {
                return Fail(arrow.line, key, "expected either at or along");
            }
            if (at != nullptr) {
                // A text is looked up as a place name, and anything else has to be a list of three
                // numbers.
                if (at->kind == DataValue::Kind::Text ? !PlaceNamed(*at, key + ".at", out.at)
                                                      : !Vector(*at, key + ".at", out.at)) {
                    return false;
                }
            } else {
                if (along->kind != DataValue::Kind::List || along->items.size() != 2) {
                    return Fail(along->line, key + ".along", "expected two places");
                }
                Vec3 from{0.0f}, to{0.0f};
                // The distance used when the arrow gives no "metres".
                float metres = 4.0f;
                if (!PlaceNamed(along->items[0], key + ".along", from) ||
                    !PlaceNamed(along->items[1], key + ".along", to)) {
                    return false;
                }
                if (const DataValue* m = arrow.Find("metres");
                    m != nullptr && !Number(*m, key + ".metres", metres)) {
                    return false;
                }
                // Only the resulting position is stored; the two places and the distance are not
                // kept.
                out.at = Along(from, to, metres);
            }
            m_data.arrows.push_back(out);
        }
        return true;
    }

    bool People(const DataValue& document) {
        for (std::string_view list : m_schema.people) {
            const std::string name(list);
            const DataValue* people = document.Find(list);
            if (people == nullptr) {
                return Fail(0, name, "missing");
            }
            if (people->kind != DataValue::Kind::List) {
                return Fail(people->line, name, "expected a list of people ([[" + name + "]])");
            }
            // Creates the entry even when the document's list is empty, so a builder asking for
            // this list gets one without people and the lookup still succeeds.
            std::vector<PersonPlacement>& out = m_data.m_people[name];
            for (std::size_t i = 0; i < people->items.size(); ++i) {
                const DataValue& person = people->items[i];
                const std::string key = name + "." + std::to_string(i + 1);
                PersonPlacement placed;
                std::string look;
                if (!Fields(person, key, {"name", "at", "heading", "look", "spot", "away"}, {"refuges"}) ||
                    !Text(*person.Find("name"), key + ".name", placed.name) ||
                    !Vector(*person.Find("at"), key + ".at", placed.at) ||
                    !Number(*person.Find("heading"), key + ".heading", placed.heading) ||
                    !Text(*person.Find("look"), key + ".look", look) ||
                    !Vector(*person.Find("spot"), key + ".spot", placed.spot) ||
                    !Vector(*person.Find("away"), key + ".away", placed.away)) {
                    return false;
                }
                // Leaving refuges out gives an empty list, but a list that is written must hold at
                // least one point.
                if (const DataValue* refuges = person.Find("refuges")) {
                    if (refuges->kind != DataValue::Kind::List || refuges->items.empty()) {
                        return Fail(refuges->line, key + ".refuges",
                                    "expected a list of points ([x, y, z], ...)");
                    }
                    for (std::size_t r = 0; r < refuges->items.size(); ++r) {
                        placed.refuges.emplace_back(0.0f);
                        if (!Vector(refuges->items[r], key + ".refuges." + std::to_string(r + 1),
                                    placed.refuges.back())) {
                            return false;
                        }
                    }
                }
                // The look is given by name and copied into the placement, so a builder needs no
                // second lookup.
                const auto found = m_data.m_looks.find(look);
                if (found == m_data.m_looks.end()) {
                    return Fail(person.Find("look")->line, key + ".look",
                                "no look called \"" + look + "\" (looks: " + Join(m_schema.looks) + ")");
                }
                placed.look = found->second;
                // A person is added only after all checks have passed, so the list never holds a
                // half-read one.
                out.push_back(placed);
            }
        }
        return true;
    }

    // The reader owns none of these; all four objects must outlive it. ReadLevelData uses it as a
    // temporary within one statement.
    const std::string& m_file;
    const LevelSchema& m_schema;
    LevelData& m_data;
    DataError& m_error;
};

bool ReadLevelData(const DataValue& document, const std::string& file, const LevelSchema& schema,
                   LevelData& data, DataError& error) {
    // Routes, people and arrows are appended to, so without this reset a second read into the same
    // object would add to the first one's entries.
    data = LevelData{};
    return LevelDataReader(file, schema, data, error).Read(document);
}

} // namespace scenes::levels
