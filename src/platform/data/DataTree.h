#pragma once

#include <string>
#include <string_view>
#include <vector>

// A document read from a text file of the game's data (a level's placements, say): tables of named
// values, lists and plain values, each remembering the line it was written on, so that whoever checks
// the document can say where a wrong value stands. The file's own format is the reader's business
// (DataReader); game code sees only this.
struct DataValue {
    enum class Kind { Number, Boolean, Text, List, Table };
    struct Field;

    Kind kind = Kind::Table;
    int line = 0;
    double number = 0.0;
    bool boolean = false;
    std::string text;
    std::vector<DataValue> items; // a list's values, in order
    std::vector<Field> fields;    // a table's, in the file's order

    // The field `key` of a table; nullptr when there is none (or this is no table).
    const DataValue* Find(std::string_view key) const;
    // "a number", "a list", ...: for error messages.
    static const char* KindName(Kind kind);
};

struct DataValue::Field {
    std::string key;
    int line = 0; // the key's own line
    DataValue value;
};

// What is wrong with a data file, and where: the file's name, its line (0 when it is the whole file)
// and the key, as a dotted path ("people.2.at"), empty when it is no one key.
struct DataError {
    std::string file;
    int line = 0;
    std::string key;
    std::string message;

    // "levels/level03.toml:14: people.2.at: expected a list of three numbers"
    std::string Describe() const;
};
