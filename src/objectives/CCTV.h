#pragma once

#include "platform/Component.h"

// A watched zone: the first physics step in which a body tagged "Player" stays in its volume logs the
// collider's name and fails the level; later steps do nothing.
class CCTV : public Component {
public:
    void OnBodyStay(Collider& other) override;

private:
    bool m_caught = false;
};
