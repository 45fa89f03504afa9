/*
 * Judges, once per frame of play, whether the camera has an open view of the player's figure or
 * car, and keeps running counts of the answers. The tally asks for a sight at the end of the
 * frame; that picks the mode from which camera is drawing, then tests a thin line from the
 * figure's chest or the car's roof to the camera. Frames outside play come back with no mode and
 * change no count, so the shares are taken over play frames alone. On foot the camera's pitch and
 * the view of the way ahead are judged too.
 */
#include "automation/FigureSight.h"

#include <cmath>
#include <cstdio>

#include "flow/LevelManager.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawer.h"

namespace figure_sight {

namespace {

// A line a centimetre thick: thin enough to pass where a person would see through, a sweep so that
// every collider along it answers, not only the nearest.
constexpr float kLineRadius = 0.01f;
// Where the chest is on a standing figure, as a share of its height.
constexpr float kChestShare = 0.72f;
// The top of the car's body above its origin on the road.
constexpr float kRoof = 1.0f;

// Walks up the parents, starting with the object itself, so the root counts as under itself. A
// null root matches nothing and the answer is false.
bool Under(const SceneObject* object, const SceneObject* root) {
    for (; object != nullptr; object = object->parent()) {
        if (object == root) {
            return true;
        }
    }
    return false;
}

// One visible opaque drawer on the object is enough. Only drawers on this very object are asked,
// not those of its children or parents.
bool DrawnOpaque(const SceneObject& object) {
    for (const Drawer* drawer : object.GetAll<Drawer>()) {
        if (!drawer->visible()) {
            continue;
        }
        const auto& material = drawer->material();
        // A drawer without a material counts as opaque; with one, any alpha below 1 lets the view
        // through.
        if (!material || material->color.a >= 1.0f) {
            return true;
        }
    }
    return false;
}

bool Counts(const LevelManager& manager) {
    return manager.ActiveTimer && Time::Scale() > 0.0f;
}

// Angle between the forward vector and its ground projection, positive downwards: (0, -1, 1) gives
// atan2(1, 1), 45 degrees. Using atan2 keeps a camera looking straight down valid, where the flat
// length is zero.
float PitchOf(const Vec3& forward) {
    const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    return glm::degrees(std::atan2(-forward.y, flat));
}

// The screen the game is played on, width over height.
constexpr float kScreenAspect = 16.0f / 9.0f;

} // namespace

bool InPicture(const Camera& camera, const Vec3& point, float aspect) {
    const Vec4 clip = camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * Vec4(point, 1.0f);
    // A point level with or behind the camera has no positive w; dividing by it would mirror the
    // point into the picture. The negated test also turns away NaN.
    if (!(clip.w > 0.0f)) {
        return false;
    }
    const Vec3 ndc = Vec3(clip) / clip.w;
    // The z bound leaves out points nearer than the near plane or beyond the far one. Nothing here
    // asks whether something stands in front of the point.
    return std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f && std::abs(ndc.z) <= 1.0f;
}

bool ClearLine(const Vec3& eye, const Vec3& point, const SceneObject* own) {
    const PhysicsWorld* world = Services::Get<PhysicsWorld>();
    const Vec3 along = eye - point;
    const float length = glm::length(along);
    // With no physics world, or with the two points a centimetre or less apart, the line counts as
    // clear. The early return also keeps the division by the length below away from zero.
    if (world == nullptr || !(length > kLineRadius)) {
        return true;
    }
    CastFilter filter;
    filter.layerMask = PhysicsLayers::kAllLayers;
    filter.solidOnly = true;
    // From the figure out to the eye: a camera standing inside a solid block is then behind its face.
    for (const RayHit& hit : world->SphereCastFiltered(point, kLineRadius, along / length, length, filter)) {
        // Hits at the full length or more are at the eye or past it, so they cannot stand between
        // the two points.
        if (hit.collider == nullptr || hit.distance >= length) {
            continue;
        }
        const SceneObject& object = hit.collider->object();
        // A hit that is see-through or belongs to the figure is passed over and the search goes
        // on, since an opaque wall may still follow further along.
        if (!Under(&object, own) && DrawnOpaque(object)) {
            return false;
        }
    }
    return true;
}

Vec3 ChestOf(const SceneObject& figure) {
    const Transform& t = figure.transform();
    // Height used when the figure has no capsule: 1.8 * 0.72 puts the chest about 1.3 m above its
    // position at scale 1.
    float height = 1.8f;
    if (const CapsuleCollider* capsule = figure.Get<CapsuleCollider>()) {
        height = capsule->height();
    }
    // Measured along the figure's own up axis from its position and stretched by its world scale,
    // so a tilted or resized figure keeps its chest in place.
    return t.position() + t.up() * (height * kChestShare * t.worldScale().y);
}

Vec3 RoofOf(const SceneObject& car) {
    return car.transform().position() + car.transform().up() * kRoof;
}

Sight Look() {
    Sight sight;
    const LevelManager* manager = LevelManager::instance.get();
    const Camera* camera = Camera::Drawing();
    if (manager == nullptr || camera == nullptr || !Counts(*manager)) {
        return sight;
    }
    const SceneObject& eye = camera->object();
    const Vec3 from = eye.transform().position();
    sight.pitch = PitchOf(eye.transform().forward());
    // The drawing camera's object decides the mode, and on foot the player must be active as well.
    // If neither pair matches, the mode stays None although the pitch is already filled in.
    if (&eye == manager->PlayerCamera.get() && manager->CurrentPlayer && manager->CurrentPlayer->IsActive()) {
        sight.mode = Mode::OnFoot;
        const SceneObject& figure = *manager->CurrentPlayer;
        sight.visible = ClearLine(from, ChestOf(figure), &figure);
        const Vec3 forward = figure.transform().forward();
        // Only the heading matters for the way ahead, so the height part is dropped. A figure
        // facing almost straight up or down has no usable heading, and normalizing it would divide
        // by nearly zero; world forward stands in.
        const Vec3 flat = glm::length(Vec3(forward.x, 0.0f, forward.z)) > 1e-4f
                              ? glm::normalize(Vec3(forward.x, 0.0f, forward.z))
                              : Vec3(0.0f, 0.0f, 1.0f);
        sight.aheadInView = InPicture(*camera, ChestOf(figure) + flat * kAhead, kScreenAspect);
    } else if (&eye == manager->vehicleCamera.get() && manager->mainPlayerCar) {
        sight.mode = Mode::InCar;
        sight.visible = ClearLine(from, RoofOf(*manager->mainPlayerCar), manager->mainPlayerCar.get());
    }
    return sight;
}

void Tally::EndFrame(float /*frameStep*/) {
    const Sight sight = Look();
    if (sight.mode == Mode::OnFoot) {
        ++footFrames;
        footSeen += sight.visible ? 1 : 0;
        // Exactly 50 degrees still counts as level, and so does looking upwards, where the pitch
        // is negative.
        footLevel += sight.pitch <= kMostPitch ? 1 : 0;
        footAhead += sight.aheadInView ? 1 : 0;
    } else if (sight.mode == Mode::InCar) {
        ++carFrames;
        carSeen += sight.visible ? 1 : 0;
    }
}

namespace {
double Share(int seen, int frames) {
    // Multiplying by 100.0 first makes the division a floating one: 3 of 4 gives 75, where whole
    // numbers would give 0 for 3 / 4.
    return frames == 0 ? 100.0 : 100.0 * seen / frames;
}
} // namespace

double Tally::FootShare() const {
    return Share(footSeen, footFrames);
}

double Tally::CarShare() const {
    return Share(carSeen, carFrames);
}

double Tally::LevelShare() const {
    return Share(footLevel, footFrames);
}

double Tally::AheadShare() const {
    return Share(footAhead, footFrames);
}

std::string Tally::Describe() const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "on foot %.1f%% of %d frames (pitch within %.0f degrees %.1f%%, way ahead in the picture "
                  "%.1f%%), in the car %.1f%% of %d frames",
                  FootShare(), footFrames, kMostPitch, LevelShare(), AheadShare(), CarShare(), carFrames);
    return line;
}

} // namespace figure_sight
