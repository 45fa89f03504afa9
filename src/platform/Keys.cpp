/*
 * Gathers the key names into one table and answers membership questions by comparing text. All()
 * exposes the table and Known() searches it, so both always agree, while IsBack() tests its two
 * names directly.
 */
#include "platform/Keys.h"

#include <algorithm>
#include <array>

namespace {

// A name added to the header must be added here too, or Known() rejects it. The table has static
// storage, so the span from All() stays valid throughout the program.
constexpr std::array kAll{
    Keys::A,           Keys::B,          Keys::C,
    Keys::D,           Keys::E,          Keys::F,
    Keys::G,           Keys::H,          Keys::I,
    Keys::J,           Keys::K,          Keys::L,
    Keys::M,           Keys::N,          Keys::O,
    Keys::P,           Keys::Q,          Keys::R,
    Keys::S,           Keys::T,          Keys::U,
    Keys::V,           Keys::W,          Keys::X,
    Keys::Y,           Keys::Z,          Keys::Digit0,
    Keys::Digit1,      Keys::Digit2,     Keys::Digit3,
    Keys::Digit4,      Keys::Digit5,     Keys::Digit6,
    Keys::Digit7,      Keys::Digit8,     Keys::Digit9,
    Keys::Up,          Keys::Down,       Keys::Left,
    Keys::Right,       Keys::Space,      Keys::Return,
    Keys::Escape,      Keys::Tab,        Keys::Backspace,
    Keys::LeftShift,   Keys::RightShift, Keys::LeftCtrl,
    Keys::RightCtrl,   Keys::LeftAlt,    Keys::RightAlt,
    Keys::PhoneBack,   Keys::F1,         Keys::F2,
    Keys::F3,          Keys::F4,         Keys::F5,
    Keys::F6,          Keys::F7,         Keys::F8,
    Keys::F9,          Keys::F10,        Keys::F11,
    Keys::F12,         Keys::GamepadA,   Keys::GamepadB,
    Keys::GamepadX,    Keys::GamepadY,   Keys::GamepadStart,
    Keys::GamepadBack,
};

} // namespace

std::span<const char* const> Keys::All() {
    return kAll;
}

// With a string_view on one side, == compares characters, not addresses. "Escape" is therefore
// unknown while "escape" is found.
bool Keys::Known(std::string_view name) {
    return std::any_of(kAll.begin(), kAll.end(), [name](const char* key) { return name == key; });
}

bool Keys::IsBack(std::string_view name) {
    return name == Escape || name == PhoneBack;
}
