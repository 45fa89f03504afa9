/*
 * Parses TOML text with toml++ and copies the tree into the program's own DataValue form, noting
 * the line of each value and field. Read starts the recursive Convert at the root table; the first
 * failure, from the parser or from Convert, ends the work and is reported through the DataError.
 */
#include "engine/data/TomlDataReader.h"

#include <toml++/toml.h>

namespace {

int LineOf(const toml::source_region& region) {
    return static_cast<int>(region.begin.line);
}

// Copies `node` into `out`; false, with the error, at the first value the game's documents cannot hold.
bool Convert(const toml::node& node, const std::string& file, const std::string& key, DataValue& out,
             DataError& error) {
    out.line = LineOf(node.source());
    switch (node.type()) {
    case toml::node_type::table: {
        out.kind = DataValue::Kind::Table;
        // toml++ keeps a table sorted by key, so the fields come out in that order and not in the
        // file's.
        for (auto&& [name, child] : *node.as_table()) {
            DataValue::Field field;
            field.key = std::string(name.str());
            field.line = LineOf(name.source());
            // The key grows into a dotted path for error messages, with list places counted from
            // 1: a date under speed in the second table of cars is reported as cars.2.speed.
            if (!Convert(child, file, key.empty() ? field.key : key + "." + field.key, field.value, error)) {
                return false;
            }
            out.fields.push_back(std::move(field));
        }
        return true;
    }
    case toml::node_type::array: {
        out.kind = DataValue::Kind::List;
        int index = 0;
        for (const toml::node& child : *node.as_array()) {
            ++index;
            DataValue item;
            if (!Convert(child, file, key + "." + std::to_string(index), item, error)) {
                return false;
            }
            out.items.push_back(std::move(item));
        }
        return true;
    }
    case toml::node_type::integer:
        out.kind = DataValue::Kind::Number;
        // Whole numbers beyond 2 to the 53rd may lose their last digits as a double.
        out.number = static_cast<double>(node.as_integer()->get());
        return true;
    case toml::node_type::floating_point:
        out.kind = DataValue::Kind::Number;
        out.number = node.as_floating_point()->get();
        return true;
    case toml::node_type::boolean:
        out.kind = DataValue::Kind::Boolean;
        out.boolean = node.as_boolean()->get();
        return true;
    case toml::node_type::string:
        out.kind = DataValue::Kind::Text;
        out.text = node.as_string()->get();
        return true;
    default:
        error = {file, out.line, key, "dates and times are not used in this file"};
        return false;
    }
}

} // namespace

bool TomlDataReader::Read(std::string_view text, const std::string& file, DataValue& document,
                          DataError& error) const {
    // After a failure the document may still hold the fields converted before the bad value.
    document = DataValue{};
    try {
        const toml::table table = toml::parse(text, file);
        return Convert(table, file, "", document, error);
    } catch (const toml::parse_error& failure) {
        error = {file, LineOf(failure.source()), "", std::string(failure.description())};
        return false;
    }
}
