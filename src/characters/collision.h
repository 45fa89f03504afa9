#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

// A trigger volume that hides the objects tagged "Ignore" while they are inside it, armed 4 s after it
// starts: objects inside when it is armed stay visible until they leave and come in again, and leaving
// before that changes nothing. A hidden object shows again when it leaves, whatever its tag is by then.
// `iList` holds weak references: an object destroyed while hidden reads as null there, is never
// touched again and is dropped from the list at the next report.
class collision : public Component {
public:
    static constexpr float kArmDelay = 4.0f;

    std::vector<Ref<SceneObject>> iList; // the objects it has hidden

    bool armed() const { return m_startCollisionCheck; }

    // Waits kArmDelay seconds, then arms the hiding.
    Sequence startChecker();

    void OnStart() override;
    void OnBodyEnter(Collider& other) override;
    void OnBodyLeave(Collider& other) override;

private:
    void DropDestroyed();

    bool m_startCollisionCheck = false;
};
