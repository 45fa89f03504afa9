#pragma once

#include "platform/Component.h"

// A designer's key (--dev): F5 reads the running level's file again and, when it reads, starts the level
// afresh with its placements; when it does not, the error says where, and the level plays on.
class LevelFileReloader : public Component {
public:
    void OnFrame() override;
};
