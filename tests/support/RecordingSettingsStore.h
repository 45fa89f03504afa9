#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsStore.h"

// A settings store that passes every call on to a real store and writes each write and save into a
// list ("WriteInt Level1Locked 0", "WriteFloat Level1Time 240", "Save"), so tests can assert exactly what
// game code wrote and in which order. Reads are passed on unrecorded.
class RecordingSettingsStore final : public SettingsStore {
public:
    explicit RecordingSettingsStore(std::shared_ptr<SettingsStore> inner) : m_inner(std::move(inner)) {}

    const std::vector<std::string>& writes() const { return m_writes; }
    void ClearWrites() { m_writes.clear(); }

    bool Stored(std::string_view key) const override { return m_inner->Stored(key); }
    std::optional<SettingsValue> Lookup(std::string_view key) const override { return m_inner->Lookup(key); }
    std::vector<std::string> Keys() const override { return m_inner->Keys(); }
    std::int32_t ReadInt(std::string_view key) const override { return m_inner->ReadInt(key); }
    float ReadFloat(std::string_view key) const override { return m_inner->ReadFloat(key); }
    std::string ReadText(std::string_view key) const override { return m_inner->ReadText(key); }

    void WriteInt(std::string_view key, std::int32_t value) override {
        Note("WriteInt", key, value);
        m_inner->WriteInt(key, value);
    }
    void WriteFloat(std::string_view key, float value) override {
        Note("WriteFloat", key, value);
        m_inner->WriteFloat(key, value);
    }
    void WriteText(std::string_view key, std::string_view value) override {
        Note("WriteText", key, value);
        m_inner->WriteText(key, value);
    }
    void Forget(std::string_view key) override {
        m_writes.push_back("Forget " + std::string(key));
        m_inner->Forget(key);
    }
    void ForgetAll() override {
        m_writes.push_back("ForgetAll");
        m_inner->ForgetAll();
    }
    bool Save() override {
        m_writes.push_back("Save");
        return m_inner->Save();
    }

private:
    template <class Value> void Note(const char* what, std::string_view key, const Value& value) {
        std::ostringstream line;
        line << what << ' ' << key << ' ' << value;
        m_writes.push_back(line.str());
    }

    std::shared_ptr<SettingsStore> m_inner;
    std::vector<std::string> m_writes;
};
