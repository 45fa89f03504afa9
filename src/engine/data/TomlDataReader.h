#pragma once

#include "platform/data/DataReader.h"

// Data files in TOML: tables, arrays of tables, lists, numbers (integers read as numbers), booleans and
// texts. Dates and times have no use in the game's files and are refused where they stand.
class TomlDataReader : public DataReader {
public:
    bool Read(std::string_view text, const std::string& file, DataValue& document,
              DataError& error) const override;
};
