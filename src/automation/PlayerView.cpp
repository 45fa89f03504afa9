/*
 * Answers what a person looking at the screen could know about the running game, reading the scene
 * afresh on each call and keeping no results. Projection supplies the camera's matrix and the
 * screen size, InSight builds on it with a frustum test and a sweep for things in the way, and the
 * queries about arrows, markers and people pass through InSight. Other queries go the opposite
 * way, from a pixel back into the world. Buttons count only where a tap at their middle would
 * land. The player's and the car's poses, the drawn route and the planned walking path are given
 * without a sight test.
 */
#include "automation/PlayerView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/EnemyThrow.h"
#include "characters/FollowPlayer.h"
#include "characters/NormalPeople.h"
#include "characters/TeacherCollision.h"
#include "flow/ArrowPointer.h"
#include "objectives/CCTV.h"
#include "objectives/GlowPoint.h"
#include "objectives/GlowPoint1.h"
#include "objectives/Parking.h"
#include "objectives/TriggerObject2.h"
#include "objectives/TriggerObject3.h"
#include "platform/Application.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/ads/PrimaryAdNetwork.h"
#include "platform/ads/SecondaryAdNetwork.h"
#include "platform/navigation/NavPath.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CastFilter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawer.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiPlacement.h"
#include "platform/vehicle/VehicleController.h"
#include "player/PlayerController.h"

namespace {

// Degrees from the +Z axis, growing toward +X, in -180 to 180: a forward of (0, 0, 1) gives 0 and
// (1, 0, 0) gives 90. The height of the forward vector plays no part.
float HeadingOf(const SceneObject& object) {
    const Vec3 forward = object.transform().forward();
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// A tap at the button's middle would reach it: it is pressable and nothing lies over it.
bool Reachable(const Runtime& runtime, Button& button) {
    if (!button.CanPress()) {
        return false;
    }
    // Only the button's own placement is consulted, and only its middle is tried. PlayerHands is
    // more lenient: it falls back to an ancestor's rectangle and tries four more points, so it may
    // be able to tap a button that is not reported here.
    const UiPlacement* placement = button.object().Get<UiPlacement>();
    if (placement == nullptr) {
        return false;
    }
    const UiRect rect = placement->ScreenRect();
    return UiHitTest::ButtonAt(runtime, (rect.min + rect.max) * 0.5f) == &button;
}

// A volume's glow: its first child, switched on, with something that draws.
bool Glowing(const SceneObject& volume) {
    const SceneObject* glow = volume.child(0);
    return glow != nullptr && glow->IsActive() && glow->Get<Drawer>() != nullptr;
}

// Appends the ids of the whole subtree and never clears `out`, so one list can gather several
// bodies, as OwnColliders does.
void CollectColliders(const SceneObject& object, std::vector<ColliderId>& out) {
    for (const Collider* collider : object.GetAll<Collider>()) {
        out.push_back(collider->id());
    }
    for (const SceneObject* child : object.children()) {
        CollectColliders(*child, out);
    }
}

// Null when the path finds nothing, the object is inactive or it carries no Text. The readers of
// the result screen take all three as "not shown".
const Text* TextAt(const Runtime& runtime, std::string_view path) {
    const SceneObject* object = runtime.FindPath(path);
    return object && object->IsActive() ? object->Get<Text>() : nullptr;
}

} // namespace

namespace {

// Something a player sees drawn: the collider's object, an ancestor or a child of it draws.
bool Drawn(const SceneObject& object) {
    // Ancestors are followed to the root because a collider often sits on a bare child of the
    // object that carries the visible mesh.
    for (const SceneObject* node = &object; node; node = node->parent()) {
        if (const Drawer* drawer = node->Get<Drawer>(); drawer && drawer->visible()) {
            return true;
        }
    }
    // Downward only the direct children are looked at; a drawer on a grandchild does not count.
    for (const SceneObject* child : object.children()) {
        if (const Drawer* drawer = child->Get<Drawer>(); drawer && drawer->visible()) {
            return true;
        }
    }
    return false;
}

} // namespace

// Both outputs are written only when this returns true. Callers that use Camera::Drawing()
// directly do so after a successful call, which is what tells them the pointer is not null.
bool PlayerView::Projection(Mat4& viewProjection, Vec2& screen) const {
    const Camera* camera = Camera::Drawing();
    if (camera == nullptr) {
        return false;
    }
    // At least one pixel each way, so the aspect ratio below never divides by zero.
    screen = Vec2(static_cast<float>(std::max(Application::screenWidth(), 1)),
                  static_cast<float>(std::max(Application::screenHeight(), 1)));
    viewProjection = camera->ProjectionMatrix(screen.x / screen.y) * camera->ViewMatrix();
    return true;
}

// The car and the walking body are both gathered, whichever the player controls at the moment, so
// that neither hides what lies behind it from the camera. One that is missing adds nothing, and an
// empty list is a valid answer.
std::vector<ColliderId> PlayerView::OwnColliders() const {
    std::vector<ColliderId> own;
    if (const SceneObject* car = m_runtime.FindObject("PlayerCar")) {
        CollectColliders(*car, own);
    }
    const SceneObject* manager = m_runtime.FindObject("ScriptManager");
    const PlayerController* walking = manager ? manager->Get<PlayerController>() : nullptr;
    if (walking != nullptr && walking->PlayerBody) {
        CollectColliders(*walking->PlayerBody, own);
    }
    return own;
}

// Two stages: the point must fall inside the picture, then nothing drawn may stand between it and
// the camera.
bool PlayerView::InSight(const Vec3& point) const {
    Mat4 viewProjection;
    Vec2 screen;
    if (!Projection(viewProjection, screen)) {
        return false;
    }
    const Vec4 clip = viewProjection * Vec4(point, 1.0f);
    // A w of zero or less means the point is level with the eye or behind it, where the division
    // below would fail or mirror it. Written as a negation so that NaN is turned away too.
    if (!(clip.w > 0.0f)) {
        return false;
    }
    const Vec3 onScreen = Vec3(clip) / clip.w;
    // Within the picture x and y each run from -1 to 1; a depth above 1 lies beyond the far plane.
    if (std::abs(onScreen.x) > 1.0f || std::abs(onScreen.y) > 1.0f || onScreen.z > 1.0f) {
        return false;
    }
    const Vec3 eye = Camera::Drawing()->transform().position();
    Vec3 along = point - eye;
    const float length = glm::length(along);
    // The sweep stops half a metre short so that the thing at the point does not hide itself: for
    // a point 10 away, only the first 9.5 are checked. Anything nearer than that counts as seen,
    // which also keeps the division by `length` away from zero.
    constexpr float kThingItself = 0.5f;
    if (!(length > kThingItself)) {
        return true;
    }
    along /= length;
    const std::vector<ColliderId> own = OwnColliders();
    CastFilter filter;
    filter.solidOnly = true;
    filter.ignored = own;
    constexpr float kRay = 0.02f;
    // Each hit is examined, not just the first, because a solid but invisible wall may stand in
    // front of a drawn one. Only the drawn one blocks the view.
    for (const RayHit& hit : Physics::SphereSweepHits(eye, kRay, along, length - kThingItself, filter)) {
        if (hit.collider != nullptr && Drawn(hit.collider->object())) {
            return false;
        }
    }
    return true;
}

// The pixel where a visible point appears, or nothing when it is hidden or out of the picture.
std::optional<Vec2> PlayerView::OnScreen(const Vec3& point) const {
    Mat4 viewProjection;
    Vec2 screen;
    if (!InSight(point) || !Projection(viewProjection, screen)) {
        return std::nullopt;
    }
    const Vec4 clip = viewProjection * Vec4(point, 1.0f);
    // From -1..1 to 0..1 to pixels: an x of 0.5 on a screen 1280 wide becomes 0.75 * 1280 = 960.
    // InSight has already ruled out a w that is not positive.
    return (Vec2(clip) / clip.w * 0.5f + Vec2(0.5f)) * screen;
}

// The horizontal direction in the world that runs away from the viewer through this pixel, as a
// unit vector. The pixel is taken back to a point on the near plane and one on the far plane, and
// the step between them is flattened. A zero vector means there is no direction to give, so
// callers must check for it before steering by it.
Vec3 PlayerView::LineAcross(const Vec2& pixel) const {
    Mat4 viewProjection;
    Vec2 screen;
    if (!Projection(viewProjection, screen)) {
        return Vec3(0.0f);
    }
    const Vec2 ndc = pixel / screen * 2.0f - Vec2(1.0f);
    const Mat4 back = glm::inverse(viewProjection);
    const Vec4 nearPoint = back * Vec4(ndc, -1.0f, 1.0f);
    const Vec4 farPoint = back * Vec4(ndc, 1.0f, 1.0f);
    if (!(std::abs(nearPoint.w) > 0.0f) || !(std::abs(farPoint.w) > 0.0f)) {
        return Vec3(0.0f);
    }
    Vec3 along = Vec3(farPoint) / farPoint.w - Vec3(nearPoint) / nearPoint.w;
    along.y = 0.0f;
    const float length = glm::length(along);
    // A ray that runs almost straight up or down has next to no horizontal part left, and
    // normalising that would give a meaningless direction.
    return length > 1e-4f && std::isfinite(length) ? along / length : Vec3(0.0f);
}

// Where the line of sight through a pixel crosses the horizontal plane at height `y`. Nothing in
// between is considered, so the result may lie behind a wall; SeenAt is the one that stops at
// surfaces.
std::optional<Vec3> PlayerView::AtHeight(const Vec2& pixel, float y) const {
    Mat4 viewProjection;
    Vec2 screen;
    if (!Projection(viewProjection, screen)) {
        return std::nullopt;
    }
    const Vec2 ndc = pixel / screen * 2.0f - Vec2(1.0f);
    const Mat4 back = glm::inverse(viewProjection);
    const Vec4 farPoint = back * Vec4(ndc, 1.0f, 1.0f);
    if (!(std::abs(farPoint.w) > 0.0f)) {
        return std::nullopt;
    }
    const Vec3 eye = Camera::Drawing()->transform().position();
    const Vec3 along = Vec3(farPoint) / farPoint.w - eye;
    // A level line of sight never meets the plane, and the division below needs a height
    // difference.
    if (!(std::abs(along.y) > 1e-5f)) {
        return std::nullopt;
    }
    const float t = (y - eye.y) / along.y;
    // t is 0 at the eye and 1 at the far plane. With the eye at height 10 and the far point at
    // -90, the plane y = 0 is met at t = -10 / -100 = 0.1. A negative t would be a crossing behind
    // the viewer.
    if (!(t > 0.0f && t <= 1.0f)) {
        return std::nullopt;
    }
    return eye + along * t;
}

// The nearest drawn surface under a pixel, found by a sweep from the eye to the far plane. Empty
// when the ray meets nothing drawn, as with open sky. The player's own body and car are looked
// through.
std::optional<Vec3> PlayerView::SeenAt(const Vec2& pixel) const {
    Mat4 viewProjection;
    Vec2 screen;
    if (!Projection(viewProjection, screen)) {
        return std::nullopt;
    }
    const Camera& camera = *Camera::Drawing();
    const Vec2 ndc = pixel / screen * 2.0f - Vec2(1.0f);
    const Mat4 back = glm::inverse(viewProjection);
    const Vec4 nearPoint = back * Vec4(ndc, -1.0f, 1.0f);
    const Vec4 farPoint = back * Vec4(ndc, 1.0f, 1.0f);
    if (!(std::abs(nearPoint.w) > 0.0f) || !(std::abs(farPoint.w) > 0.0f)) {
        return std::nullopt;
    }
    const Vec3 eye = camera.transform().position();
    Vec3 along = Vec3(farPoint) / farPoint.w - eye;
    const float length = glm::length(along);
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return std::nullopt;
    }
    along /= length;
    const std::vector<ColliderId> own = OwnColliders();
    CastFilter filter;
    filter.solidOnly = true;
    filter.ignored = own;
    std::optional<Vec3> nearest;
    // Starts at the full length of the ray and shrinks with each closer hit, so the result does
    // not depend on the order in which the hits arrive.
    float best = length;
    for (const RayHit& hit : Physics::SphereSweepHits(eye, 0.02f, along, length, filter)) {
        if (hit.collider != nullptr && hit.distance < best && Drawn(hit.collider->object())) {
            best = hit.distance;
            nearest = hit.point;
        }
    }
    return nearest;
}

// Inclusive test against a box along the world axes, grown by `margin` and by one more metre in
// height. With extents (2, 1, 2) and a margin of 0.5 the limits are 2.5 on all three axes.
bool PlayerView::Marker::Holds(const Vec3& point, float margin) const {
    const Vec3 d = glm::abs(point - center);
    return d.x <= extents.x + margin && d.z <= extents.z + margin && d.y <= extents.y + margin + 1.0f;
}

const std::string& PlayerView::Scene() const {
    return m_runtime.activeSceneName();
}

// Several objects may share a name, so a match that cannot be reached is passed over and the
// search goes on. Null when none can be tapped.
Button* PlayerView::ShowingButton(std::string_view name) const {
    for (Button* button : m_runtime.FindComponents<Button>()) {
        if (button->object().name() == name && Reachable(m_runtime, *button)) {
            return button;
        }
    }
    return nullptr;
}

std::vector<std::string> PlayerView::ShowingButtons() const {
    std::vector<std::string> names;
    for (Button* button : m_runtime.FindComponents<Button>()) {
        if (Reachable(m_runtime, *button)) {
            names.push_back(button->object().name());
        }
    }
    return names;
}

// A network that is not registered counts as showing nothing.
bool PlayerView::AdShowing() const {
    const PrimaryAdNetwork* primary = Services::Get<PrimaryAdNetwork>();
    const SecondaryAdNetwork* secondary = Services::Get<SecondaryAdNetwork>();
    return (primary != nullptr && primary->FullScreenAdShowing()) ||
           (secondary != nullptr && secondary->FullScreenAdShowing());
}

// The first active child of "Levels" whose name begins with "Level"; `rfind(..., 0) == 0` is a
// prefix test. Level relies on that prefix when it cuts the name.
const SceneObject* PlayerView::LevelRoot() const {
    const SceneObject* levels = m_runtime.FindObject("Levels");
    if (levels == nullptr) {
        return nullptr;
    }
    for (const SceneObject* root : levels->children()) {
        if (root->IsActive() && root->name().rfind("Level", 0) == 0) {
            return root;
        }
    }
    return nullptr;
}

int PlayerView::Level() const {
    const SceneObject* root = LevelRoot();
    if (root == nullptr) {
        return 0;
    }
    // Drops the five letters of "Level", which LevelRoot guarantees are there. "Level12" leaves
    // "12", read as 1, then 1 * 10 + 2. Any other character after the prefix gives 0, the same
    // answer as no level.
    const std::string digits = root->name().substr(5);
    int level = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return 0;
        }
        level = level * 10 + (c - '0');
    }
    return level;
}

// Three outcomes: an arrow in sight gets its pixel, direction and world position; an arrow outside
// the picture gets only a side and a point on the screen's border; an arrow inside the frame but
// hidden gets nothing. `standsAt` is filled only in the first case, so a caller never learns the
// position of an arrow the player could not see.
std::optional<PlayerView::ArrowSight> PlayerView::StepTarget() const {
    const SceneObject* root = LevelRoot();
    const SceneObject* arrows = root ? root->FindChild("Arrows") : nullptr;
    if (arrows == nullptr) {
        return std::nullopt;
    }
    // The latest step's arrow: a step may switch the next arrow on and leave the last one showing.
    const SceneObject* arrow = nullptr;
    const auto& all = arrows->children();
    for (auto it = all.rbegin(); it != all.rend() && arrow == nullptr; ++it) {
        if ((*it)->IsActive()) {
            arrow = *it;
        }
    }
    Mat4 viewProjection;
    Vec2 screen;
    if (arrow == nullptr || !Projection(viewProjection, screen)) {
        return std::nullopt;
    }
    const Vec3 at = arrow->transform().position();
    const Vec4 clip = viewProjection * Vec4(at, 1.0f);
    // One test for all four parts: an infinity or NaN in any of them makes the sum non-finite.
    if (!std::isfinite(clip.x + clip.y + clip.z + clip.w)) {
        return std::nullopt;
    }
    const Vec2 half = screen * 0.5f;
    ArrowSight sight;
    if (InSight(at)) {
        sight.inSight = true;
        sight.screen = half + Vec2(clip) / clip.w * half;
        const Vec2 fromMiddle = sight.screen - half;
        // An arrow at the very middle has no direction from it, so straight up stands in to keep a
        // unit vector.
        sight.toward = glm::length(fromMiddle) > 1e-3f ? glm::normalize(fromMiddle) : Vec2(0.0f, 1.0f);
        // The head is half a metre along the arrow's forward axis from its middle.
        const Vec4 head = viewProjection * Vec4(at + arrow->transform().forward() * 0.5f, 1.0f);
        // The head may lie behind the camera even though the middle is in front; `pointing` then
        // keeps its default.
        if (head.w > 1e-4f) {
            const Vec2 way = half + Vec2(head) / head.w * half - sight.screen;
            sight.pointing = glm::length(way) > 1e-3f ? glm::normalize(way) : Vec2(0.0f);
        }
        sight.standsAt = at;
        return sight;
    }
    // In front of the camera the usual division applies. Otherwise x and y stay undivided and
    // serve only as a direction.
    const bool ahead = clip.w > 1e-4f;
    const Vec2 ndc = ahead ? Vec2(clip) / clip.w : Vec2(clip);
    if (ahead && std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f) {
        // In the picture's frame but behind something drawn: the screen shows nothing of it.
        return std::nullopt;
    }
    // Behind the camera dividing by w would mirror it; its undivided side is the true one.
    Vec2 way = ndc * half;
    // Right behind the camera there is no sideways part to normalise, so the bottom of the screen
    // is chosen.
    if (glm::length(way) < 1e-4f) {
        way = Vec2(0.0f, -1.0f);
    }
    sight.toward = glm::normalize(way);
    // The distance from the middle to the border along `toward`, whichever edge comes first. On
    // 1280 by 720 with a direction of (0.8, 0.6) that is min(640 / 0.8, 360 / 0.6) = 600, so the
    // point lands at (640 + 480, 360 + 360) = (1120, 720), on the edge. The lower bounds prevent a
    // division by zero for a purely horizontal or vertical direction.
    const float reach = std::min(half.x / std::max(std::abs(sight.toward.x), 1e-4f),
                                 half.y / std::max(std::abs(sight.toward.y), 1e-4f));
    sight.screen = half + sight.toward * reach;
    return sight;
}

std::optional<PlayerView::HandSight> PlayerView::Hand() const {
    const ArrowPointer* pointer = m_runtime.FindComponent<ArrowPointer>();
    const SceneObject* hand = pointer ? pointer->hand.get() : nullptr;
    if (pointer == nullptr || hand == nullptr || !hand->IsActive() || !pointer->pointing()) {
        return std::nullopt;
    }
    // The pointer's coordinates are in canvas units; the nearest canvas above the hand gives the
    // factor to pixels. Without a canvas or with a scale that is not positive they are taken as
    // pixels.
    float scale = 1.0f;
    for (const SceneObject* node = hand; node; node = node->parent()) {
        if (const Canvas* canvas = node->Get<Canvas>()) {
            scale = canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
            break;
        }
    }
    HandSight sight;
    sight.tip = pointer->tip() * scale;
    // The picture's finger points up before it is turned counter-clockwise.
    const float turn = glm::radians(pointer->angle());
    // A turn of 0 gives (0, 1), up; 90 degrees gives (-1, 0), left.
    sight.pointing = Vec2(-std::sin(turn), std::cos(turn));
    sight.atButton = pointer->atAction();
    // Pointing at a button wins over pointing into the picture, so at most one of the two flags is
    // set.
    sight.atPicture = pointer->onScreen() && !sight.atButton;
    if (sight.atPicture) {
        sight.spot = pointer->aim() * scale;
        // May stay empty even here, when no drawn surface lies under the spot.
        sight.pointsAt = SeenAt(sight.spot);
    }
    // From the aimed spot when there is one, else from the fingertip. Zero when LineAcross finds
    // no direction.
    sight.way = LineAcross(sight.atPicture ? sight.spot : sight.tip);
    return sight;
}

std::vector<PlayerView::Marker> PlayerView::Markers() const {
    std::vector<Marker> markers;
    for (const BoxCollider* box : m_runtime.FindComponents<BoxCollider>()) {
        const SceneObject& volume = box->object();
        // A watched zone counts whether or not it glows: its camera is in plain sight.
        const bool watched = volume.Get<CCTV>() != nullptr;
        // Only enabled triggers count, and all but watched zones must also glow.
        if (!box->enabled() || !box->IsTrigger() || (!watched && !Glowing(volume))) {
            continue;
        }
        Marker marker;
        // The order decides for volumes that fit more than one kind: watched comes before parking,
        // and parking before a plain point.
        if (watched) {
            marker.kind = MarkerKind::Watched;
        } else if (volume.Get<Parking>() != nullptr) {
            marker.kind = MarkerKind::Parking;
        } else if (volume.Get<GlowPoint>() != nullptr || volume.Get<GlowPoint1>() != nullptr ||
                   volume.Get<TriggerObject2>() != nullptr || volume.Get<TriggerObject3>() != nullptr ||
                   volume.HasTag("Glow Trigger")) {
            marker.kind = MarkerKind::Point;
        } else {
            continue; // a door, a coin or a see-through wall: not somewhere to go
        }
        marker.name = volume.name();
        // Set from the tag alone, whatever kind was chosen above.
        marker.forCar = volume.HasTag("Glow Trigger");
        const Bounds bounds = box->bounds();
        // Bounds without any footprint give no usable place, so the volume's own position is used
        // with half a metre each way.
        const bool placed = bounds.size().x > 0.0f || bounds.size().z > 0.0f;
        marker.center = placed ? bounds.center() : volume.transform().position();
        marker.extents = placed ? bounds.extents() : Vec3(0.5f);
        // Sight is judged at the centre only: a marker whose middle is hidden is left out even if
        // its edge shows.
        if (InSight(marker.center)) {
            markers.push_back(std::move(marker));
        }
    }
    return markers;
}

// The points of the route line as drawn. Empty when the line is absent or disabled, or has fewer
// than two points, which make no line.
std::vector<Vec3> PlayerView::Route() const {
    const SceneObject* route = m_runtime.FindObject("PathDraw");
    const LineDrawer* line = route ? route->Get<LineDrawer>() : nullptr;
    if (line == nullptr || !line->enabled() || line->pointCount() < 2) {
        return {};
    }
    return line->positions();
}

bool PlayerView::CarGateShowing() const {
    const SceneObject* gate = m_runtime.FindObject("CarGateGlow");
    return gate != nullptr && gate->IsActive();
}

// Empty when the body is missing or switched off, so callers must not count on a pose being there.
std::optional<PlayerView::Pose> PlayerView::Player() const {
    const SceneObject* manager = m_runtime.FindObject("ScriptManager");
    const PlayerController* walking = manager ? manager->Get<PlayerController>() : nullptr;
    if (walking == nullptr || !walking->PlayerBody || !walking->PlayerBody->IsActive()) {
        return std::nullopt;
    }
    return Pose{walking->PlayerBody->transform().position(), HeadingOf(*walking->PlayerBody)};
}

std::optional<PlayerView::Pose> PlayerView::Car() const {
    const SceneObject* car = m_runtime.FindObject("PlayerCar");
    if (car == nullptr) {
        return std::nullopt;
    }
    return Pose{car->transform().position(), HeadingOf(*car)};
}

// 0 stands both for a car at rest and for no car; Car tells the two apart.
float PlayerView::CarSpeed() const {
    const SceneObject* car = m_runtime.FindObject("PlayerCar");
    const VehicleController* controller = car ? car->Get<VehicleController>() : nullptr;
    return controller ? controller->ForwardSpeed() : 0.0f;
}

// Whether the straight way from the car to `to` is free, by sweeping a ball along it. This is
// about collision and not sight: undrawn walls block too, and only the car's own colliders are
// ignored, not the walking player's.
bool PlayerView::CarCanPass(const Vec3& to) const {
    const SceneObject* car = m_runtime.FindObject("PlayerCar");
    if (car == nullptr) {
        return false;
    }
    // A ball the car's width, reaching down to a kerb's height: a kerb stops the car.
    constexpr float kHalfWidth = 1.0f;
    constexpr float kBodyHeight = 1.12f;
    // Both ends are raised alike, so the sweep keeps the slope between them. The ball's underside
    // is 1.12 - 1.0 = 0.12 above the car's position.
    const Vec3 from = car->transform().position() + Vec3(0.0f, kBodyHeight, 0.0f);
    Vec3 along = to + Vec3(0.0f, kBodyHeight, 0.0f) - from;
    const float length = glm::length(along);
    // Already there: no sweep is needed, and the direction could not be normalised reliably.
    if (!(length > 0.01f)) {
        return true;
    }
    along /= length;
    std::vector<ColliderId> own;
    CollectColliders(*car, own);
    CastFilter filter;
    filter.solidOnly = true;
    filter.ignored = own;
    for (const RayHit& hit : Physics::SphereSweepHits(from, kHalfWidth, along, length, filter)) {
        // Slopes the car drives up are not in the way.
        if (hit.collider != nullptr && hit.normal.y < 0.6f) {
            // A normal with y = 0.6 belongs to a surface tilted about 53 degrees, so steeper faces
            // block and flatter ones, the road included, do not.
            return false;
        }
    }
    return true;
}

// Judged by the pedal on the screen, not by the state of the car or the body.
bool PlayerView::Driving() const {
    return Showing("Throttle");
}

bool PlayerView::MiniMapShowing() const {
    const MapView* map = m_runtime.FindComponent<MapView>();
    return map != nullptr && map->Shown();
}

// Gathers candidates of four kinds first, then keeps those in sight. The last field is read from
// the character for townspeople and throwers; for teachers and pursuers it is a constant false. An
// object carrying two of these components is listed once for each.
std::vector<PlayerView::Person> PlayerView::People() const {
    std::vector<Person> people;
    for (const NormalPeople* p : m_runtime.FindComponents<NormalPeople>()) {
        people.push_back(
            {p->object().name(), PersonKind::Townsperson, p->transform().position(), !p->IsAlive});
    }
    for (const TeacherCollision* t : m_runtime.FindComponents<TeacherCollision>()) {
        people.push_back({t->object().name(), PersonKind::Teacher, t->transform().position(), false});
    }
    for (const EnemyThrow* t : m_runtime.FindComponents<EnemyThrow>()) {
        people.push_back({t->object().name(), PersonKind::Thrower, t->transform().position(), t->falling()});
    }
    for (const FollowPlayer* f : m_runtime.FindComponents<FollowPlayer>()) {
        people.push_back({f->object().name(), PersonKind::Pursuer, f->transform().position(), false});
    }
    constexpr float kChest = 1.2f;
    std::vector<Person> seen;
    for (Person& person : people) {
        // The sight test aims 1.2 above the person's position, so low things near the ground do
        // not hide them. The reported position stays unraised.
        if (InSight(person.position + Vec3(0.0f, kChest, 0.0f))) {
            seen.push_back(std::move(person));
        }
    }
    return seen;
}

// Counts the active children whose names begin with "Star". 0 also means that the stars are not on
// screen.
int PlayerView::ResultStars() const {
    const SceneObject* stars = m_runtime.FindPath("Canvas/Stars");
    if (stars == nullptr || !stars->IsActive()) {
        return 0;
    }
    int earned = 0;
    for (const SceneObject* star : stars->children()) {
        if (star->IsActive() && star->name().rfind("Star", 0) == 0) {
            ++earned;
        }
    }
    return earned;
}

std::optional<int> PlayerView::ResultSecondsLeft() const {
    const Text* text = TextAt(m_runtime, "Canvas/TimeLeft");
    if (text == nullptr) {
        return std::nullopt;
    }
    // "Time left mm:ss"
    const std::string& shown = text->text;
    const auto colon = shown.rfind(':');
    // Needs at least two characters on each side of the colon. In "Time left 01:25" the colon is
    // at index 12 and the size is 15, so 12 + 3 just fits.
    if (colon == std::string::npos || colon < 2 || colon + 3 > shown.size()) {
        return std::nullopt;
    }
    int minutes = 0;
    // The minutes start after the last space before the colon. Without a space, npos + 1 wraps to
    // 0 and reading starts at the beginning of the text.
    for (std::size_t i = shown.find_last_of(' ', colon) + 1; i < colon; ++i) {
        if (shown[i] < '0' || shown[i] > '9') {
            return std::nullopt;
        }
        minutes = minutes * 10 + (shown[i] - '0');
    }
    const int tens = shown[colon + 1] - '0';
    const int ones = shown[colon + 2] - '0';
    // Seconds must read 00 to 59; this also rejects characters that are not digits.
    if (tens < 0 || tens > 5 || ones < 0 || ones > 9) {
        return std::nullopt;
    }
    // "01:25" gives 1 * 60 + 2 * 10 + 5 = 85.
    return minutes * 60 + tens * 10 + ones;
}

// Empty both when no reason is shown and when the shown text is itself empty.
std::string PlayerView::FailedReason() const {
    const Text* text = TextAt(m_runtime, "Canvas/Reason");
    return text ? text->text : std::string();
}

// Plans over the navigation data alone, with no regard to what is in view. An empty list means
// that no valid path was found.
std::vector<Vec3> PlayerView::WalkingRoute(const Vec3& from, const Vec3& to) {
    NavPath path;
    if (!Navigation::PlanPath(from, to, NavArea::kAllAreas, path) || !path.valid()) {
        return {};
    }
    return path.corners();
}
