/*
 * Runs the star panel: OpenRateus shows it with the upper stars empty, StarSelected fills the
 * stars up to the choice and reveals the buttons, and RateUs or CloseRateUs ends it. Every star
 * picture goes through ShowStar, which ignores a missing star or Image. The panel and its buttons
 * are optional references, tested before use.
 */
#include "outreach/Rating.h"

#include <string>

#include "outreach/AdsInappManager.h"
#include "outreach/CrossPromo.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tween.h"

Ref<Rating> Rating::instance;

namespace {

void SetActivated(const Ref<SceneObject>& object, bool active) {
    if (object) {
        object->SetActivated(active);
    }
}

} // namespace

void Rating::OnCreate() {
    // The copy leaves before it touches `instance`, so the kept object stays the registered one.
    if (instance && instance.get() != this) {
        DestroyNow(object());
        return;
    }
    instance = this;
    object().KeepAcrossScenes();
}

void Rating::OnDestroy() {
    if (instance.get() == this) {
        instance.reset();
    }
}

void Rating::ShowStar(int index, const std::shared_ptr<const Picture>& picture) {
    if (index < 0 || static_cast<std::size_t>(index) >= Stars.size() || !Stars[index]) {
        return;
    }
    if (Image* image = Stars[index]->Get<Image>()) {
        image->SetPicture(picture);
    }
}

void Rating::OpenRateus() {
    // Starts at 2 because stars 0 and 1 are left as they are; CloseRateUs fills those two for the
    // next opening.
    for (int star = 2; star < kStarCount; ++star) {
        ShowStar(star, Empty);
    }
    SetActivated(rateUsButton, false);
    SetActivated(CloseButton, false);
    SetActivated(rateUs, true);
    if (StarAnimator) {
        StarAnimator->SetEnabled(true);
    }
}

void Rating::StarSelected(int i) {
    if (i < 0 || i >= kStarCount) {
        Log::Warning("Rating: no star " + std::to_string(i));
        return;
    }
    if (rateUsButton) {
        if (Tween* tween = rateUsButton->Get<Tween>()) {
            tween->Play();
        }
    }
    if (StarAnimator) {
        StarAnimator->SetEnabled(false);
    }
    // Emptying all stars first lets a lower choice replace a higher one: after 4, choosing 1
    // leaves only stars 0 and 1 filled.
    DisableAllStars();
    for (int star = 0; star <= i; ++star) {
        ShowStar(star, filled);
    }
    SetActivated(rateUsButton, true);
    SetActivated(CloseButton, true);
}

void Rating::RateUs() {
    // Without an advertising manager no page is requested, but the panel still closes.
    if (AdsInappManager::instance) {
        AdsInappManager::instance->RateUs();
    }
    CloseRateUs();
}

void Rating::CloseRateUs() {
    SetActivated(rateUs, false);
    if (StarAnimator) {
        StarAnimator->SetEnabled(true);
    }
    ShowStar(0, filled);
    ShowStar(1, filled);
    CrossPromo::ShowCrossPromotionIcon();
}

void Rating::DisableAllStars() {
    for (int star = 0; star < kStarCount; ++star) {
        ShowStar(star, Empty);
    }
    for (int star = 2; star < kStarCount; ++star) {
        // The size, null and child-count tests must come before child(0), in this order.
        if (static_cast<std::size_t>(star) < Stars.size() && Stars[star] && Stars[star]->childNumber() > 0) {
            Stars[star]->child(0)->SetActivated(false);
        }
    }
}
