#include "flow/ArrowPointer.h"

#include <algorithm>
#include <cmath>

#include "flow/ArrowGoal.h"
#include "flow/HudElement.h"
#include "flow/LevelManager.h"
#include "outreach/AdsInappManager.h"
#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ads/BannerView.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/Camera.h"
#include "platform/render/LineDrawer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiPlacement.h"

namespace {

// Where the finger tip lies in the hand's picture (0..1 from its lower left).
const Vec2 kFingerTip{0.46f, 0.94f};

// Whether the pause panel covers the play (the objective panel sits among the buttons, and the hand keeps
// clear of it like any of them).
bool PanelUp(const LevelManager& manager) {
    return manager.PausePanel && manager.PausePanel->IsActive();
}

// The current step's arrow: the last active child of the current level's "Arrows". None while the
// story is read, a cut scene plays or the game is paused: the hand would point past them at a goal the
// player cannot go to, over the panel's own buttons.
SceneObject* ActiveArrow() {
    const LevelManager* manager = LevelManager::instance.get();
    if (!manager || manager->CurrentLevel < 1 || manager->CurrentLevel > LevelManager::kLevels ||
        manager->StoryShowing() || manager->InCutScene() || PanelUp(*manager)) {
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
    for (std::size_t i = arrows->childNumber(); i-- > 0;) {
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

// The hand's picture turned `angle` degrees counter-clockwise about its finger tip at `tip`, `size`
// units square: the rectangle that holds it.
UiRect Footprint(const Vec2& tip, float angle, float size) {
    const Vec2 low = -kFingerTip * size;
    const Vec2 high = (Vec2(1.0f) - kFingerTip) * size;
    const float c = std::cos(glm::radians(angle));
    const float s = std::sin(glm::radians(angle));
    UiRect box{Vec2(1e9f), Vec2(-1e9f)};
    for (const Vec2 corner : {low, Vec2(high.x, low.y), Vec2(low.x, high.y), high}) {
        const Vec2 turned{corner.x * c - corner.y * s, corner.x * s + corner.y * c};
        box.min = glm::min(box.min, tip + turned);
        box.max = glm::max(box.max, tip + turned);
    }
    return box;
}

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Inside(const UiRect& inner, const Vec2& screen) {
    return inner.min.x >= 0.0f && inner.min.y >= 0.0f && inner.max.x <= screen.x && inner.max.y <= screen.y;
}

// Degrees from pointing up to pointing from `from` at `to`.
float AngleTowards(const Vec2& from, const Vec2& to) {
    const Vec2 way = to - from;
    return glm::degrees(std::atan2(-way.x, way.y));
}

// What the player moves: the walking body while it is in the world, else the car they drive.
const SceneObject* PlayerMoving(const LevelManager& manager, bool& inCar) {
    for (const Ref<SceneObject>& body : {manager.DadPlayer, manager.MomPlayer}) {
        if (body && body->IsActive()) {
            inCar = false;
            return body.get();
        }
    }
    inCar = true;
    return manager.mainPlayerCar && manager.mainPlayerCar->IsActive() ? manager.mainPlayerCar.get() : nullptr;
}

// Whether the player is at the wheel with the route line on the road: then the line and its copy on the
// minimap lead, and the hand stays away. A hand beside them could only rest at the screen's edges, where
// the pedals, the steering and the Objective buttons are, and would read as pointing at them. Where a
// level draws no route (level 8) the hand still leads to the step's arrow.
bool RouteLeads() {
    const LevelManager* manager = LevelManager::instance.get();
    bool inCar = false;
    if (!manager || !PlayerMoving(*manager, inCar) || !inCar) {
        return false;
    }
    const SceneObject* route = manager->PathDraw.get();
    const LineDrawer* line = route && route->IsActive() ? route->Get<LineDrawer>() : nullptr;
    return line && line->pointCount() >= 2;
}

float AcrossTheGround(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

} // namespace

Vec3 ArrowPointer::LeadOn(const std::vector<Vec3>& corners, const Vec3& from, const Vec3& to) const {
    // Corners close by are passed over so the hand does not point at the feet, but only where the way
    // runs on nearly straight: past a close corner where it turns (a shop's door seen from just inside),
    // the line to a later corner cuts through the wall the way goes round.
    const float straightOn = std::cos(glm::radians(sharpTurn));
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const Vec3& corner = corners[i];
        const float away = AcrossTheGround(corner, from);
        if (away >= leadOnFoot) {
            return corner;
        }
        if (away < atTheFeet || i + 1 == corners.size()) {
            continue;
        }
        // The turn as seen from where the player stands: the way there, then on from it.
        const Vec2 in(corner.x - from.x, corner.z - from.z);
        const Vec2 out(corners[i + 1].x - corner.x, corners[i + 1].z - corner.z);
        if (glm::length(in) > 0.01f && glm::length(out) > 0.01f &&
            glm::dot(glm::normalize(in), glm::normalize(out)) < straightOn) {
            return corner;
        }
    }
    return to;
}

Vec3 ArrowPointer::AimFor(const SceneObject& arrow) {
    const Vec3 at = arrow.transform().position();
    const LevelManager* manager = LevelManager::instance.get();
    const ArrowGoal* turn = arrow.Get<ArrowGoal>();
    const SceneObject* goal = turn ? turn->Target.get() : nullptr;
    bool inCar = false;
    const SceneObject* player = manager ? PlayerMoving(*manager, inCar) : nullptr;
    if (!goal || !player) {
        return at;
    }
    const Vec3 from = player->transform().position();
    if (m_reached.get() != &arrow) {
        if (AcrossTheGround(from, at) > arrowReached) {
            return at;
        }
        m_reached = arrow;
    }
    // The way on, as the minimap shows it; straight at the goal where there is none.
    // Asked again only when the player or the goal has moved a little: not a path query every frame.
    const Vec3 to = goal->transform().position();
    if (!m_routeFresh || glm::distance(from, m_routeFrom) > 0.25f || glm::distance(to, m_routeTo) > 0.25f) {
        m_routeFresh = Navigation::PlanPath(from, to, NavArea::kAllAreas, m_route);
        m_routeFrom = from;
        m_routeTo = to;
    }
    Vec3 aim = to;
    if (m_routeFresh) {
        aim = LeadOn(m_route.corners(), from, to);
    }
    // As high over the way as the arrow stands over the player, where the eye looks for it.
    aim.y += std::max(0.0f, at.y - from.y);
    return aim;
}

const HudElement* ArrowPointer::ShownAction(const SceneObject& arrow) const {
    // "Enter car" is the step's action only while the step's arrow leads to the car: in level 8, out of
    // the car by the bay, its button shows beside the car but the step is the bay's.
    const LevelManager* manager = LevelManager::instance.get();
    const ArrowGoal* goal = arrow.Get<ArrowGoal>();
    const SceneObject* car = manager ? manager->mainPlayerCar.get() : nullptr;
    bool toCar = false;
    for (const SceneObject* at = goal ? goal->Target.get() : nullptr; at && car; at = at->parent()) {
        toCar = toCar || at == car;
    }
    for (const HudElement* element : HudElement::Active()) {
        const SceneObject& button = element->object();
        if (&button.runtime() == &object().runtime() && element->Shown() &&
            std::find(actionButtons.begin(), actionButtons.end(), button.name()) != actionButtons.end() &&
            (button.name() != "PlayerCarBtn" || toCar)) {
            return element;
        }
    }
    return nullptr;
}

std::vector<UiRect> ArrowPointer::Covered(float pixelsPerUnit, const HudElement* besides) const {
    // What the hand keeps off, in canvas units, a little grown so it never touches.
    std::vector<UiRect> covered;
    const float toUnits = pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 1.0f;
    for (const HudElement* element : HudElement::Active()) {
        if (&element->object().runtime() != &object().runtime() || &element->object() == hand.get() ||
            !element->Shown() || element == besides) {
            continue;
        }
        const UiRect pixels = element->ScreenRect();
        covered.push_back({pixels.min * toUnits - Vec2(clearance), pixels.max * toUnits + Vec2(clearance)});
    }
    // The ad banner lies over everything the game draws.
    if (const AdsInappManager* ads = AdsInappManager::instance.get(); ads && ads->isBannerShowing) {
        const int sw = Application::screenWidth();
        const int sh = Application::screenHeight();
        for (const auto& banner : {ads->bannerView, ads->bannerView2}) {
            if (!banner) {
                continue;
            }
            const BannerSize size = banner->size();
            float x = 0.0f;
            float y = 0.0f;
            BannerCorner(size, banner->position(), sw, sh, x, y);
            // Banner corners count from the top left, the canvas from the bottom left.
            const Vec2 low{x, static_cast<float>(sh) - y - static_cast<float>(size.height)};
            const Vec2 high{x + static_cast<float>(size.width), static_cast<float>(sh) - y};
            covered.push_back({low * toUnits - Vec2(clearance), high * toUnits + Vec2(clearance)});
        }
    }
    return covered;
}

void ArrowPointer::KeepClear(const Vec2& screen, float pixelsPerUnit, const Vec2& far) {
    const std::vector<UiRect> covered = Covered(pixelsPerUnit);
    auto clear = [&covered](const UiRect& box) {
        return std::none_of(covered.begin(), covered.end(),
                            [&box](const UiRect& c) { return Overlap(box, c); });
    };
    m_resting = false;
    m_footprint = Footprint(m_tip, m_angle, handSize);
    if (clear(m_footprint)) {
        return;
    }
    // The nearest free place around the aim, ring by ring, each ring walked the same way round every
    // frame so the hand does not wander between equal places.
    constexpr int kWays = 24;
    const float step = handSize * 0.25f;
    const float farthest = glm::length(screen);
    for (float reach = step; reach <= farthest; reach += step) {
        for (int k = 0; k < kWays; ++k) {
            const float turn = glm::two_pi<float>() * static_cast<float>(k) / kWays;
            const Vec2 tip = m_aim + reach * Vec2(std::cos(turn), std::sin(turn));
            const float angle = AngleTowards(tip, far);
            const UiRect box = Footprint(tip, angle, handSize);
            if (Inside(box, screen) && clear(box)) {
                m_tip = tip;
                m_angle = angle;
                m_footprint = box;
                m_resting = true;
                return;
            }
        }
    }
    // Nowhere free (a display that fills the screen): the hand stays on its point.
}

void ArrowPointer::Hide() {
    m_pointing = false;
    m_onScreen = false;
    m_atAction = false;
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
    if (!arrow || !camera || !canvas || RouteLeads()) {
        Hide();
        return;
    }
    const Vec2 screen = canvas->rect().size();
    if (const HudElement* action = ShownAction(*arrow)) {
        // Beside the button, pointing straight at it: from above if the hand fits there clear of the rest
        // of the display, else from the left, below or the right. Resting off another button while
        // pointing on through it would point at that one.
        const float toUnits = canvas->scaleFactor() > 0.0f ? 1.0f / canvas->scaleFactor() : 1.0f;
        const UiRect pixels = action->ScreenRect();
        const UiRect rect{pixels.min * toUnits, pixels.max * toUnits};
        const Vec2 middle = (rect.min + rect.max) * 0.5f;
        // Far enough off that the picture beyond the finger tip stays clear of the button too.
        const float gap = clearance + (1.0f - kFingerTip.y) * handSize + 1.0f;
        const struct {
            Vec2 tip;
            Vec2 toward;
        } sides[] = {
            {Vec2(middle.x, rect.max.y + gap), Vec2(0.0f, -1.0f)},
            {Vec2(rect.min.x - gap, middle.y), Vec2(1.0f, 0.0f)},
            {Vec2(middle.x, rect.min.y - gap), Vec2(0.0f, 1.0f)},
            {Vec2(rect.max.x + gap, middle.y), Vec2(-1.0f, 0.0f)},
        };
        // The button itself is what the hand points at: only the rest of the display is kept off.
        const std::vector<UiRect> covered = Covered(canvas->scaleFactor(), action);
        m_tip = sides[0].tip;
        m_toward = sides[0].toward;
        for (const auto& side : sides) {
            const UiRect box = Footprint(side.tip, AngleTowards(side.tip, side.tip + side.toward), handSize);
            if (Inside(box, screen) && std::none_of(covered.begin(), covered.end(),
                                                    [&box](const UiRect& c) { return Overlap(box, c); })) {
                m_tip = side.tip;
                m_toward = side.toward;
                break;
            }
        }
        m_angle = AngleTowards(m_tip, m_tip + m_toward);
        m_onScreen = true;
        m_atAction = true;
        Place(*shown, screen, canvas->scaleFactor(), m_tip + m_toward * 1e4f, *arrow);
        return;
    }
    m_atAction = false;
    const float width = static_cast<float>(std::max(Application::screenWidth(), 1));
    const float height = static_cast<float>(std::max(Application::screenHeight(), 1));
    const Mat4 viewProjection = camera->ProjectionMatrix(width / height) * camera->ViewMatrix();
    m_worldAim = AimFor(*arrow);
    const Vec4 clip = viewProjection * Vec4(m_worldAim, 1.0f);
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
    // What the finger points at: the arrow, or far beyond the edge on the arrow's side.
    Place(*shown, screen, canvas->scaleFactor(), m_onScreen ? m_tip : m_tip + m_toward * 1e4f, *arrow);
}

void ArrowPointer::Place(SceneObject& shown, const Vec2& screen, float pixelsPerUnit, const Vec2& far,
                         SceneObject& arrow) {
    m_aim = m_tip;
    KeepClear(screen, pixelsPerUnit, far);
    m_pointing = true;
    m_target = &arrow;
    UiPlacement* rect = shown.Get<UiPlacement>();
    if (!rect) {
        rect = shown.Add<UiPlacement>();
    }
    // Placed and turned about its finger tip, so the tip stays on the point whichever way it points.
    rect->anchorMin = rect->anchorMax = Vec2(0.0f);
    rect->pivot = kFingerTip;
    rect->anchorOffset = m_tip;
    if (Image* picture = shown.Get<Image>()) {
        picture->rotation = m_angle;
    }
    if (!shown.IsActivatedSelf()) {
        shown.SetActivated(true);
    }
}
