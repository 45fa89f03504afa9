/*
 * Looks up table fields and puts value kinds and errors into words for messages.
 */
#include "platform/data/DataTree.h"

const DataValue* DataValue::Find(std::string_view key) const {
    if (kind != Kind::Table) {
        return nullptr;
    }
    // A linear scan in file order: of a repeated key the first one wins. The returned pointer
    // lasts only while `fields` is left unchanged.
    for (const Field& field : fields) {
        if (field.key == key) {
            return &field.value;
        }
    }
    return nullptr;
}

const char* DataValue::KindName(Kind kind) {
    switch (kind) {
    case Kind::Number:
        return "a number";
    case Kind::Boolean:
        return "true or false";
    case Kind::Text:
        return "a text";
    case Kind::List:
        return "a list";
    case Kind::Table:
        return "a table";
    }
    return "a value";
}

std::string DataError::Describe() const {
    std::string out = file;
    if (line > 0) {
        out += ":" + std::to_string(line);
    }
    out += ": ";
    if (!key.empty()) {
        out += key + ": ";
    }
    return out + message;
}
