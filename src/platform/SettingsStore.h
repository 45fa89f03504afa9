#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsValue.h"

// The persistent key-value store in which the game keeps everything it remembers between runs: integer,
// float and string values under string keys.
//
// Contract every implementation keeps:
// - Keys are exact byte strings: case-sensitive, and any content (quotes, semicolons, spaces, unicode,
//   the empty string) is just data.
// - A key holds one value of one type. Setting it again with another type replaces value and type.
// - Reading an absent key, or a key of another type, gives that type's zero: 0, 0.0f or "". Callers
//   never pass defaults of their own; Stored tells an absent key from a stored zero.
// - A write (set or delete) is visible to every later read of the same store at once, saved or not.
// - Save() makes every write so far durable. Writes that are not saved may be lost if the process ends
//   without an orderly shutdown, never the ones saved before. A failed save logs one line, returns
//   false and keeps the unsaved writes for the next Save().
// - Errors are never thrown: a store that cannot reach its storage keeps working in memory and logs.
//
// Threading: main thread only, like every other service. Lifetime: owned by the service table
// (Services::Install<SettingsStore>); game code reaches it through the Settings facade.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool Stored(std::string_view key) const = 0;
    // The stored value with its type, or nothing for an absent key (diagnostics and the scripted driver).
    virtual std::optional<SettingsValue> Lookup(std::string_view key) const = 0;
    // Every stored key, sorted (diagnostics and the per-frame state hash).
    virtual std::vector<std::string> Keys() const = 0;

    virtual std::int32_t ReadInt(std::string_view key) const = 0;
    virtual void WriteInt(std::string_view key, std::int32_t value) = 0;

    virtual float ReadFloat(std::string_view key) const = 0;
    virtual void WriteFloat(std::string_view key, float value) = 0;

    virtual std::string ReadText(std::string_view key) const = 0;
    virtual void WriteText(std::string_view key, std::string_view value) = 0;

    // Deleting an absent key does nothing.
    virtual void Forget(std::string_view key) = 0;
    virtual void ForgetAll() = 0;

    // True when every write so far is durable (a store without storage has nothing to make durable).
    virtual bool Save() = 0;
};
