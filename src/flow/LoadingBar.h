#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class Image;
class Text;

// The progress bar of a loading scene: it fills from empty at the scene's start to full when the scene's
// wait (`seconds` of scaled time, the time its loading component counts) is over. `fill` is drawn from
// the left up to the share done; `percent`, when set, reads it as "45%". Main thread only.
class LoadingBar : public Component {
public:
    Ref<Image> fill;
    Ref<Text> percent;
    float seconds = 2.0f;

    // The share of the wait gone by, 0..1.
    float progress() const;

    void OnStart() override;
    void OnFrame() override;

private:
    void Show();

    float m_elapsed = 0.0f;
};
