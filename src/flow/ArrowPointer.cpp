#include "flow/ArrowPointer.h"

#include <algorithm>
#include <cmath>

#include "flow/LevelManager.h"
#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiPlacement.h"

namespace {

// Where the finger tip lies in the hand's picture (0..1 from its lower left).
const Vec2 kFingerTip{0.46f, 0.94f};

// The current step's arrow: the last active child of the current level's "Arrows". None while the
// story is read or a cut scene plays: the hand would point past them at a goal the player cannot go to.
SceneObject* ActiveArrow() {
    const LevelManager* manager = LevelManager::instance.get();
    if (!manager || manager->CurrentLevel < 1 || manager->CurrentLevel > LevelManager::kLevels ||
        manager->StoryShowing() || manager->InCutScene()) {
        return nullptr;
    }
    SceneObject* root = manager->Level[static_cast<std::size_t>(manager->CurrentLevel - 1)].get();
    if (!root || !root->IsActive()) {
        return nullptr;
    }
    SceneObject* arrows = root->FindChild("Arrows");
    if (!arrows) {
        return nullptr;
    }
    // The last one shown: where a step's arrow stays on after the step (level 2's call, until the car's
    // fade), the next step's arrow is the current goal.
    for (std::size_t i = arrows->childCount(); i-- > 0;) {
        if (SceneObject* arrow = arrows->child(i); arrow && arrow->IsActive()) {
            return arrow;
        }
    }
    return nullptr;
}

// The canvas over `object`, or null.
const Canvas* CanvasOver(const SceneObject& object) {
    for (const SceneObject* node = &object; node; node = node->parent()) {
        if (const Canvas* canvas = node->Get<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

} // namespace

void ArrowPointer::Hide() {
    m_pointing = false;
    m_onScreen = false;
    m_target = nullptr;
    if (SceneObject* shown = hand.get(); shown && shown->IsActivatedSelf()) {
        shown->SetActivated(false);
    }
}

void ArrowPointer::OnLateFrame() {
    SceneObject* arrow = ActiveArrow();
    const Camera* camera = Camera::Drawing();
    SceneObject* shown = hand.get();
    const Canvas* canvas = shown ? CanvasOver(*shown) : nullptr;
    if (!arrow || !camera || !canvas) {
        Hide();
        return;
    }
    const Vec2 screen = canvas->rect().size();
    const float width = static_cast<float>(std::max(Application::screenWidth(), 1));
    const float height = static_cast<float>(std::max(Application::screenHeight(), 1));
    const Mat4 viewProjection = camera->ProjectionMatrix(width / height) * camera->ViewMatrix();
    const Vec4 clip = viewProjection * Vec4(arrow->transform().position(), 1.0f);
    if (!std::isfinite(clip.x + clip.y + clip.z + clip.w) || !(screen.x > 0.0f && screen.y > 0.0f)) {
        Hide();
        return;
    }
    const bool ahead = clip.w > 1e-4f;
    // Behind the camera dividing by w would mirror the point; its undivided side is the true one.
    Vec2 ndc = ahead ? Vec2(clip) / clip.w : Vec2(clip);
    m_onScreen = ahead && std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f;
    const Vec2 half = screen * 0.5f;
    if (m_onScreen) {
        m_tip = half + ndc * half;
        m_toward = glm::length(ndc) > 1e-4f ? glm::normalize(ndc) : Vec2(0.0f, 1.0f);
        m_angle = 0.0f;
    } else {
        // On the line from the middle towards the arrow, where it meets the inset edge.
        Vec2 way = ndc * half;
        if (glm::length(way) < 1e-4f) {
            way = Vec2(0.0f, -1.0f);
        }
        m_toward = glm::normalize(way);
        const Vec2 room = glm::max(half - Vec2(edgeInset), Vec2(1.0f));
        const float reach = std::min(room.x / std::max(std::abs(m_toward.x), 1e-4f),
                                     room.y / std::max(std::abs(m_toward.y), 1e-4f));
        m_tip = half + m_toward * reach;
        // The picture's finger points up: turned from there to the arrow's way.
        m_angle = glm::degrees(std::atan2(-m_toward.x, m_toward.y));
    }
    m_pointing = true;
    m_target = arrow;
    UiPlacement* rect = shown->Get<UiPlacement>();
    if (!rect) {
        rect = shown->Add<UiPlacement>();
    }
    // Placed and turned about its finger tip, so the tip stays on the point whichever way it points.
    rect->anchorMin = rect->anchorMax = Vec2(0.0f);
    rect->pivot = kFingerTip;
    rect->anchorOffset = m_tip;
    if (Image* picture = shown->Get<Image>()) {
        picture->rotation = m_angle;
    }
    if (!shown->IsActivatedSelf()) {
        shown->SetActivated(true);
    }
}
