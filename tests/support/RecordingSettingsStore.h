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
// list ("SetInt Level1Locked 0", "SetFloat Level1Time 240", "Save"), so tests can assert exactly what
// game code wrote and in which order. Reads are passed on unrecorded.
class RecordingSettingsStore final : public SettingsStore {
public:
    explicit RecordingSettingsStore(std::shared_ptr<SettingsStore> inner) : m_inner(std::move(inner)) {}

    const std::vector<std::string>& writes() const { return m_writes; }
    void ClearWrites() { m_writes.clear(); }

    bool HasKey(std::string_view key) const override { return m_inner->HasKey(key); }
    std::optional<SettingsValue> Lookup(std::string_view key) const override { return m_inner->Lookup(key); }
    std::vector<std::string> Keys() const override { return m_inner->Keys(); }
    std::int32_t GetInt(std::string_view key) const override { return m_inner->GetInt(key); }
    float GetFloat(std::string_view key) const override { return m_inner->GetFloat(key); }
    std::string GetString(std::string_view key) const override { return m_inner->GetString(key); }

    void SetInt(std::string_view key, std::int32_t value) override {
        Note("SetInt", key, value);
        m_inner->SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        Note("SetFloat", key, value);
        m_inner->SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Note("SetString", key, value);
        m_inner->SetString(key, value);
    }
    void DeleteKey(std::string_view key) override {
        m_writes.push_back("DeleteKey " + std::string(key));
        m_inner->DeleteKey(key);
    }
    void DeleteAll() override {
        m_writes.push_back("DeleteAll");
        m_inner->DeleteAll();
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
