/*
 * Forwards each settings call to whichever store Store() picks at that moment. No pointer to a
 * store is kept between calls, so one installed or removed during a run takes effect from the next
 * call. The fallback store and its warning flag live together in one static object, built on first
 * use.
 */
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

// Use the returned reference within the calling statement only: an installed store belongs to the
// service table and may be replaced later.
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

bool Settings::Stored(std::string_view key) {
    return Store().Stored(key);
}

std::int32_t Settings::ReadInt(std::string_view key) {
    return Store().ReadInt(key);
}

void Settings::WriteInt(std::string_view key, std::int32_t value) {
    Store().WriteInt(key, value);
}

float Settings::ReadFloat(std::string_view key) {
    return Store().ReadFloat(key);
}

void Settings::WriteFloat(std::string_view key, float value) {
    Store().WriteFloat(key, value);
}

std::string Settings::ReadText(std::string_view key) {
    return Store().ReadText(key);
}

void Settings::WriteText(std::string_view key, std::string_view value) {
    Store().WriteText(key, value);
}

void Settings::Forget(std::string_view key) {
    Store().Forget(key);
}

void Settings::ForgetAll() {
    Store().ForgetAll();
}

// With no store installed this reaches the fallback, whose values end with the process whatever
// the result.
bool Settings::Save() {
    return Store().Save();
}

void Settings::ResetFallback() {
    // Goes to the fallback directly, not through Store(), so an installed store keeps its values.
    Fallback& fallback = TheFallback();
    fallback.store.ForgetAll();
    fallback.warned = false;
}
