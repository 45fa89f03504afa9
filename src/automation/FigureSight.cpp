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

bool Under(const SceneObject* object, const SceneObject* root) {
    for (; object != nullptr; object = object->parent()) {
        if (object == root) {
            return true;
        }
    }
    return false;
}

bool DrawnOpaque(const SceneObject& object) {
    for (const Drawer* drawer : object.GetAll<Drawer>()) {
        if (!drawer->visible()) {
            continue;
        }
        const auto& material = drawer->material();
        if (!material || material->color.a >= 1.0f) {
            return true;
        }
    }
    return false;
}

bool Counts(const LevelManager& manager) {
    return manager.ActiveTimer && Time::Scale() > 0.0f;
}

} // namespace

bool ClearLine(const Vec3& eye, const Vec3& point, const SceneObject* own) {
    const PhysicsWorld* world = Services::Get<PhysicsWorld>();
    const Vec3 along = eye - point;
    const float length = glm::length(along);
    if (world == nullptr || !(length > kLineRadius)) {
        return true;
    }
    CastFilter filter;
    filter.layerMask = PhysicsLayers::kAllLayers;
    filter.solidOnly = true;
    // From the figure out to the eye: a camera standing inside a solid block is then behind its face.
    for (const RayHit& hit : world->SphereCastFiltered(point, kLineRadius, along / length, length, filter)) {
        if (hit.collider == nullptr || hit.distance >= length) {
            continue;
        }
        const SceneObject& object = hit.collider->object();
        if (!Under(&object, own) && DrawnOpaque(object)) {
            return false;
        }
    }
    return true;
}

Vec3 ChestOf(const SceneObject& figure) {
    const Transform& t = figure.transform();
    float height = 1.8f;
    if (const CapsuleCollider* capsule = figure.Get<CapsuleCollider>()) {
        height = capsule->height();
    }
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
    if (&eye == manager->PlayerCamera.get() && manager->CurrentPlayer && manager->CurrentPlayer->IsActive()) {
        sight.mode = Mode::OnFoot;
        sight.visible = ClearLine(from, ChestOf(*manager->CurrentPlayer), manager->CurrentPlayer.get());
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
    } else if (sight.mode == Mode::InCar) {
        ++carFrames;
        carSeen += sight.visible ? 1 : 0;
    }
}

namespace {
double Share(int seen, int frames) {
    return frames == 0 ? 100.0 : 100.0 * seen / frames;
}
} // namespace

double Tally::FootShare() const {
    return Share(footSeen, footFrames);
}

double Tally::CarShare() const {
    return Share(carSeen, carFrames);
}

std::string Tally::Describe() const {
    char line[120];
    std::snprintf(line, sizeof line, "on foot %.1f%% of %d frames, in the car %.1f%% of %d frames",
                  FootShare(), footFrames, CarShare(), carFrames);
    return line;
}

} // namespace figure_sight
