#include "platform/Settings.h"

#include "platform/Log.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

namespace {

struct Fallback {
    MemorySettingsStore store;
    bool warned = false;
};

Fallback& TheFallback() {
    static Fallback fallback;
    return fallback;
}

SettingsStore& Store() {
    if (SettingsStore* store = Services::Get<SettingsStore>()) {
        return *store;
    }
    Fallback& fallback = TheFallback();
    if (!fallback.warned) {
        fallback.warned = true;
        Log::Warning("settings: no settings store installed; settings are kept in memory for this run only");
    }
    return fallback.store;
}

} // namespace

std::optional<SettingsValue> Settings::Lookup(std::string_view key) {
    return Store().Lookup(key);
}

std::vector<std::string> Settings::Keys() {
    return Store().Keys();
}

bool Settings::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

std::int32_t Settings::GetInt(std::string_view key) {
    return Store().GetInt(key);
}

void Settings::SetInt(std::string_view key, std::int32_t value) {
    Store().SetInt(key, value);
}

float Settings::GetFloat(std::string_view key) {
    return Store().GetFloat(key);
}

void Settings::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

std::string Settings::GetString(std::string_view key) {
    return Store().GetString(key);
}

void Settings::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

void Settings::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}

void Settings::DeleteAll() {
    Store().DeleteAll();
}

bool Settings::Save() {
    return Store().Save();
}

void Settings::ResetFallback() {
    Fallback& fallback = TheFallback();
    fallback.store.DeleteAll();
    fallback.warned = false;
}
