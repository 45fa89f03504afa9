#pragma once

#include "platform/SettingsStore.h"
#include "platform/SettingsValue.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A settings store that keeps its values in memory only: for tests of game code, as the fallback when
// no store is installed, and as the in-memory image that a persistent store reads from. Save() has no
// storage to reach and always succeeds. Main thread only.
class MemorySettingsStore : public SettingsStore {
public:
    bool Stored(std::string_view key) const override;
    std::int32_t ReadInt(std::string_view key) const override;
    void WriteInt(std::string_view key, std::int32_t value) override;
    float ReadFloat(std::string_view key) const override;
    void WriteFloat(std::string_view key, float value) override;
    std::string ReadText(std::string_view key) const override;
    void WriteText(std::string_view key, std::string_view value) override;
    void Forget(std::string_view key) override;
    void ForgetAll() override;
    bool Save() override { return true; }

    // The stored value, or nullptr when absent. The pointer is valid until the next write.
    const SettingsValue* Find(std::string_view key) const;
    std::optional<SettingsValue> Lookup(std::string_view key) const override;
    std::vector<std::string> Keys() const override;
    // Stores value under key; returns false when the key already held exactly this value and type, so
    // that a persistent store can skip writes that change nothing.
    bool Put(std::string_view key, SettingsValue value);
    // Returns false when the key was absent.
    bool Erase(std::string_view key);
    std::size_t Size() const { return m_values.size(); }
    // Visits every stored key, in no particular order; visit must not write to this store.
    void ForEachKey(const std::function<void(const std::string&)>& visit) const;

private:
    // Transparent hashing lets reads look up a string_view without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    template <class T> T Read(std::string_view key) const;

    std::unordered_map<std::string, SettingsValue, KeyHash, std::equal_to<>> m_values;
};
