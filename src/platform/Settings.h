#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsValue.h"

// How game code reads and writes its persistent settings. Every call goes to the SettingsStore
// installed in the service table at the time of the call (see SettingsStore.h for what a store
// promises: absent or other-typed keys read as zero, writes visible at once, Save() makes them durable).
//
// When no store is installed, one warning line is logged, once, and the calls go to an in-memory store
// instead, so game code keeps running; those values last until ResetFallback() or the end of the process
// and are not carried into a store installed later. Main thread only.
class Settings {
public:
    static bool Stored(std::string_view key);
    static std::optional<SettingsValue> Lookup(std::string_view key);
    // Every stored key, sorted.
    static std::vector<std::string> Keys();

    static std::int32_t ReadInt(std::string_view key);
    static void WriteInt(std::string_view key, std::int32_t value);

    static float ReadFloat(std::string_view key);
    static void WriteFloat(std::string_view key, float value);

    static std::string ReadText(std::string_view key);
    static void WriteText(std::string_view key, std::string_view value);

    static void Forget(std::string_view key);
    static void ForgetAll();

    // False when the store could not make the writes durable (it has logged why and keeps them).
    static bool Save();

    // Empties the in-memory fallback and arms its warning again: for hosts and tests that start the game
    // afresh inside one process.
    static void ResetFallback();
};
