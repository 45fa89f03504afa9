#pragma once

#include <functional>
#include <string>

#include "platform/Ref.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// Small builders for the screens of the game flow: plain objects, labels and buttons bound to a
// component's handler. A handler bound through BindPress does nothing once its component is gone.
namespace scenes {

inline SceneObject& Node(Runtime& runtime, SceneObject* parent, std::string name, bool active = true) {
    SceneObject& object = runtime.CreateObject(std::move(name), parent);
    object.SetActive(active);
    return object;
}

inline Text& Label(Runtime& runtime, SceneObject* parent, std::string name, std::string text) {
    Text& label = *runtime.CreateObject(std::move(name), parent).AddComponent<Text>();
    label.text = std::move(text);
    return label;
}

// A button object with a label child "Text".
inline Button& PushButton(Runtime& runtime, SceneObject* parent, std::string name, std::string caption) {
    SceneObject& object = runtime.CreateObject(std::move(name), parent);
    Button& button = *object.AddComponent<Button>();
    Label(runtime, &object, "Text", std::move(caption));
    return button;
}

template <class T> void BindPress(Button& button, T& component, std::function<void(T&)> handler) {
    button.AddListener([target = Ref<T>(component), handler = std::move(handler)] {
        if (T* live = target.get()) {
            handler(*live);
        }
    });
}

} // namespace scenes
