#include "outreach/PopUpManager.h"

#include "flow/ScreenCalls.h"
#include "outreach/CrossPromo.h"
#include "platform/Runtime.h"
#include "scenes/SceneNames.h"

Ref<PopUpManager> PopUpManager::instance;

namespace {

template <class T> void SetActive(const Ref<T>& target, bool active) {
    if (target) {
        target->object().SetActive(active);
    }
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

} // namespace

void PopUpManager::OnCreate() {
    if (instance && instance.get() != this) {
        DestroyNow(object());
        return;
    }
    object().KeepAcrossScenes();
    instance = this;
}

void PopUpManager::OnDestroy() {
    if (instance.get() == this) {
        instance.reset();
    }
}

void PopUpManager::displayApplicationQuitPopup() {
    SetActive(popUpCanvas, true);
    SetActive(Quitcontainer, true);
    SetActive(appQuitNoButton, true);
    SetActive(appQuitYesButton, true);
    SetActive(okButton, false);
    SetActive(rateYesButton, false);
    SetActive(rateNeverButton, false);
    if (popUpHeadingText) {
        popUpHeadingText->text = kQuitHeading;
    }
    if (popUpMessageText) {
        popUpMessageText->text = kQuitMessage;
    }
}

void PopUpManager::Close() {
    if (Quitcontainer) {
        Quitcontainer->SetActive(false);
        Quitcontainer->transform().SetLocalScale(Vec3(0.0f));
    }
    SetActive(popUpCanvas, false);
}

void PopUpManager::OKPressed() {
    CrossPromo::ShowCrossPromotionIcon();
    flow::ButtonClick();
    Close();
}

void PopUpManager::quitGame() {
    flow::ButtonClick();
    Close();
    Scenes::Load(scenes::kQuitScene);
}
