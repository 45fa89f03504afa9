#pragma once

#include "platform/Component.h"
#include "platform/Sequence.h"

// The menu loading scene: two seconds of scaled time after its scene start, the main menu (build index
// 2) loads. The wait ends with this component's object.
class MenuGoLoading : public Component {
public:
    void OnStart() override;

private:
    Sequence WaitForLoading();
};
