#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/animation/Animation.h"

// The five-star panel the main menu's rate button opens. The stars are a gesture: any choice shows the
// same rate button, which opens the store page through the advertising manager.
//
// Lifecycle: single instance. The first one stores itself in `instance` at OnCreate and keeps its object
// across scenes; a later one destroys its object at once. `Stars` must hold five objects, each with an
// Image; stars 2, 3 and 4 each have a first child that is hidden when the stars are reset. Star indices
// outside 0 to 4 are refused with a log line. Main thread only.
class Rating : public Component {
public:
    static constexpr int kStarCount = 5;

    Ref<SceneObject> rateUs; // the panel
    std::vector<Ref<SceneObject>> Stars;
    std::shared_ptr<const Picture> filled;
    std::shared_ptr<const Picture> Empty;
    static Ref<Rating> instance;
    Ref<Animation> StarAnimator;
    Ref<SceneObject> rateUsButton; // carries a Tween
    Ref<SceneObject> CloseButton;

    void OnCreate() override;
    void OnDestroy() override;

    void OpenRateus();
    void StarSelected(int i);
    // The rate button of the panel.
    void RateUs();
    void CloseRateUs();
    void DisableAllStars();

private:
    void ShowStar(int index, const std::shared_ptr<const Picture>& picture);
};
