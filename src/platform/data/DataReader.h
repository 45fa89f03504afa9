#pragma once

#include <string>
#include <string_view>

#include "platform/data/DataTree.h"

// Reads the text of a data file into a document. The host installs one (Services); it knows the files'
// format, game code does not.
class DataReader {
public:
    virtual ~DataReader() = default;

    // The document in `text`, whose file is called `file` (for errors only). False, with `error` filled
    // (its line where the format's reader knows it), when the text is not a well-formed document.
    virtual bool Read(std::string_view text, const std::string& file, DataValue& document,
                      DataError& error) const = 0;
};
