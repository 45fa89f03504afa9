#pragma once

#include "platform/Component.h"
#include "platform/Sequence.h"

// The menu loading scene: two seconds of scaled time after its scene start, the main menu (build index
// 2) loads. The wait ends with this component's object.
class MenuGoLoading : public Component {
public:
    // From the scene start to the main menu's load (what its progress bar fills over).
    static constexpr float kLoadingSeconds = 2.0f;

    void OnStart() override;

private:
    Sequence WaitForLoading();
};
