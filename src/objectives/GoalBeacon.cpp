/*
 * Looks up the current step's goal late in each frame, stands the column on it and sets its
 * brightness. StepGoal does the search and stores nothing, OnLateFrame turns distance into
 * strength, and Light combines that with a pulse and writes it to the pieces. OnStart must have
 * recorded the pieces' own alphas first, since Light scales those.
 */
#include "objectives/GoalBeacon.h"

#include <algorithm>
#include <cmath>

#include "flow/ArrowGoal.h"
#include "flow/LevelManager.h"
#include "flow/RouteGuide.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawer.h"
#include "platform/render/LineDrawer.h"

namespace {

// Height is ignored: offsets of 3 m in x and 4 m in z give 5 m, however far apart the two are
// vertically.
float AcrossGround(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Who the player is now: the figure on foot, or the car while the figure is put away in it.
const SceneObject* PlayerNow(const LevelManager& manager) {
    if (manager.CurrentPlayer && manager.CurrentPlayer->IsActive()) {
        return manager.CurrentPlayer.get();
    }
    if (manager.mainPlayerCar && manager.mainPlayerCar->IsActive()) {
        return manager.mainPlayerCar.get();
    }
    return nullptr;
}

} // namespace

const SceneObject* GoalBeacon::StepGoal(const LevelManager& manager) {
    if (manager.CurrentLevel < 1 || manager.CurrentLevel > LevelManager::kLevels || manager.StoryShowing() ||
        manager.InCutScene()) {
        return nullptr;
    }
    // Levels count from 1, so level 3 reads Level[2]; the range test above keeps the index valid.
    const SceneObject* root = manager.Level[static_cast<std::size_t>(manager.CurrentLevel - 1)].get();
    if (!root || !root->IsActive()) {
        return nullptr;
    }
    // The last arrow showing is the current step's: where a finished step's arrow stays on (level 2's
    // call, until the car's fade), the one after it shows the goal.
    if (const SceneObject* arrows = root->FindChild("Arrows")) {
        const auto& pieces = arrows->children();
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            if (!(*it)->IsActive()) {
                continue;
            }
            const ArrowGoal* arrow = (*it)->Get<ArrowGoal>();
            const SceneObject* target = arrow ? arrow->Target.get() : nullptr;
            // The search ends at this arrow even if it has no active target: neither an earlier
            // arrow nor the route is tried.
            return target && target->IsActive() ? target : nullptr;
        }
    }
    // On the road the route line leads; its end is the goal while the line is drawn.
    const SceneObject* path = manager.PathDraw.get();
    if (!path || !path->IsActive()) {
        return nullptr;
    }
    const RouteGuide* route = path->Get<RouteGuide>();
    const LineDrawer* line = path->Get<LineDrawer>();
    if (!route || !route->destination || !line || !line->IsRunning() || line->pointCount() < 2) {
        return nullptr;
    }
    return route->destination.get();
}

void GoalBeacon::OnStart() {
    m_alpha.clear();
    for (SceneObject* piece : object().children()) {
        const Drawer* drawer = piece->Get<Drawer>();
        // One entry per child, 0 for those without a material, so that indexes match the children
        // in Light.
        m_alpha.push_back(drawer && drawer->material() ? drawer->material()->color.a : 0.0f);
    }
    Light(false, 0.0f);
}

void GoalBeacon::OnLateFrame() {
    const LevelManager* manager = LevelManager::instance.get();
    const SceneObject* goal = manager ? StepGoal(*manager) : nullptr;
    m_goal = goal;
    if (!goal) {
        m_strength = 0.0f;
        Light(false, 0.0f);
        return;
    }
    const Vec3 foot = goal->transform().position();
    transform().SetPosition(foot);
    // Starting at fadeFar means that with neither player nor camera the column shines at full
    // strength.
    float nearest = fadeFar;
    if (const SceneObject* player = PlayerNow(*manager)) {
        nearest = std::min(nearest, AcrossGround(player->transform().position(), foot));
    }
    if (const Camera* camera = Camera::Drawing()) {
        nearest = std::min(nearest, AcrossGround(camera->transform().position(), foot));
    }
    // The lower bound avoids dividing by zero when the two distances are set equal.
    const float span = std::max(fadeFar - fadeNear, 1e-3f);
    const float t = std::clamp((nearest - fadeNear) / span, 0.0f, 1.0f);
    // Smooths both ends of the fade. At the defaults, 4.5 m gives t = 0.25 and strength 0.156; 6 m
    // gives 0.5 for both.
    m_strength = t * t * (3.0f - 2.0f * t);
    Light(m_strength > 0.0f, m_strength);
}

void GoalBeacon::Light(bool on, float strength) {
    const float period = std::max(pulsePeriod, 0.1f);
    // The remainder is taken in double, so the pulse stays smooth after a long run; only the
    // phase, 0 to 1, becomes a float.
    const auto phase =
        static_cast<float>(std::fmod(Time::SinceStart(), static_cast<double>(period)) / period);
    // With depth 0.18 this runs from 1 at phase 0 down to 0.82 at phase 0.5 and back.
    const float swell = 1.0f - pulseDepth * 0.5f * (1.0f - std::cos(phase * 6.2831853f));
    const auto& pieces = object().children();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SceneObject& piece = *pieces[i];
        if (piece.IsActive() != on) {
            piece.SetActivated(on);
        }
        Drawer* drawer = piece.Get<Drawer>();
        // A child added after the start has no recorded alpha, so it is switched on and off but
        // not tinted.
        if (!on || !drawer || !drawer->material() || i >= m_alpha.size()) {
            continue;
        }
        // Computed from the recorded alpha; scaling the current value would compound the fade
        // frame after frame.
        drawer->material()->color.a = m_alpha[i] * strength * swell;
    }
}
