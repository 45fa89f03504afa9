/*
 * Keeps typed settings in a hash map from key to variant, so a key holds one value of one type at
 * a time. The typed readers go through Read and Find, the typed writers through Put, which also
 * replaces a value of another type. Put and Erase report whether they changed the map.
 */
#include "platform/MemorySettingsStore.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/Compat.h"

namespace {

// Floats compare by bit pattern, so that NaN, -0.0f and 0.0f are each "the same value" only as
// themselves.
bool SameValue(const SettingsValue& a, const SettingsValue& b) {
    // std::get below throws when the alternative differs, so the types are compared first. An int
    // 1 and a float 1.0f therefore count as different values.
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return BitCast<std::uint32_t>(*fa) == BitCast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

} // namespace

// A missing key and a key that holds another type both read as T{}; nothing is converted. After
// WriteInt(key, 3), ReadFloat(key) gives 0.0f.
template <class T> T MemorySettingsStore::Read(std::string_view key) const {
    const SettingsValue* value = Find(key);
    if (value == nullptr) {
        return T{};
    }
    const T* typed = std::get_if<T>(value);
    return typed == nullptr ? T{} : *typed;
}

std::optional<SettingsValue> MemorySettingsStore::Lookup(std::string_view key) const {
    const SettingsValue* value = Find(key);
    return value ? std::optional<SettingsValue>(*value) : std::nullopt;
}

bool MemorySettingsStore::Stored(std::string_view key) const {
    return Find(key) != nullptr;
}

std::int32_t MemorySettingsStore::ReadInt(std::string_view key) const {
    return Read<std::int32_t>(key);
}

void MemorySettingsStore::WriteInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}

float MemorySettingsStore::ReadFloat(std::string_view key) const {
    return Read<float>(key);
}

void MemorySettingsStore::WriteFloat(std::string_view key, float value) {
    Put(key, value);
}

std::string MemorySettingsStore::ReadText(std::string_view key) const {
    return Read<std::string>(key);
}

void MemorySettingsStore::WriteText(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void MemorySettingsStore::Forget(std::string_view key) {
    Erase(key);
}

void MemorySettingsStore::ForgetAll() {
    m_values.clear();
}

const SettingsValue* MemorySettingsStore::Find(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool MemorySettingsStore::Put(std::string_view key, SettingsValue value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), std::move(value));
        return true;
    }
    // Has to come before the move below, which takes the contents out of value.
    if (SameValue(it->second, value)) {
        return false;
    }
    it->second = std::move(value);
    return true;
}

bool MemorySettingsStore::Erase(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return false;
    }
    m_values.erase(it);
    return true;
}

void MemorySettingsStore::ForEachKey(const std::function<void(const std::string&)>& visit) const {
    for (const auto& entry : m_values) {
        visit(entry.first);
    }
}

std::vector<std::string> MemorySettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_values.size());
    for (const auto& entry : m_values) {
        keys.push_back(entry.first);
    }
    // An unordered_map has no fixed order, so sorting gives the same list for the same set of
    // keys.
    std::sort(keys.begin(), keys.end());
    return keys;
}
