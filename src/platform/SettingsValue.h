#pragma once

#include <cstdint>
#include <string>
#include <variant>

// One stored setting: the alternative held is the value's type, so a key can never hold two types.
using SettingsValue = std::variant<std::int32_t, float, std::string>;
