#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/ui/Button.h"

// Test helpers that reach an object by its full path from a scene root, as the scripted driver does.

// Whether the object at `path` exists and is active in the hierarchy.
inline bool ActiveAt(const Runtime& runtime, const std::string& path) {
    const SceneObject* object = runtime.FindPath(path);
    return object && object->IsActive();
}

// Presses the button at `path` as a tap does; fails the test if it is missing or cannot be pressed.
inline void PressAt(Runtime& runtime, const std::string& path) {
    SceneObject* object = runtime.FindPath(path);
    ASSERT_NE(object, nullptr) << path;
    Button* button = object->Get<Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->Press()) << path;
}
