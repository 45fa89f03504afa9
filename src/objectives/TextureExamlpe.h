#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Picture.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/render/Drawer.h"

class ImageRequest;

// A sample of the image fetcher: at start imgUrl1 is loaded onto cube1's material (fading in over 2 s)
// and imgUrl2 onto cube2's (no fade). Each shows loadingSpr until its picture arrives and errorSpr if
// the load fails (one log line with the reason). Loads still running when the component goes away are
// cancelled, so no picture lands on a destroyed renderer.
class TextureExamlpe : public Component {
public:
    static constexpr float kFirstFade = 2.0f;

    Ref<Drawer> cube1;
    Ref<Drawer> cube2;
    std::string imgUrl1;
    std::string imgUrl2;
    std::shared_ptr<const Picture> loadingSpr;
    std::shared_ptr<const Picture> errorSpr;

    void OnStart() override;
    void OnDestroy() override;

private:
    std::shared_ptr<ImageRequest> Load(const Ref<Drawer>& cube, const std::string& url, float fade);
    Sequence FadeIn(Ref<Drawer> cube, float seconds);

    std::shared_ptr<ImageRequest> m_first;
    std::shared_ptr<ImageRequest> m_second;
};
