#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "automation/FigureSight.h"
#include "automation/PlayerView.h"
#include "flow/LevelManager.h"
#include "objectives/ArrowScript.h"
#include "objectives/GoalBeacon.h"
#include "platform/FrameSystem.h"
#include "platform/Ref.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawer.h"
#include "player/SmoothFollowCamera.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

// Each level played through its walkthrough: whenever a step starts (its arrow shows), the column of
// light stands on that step's goal and on nothing else, and a player standing 15 to 60 m away on
// walkable ground, facing the goal, sees it from the walking camera's resting pose: some of it lies in
// the picture with nothing solid in between.
namespace {

constexpr float kAspect = 1280.0f / 720.0f;
const float kDistances[] = {15.0f, 30.0f, 45.0f, 60.0f};
constexpr int kHeadings = 16;

SceneObject* CurrentArrow(const LevelManager& manager) {
    if (manager.CurrentLevel < 1 || manager.CurrentLevel > LevelManager::kLevels) {
        return nullptr;
    }
    SceneObject* root = manager.Level[static_cast<std::size_t>(manager.CurrentLevel - 1)].get();
    SceneObject* arrows = root && root->IsActive() ? root->FindChild("Arrows") : nullptr;
    if (!arrows) {
        return nullptr;
    }
    for (std::size_t i = arrows->children().size(); i-- > 0;) {
        if (arrows->child(i)->IsActive()) {
            return arrows->child(i);
        }
    }
    return nullptr;
}

// A camera's place and the point it looks at.
struct Eye {
    Vec3 at{0.0f};
    Vec3 looks{0.0f};
};

// Whether `point` lies in the picture of a camera at `eye` with that vertical field of view.
bool InPicture(const Eye& eye, float verticalFov, const Vec3& point) {
    const Vec3 forward = glm::normalize(eye.looks - eye.at);
    const Vec3 right = glm::normalize(glm::cross(Vec3(0.0f, 1.0f, 0.0f), forward));
    const Vec3 up = glm::cross(forward, right);
    const Vec3 v = point - eye.at;
    const float depth = glm::dot(v, forward);
    if (depth < 0.3f) {
        return false;
    }
    const float half = std::tan(glm::radians(verticalFov) * 0.5f);
    return std::abs(glm::dot(v, up) / depth) <= half &&
           std::abs(glm::dot(v, right) / depth) <= half * kAspect;
}

// What a player standing there would see of the column: some point of it in the picture with a clear line,
// and whether its top is in the picture.
struct View {
    bool seen = false;
    bool topInPicture = false;
};
View Look(const Eye& eye, float verticalFov, const Vec3& foot, float height, const SceneObject* own) {
    View view;
    view.topInPicture = InPicture(eye, verticalFov, foot + Vec3(0.0f, height, 0.0f));
    for (float up = 1.0f; up <= height && !view.seen; up += 1.0f) {
        const Vec3 point = foot + Vec3(0.0f, up, 0.0f);
        view.seen = InPicture(eye, verticalFov, point) && figure_sight::ClearLine(eye.at, point, own);
    }
    return view;
}

class BeaconWatch : public FrameSystem {
public:
    explicit BeaconWatch(Runtime& runtime) : m_runtime(runtime) {}

    std::vector<std::string> problems;
    std::vector<std::string> notes;
    int steps = 0;
    int enclosed = 0;

    void EndFrame(float /*frameStep*/) override {
        ++m_frame;
        const LevelManager* manager = LevelManager::instance.get();
        if (!manager || m_runtime.activeSceneName() != "Gameplay" || manager->StoryShowing() ||
            manager->InCutScene()) {
            return;
        }
        SceneObject* arrow = CurrentArrow(*manager);
        if (arrow == m_arrow.get()) {
            return;
        }
        m_arrow = arrow;
        const ArrowScript* aim = arrow ? arrow->Get<ArrowScript>() : nullptr;
        const SceneObject* goal = aim && aim->Target && aim->Target->IsActive() ? aim->Target.get() : nullptr;
        if (!goal) {
            return;
        }
        ++steps;
        const std::string step =
            "frame " + std::to_string(m_frame) + ", " + arrow->name() + " to " + goal->name() + ": ";
        // One column in the scene, and it stands on this step's goal.
        const std::vector<GoalBeacon*> beacons = m_runtime.FindComponents<GoalBeacon>();
        if (beacons.size() != 1) {
            problems.push_back(step + std::to_string(beacons.size()) + " beacons in the scene");
            return;
        }
        const GoalBeacon* beacon = beacons.front();
        if (beacon->goal() != goal) {
            problems.push_back(step + "the beacon stands on " +
                               (beacon->goal() ? beacon->goal()->name() : std::string("nothing")));
            return;
        }
        const Vec3 foot = goal->transform().position();
        const Vec3 at = beacon->transform().position();
        if (glm::length(at - foot) > 0.01f) {
            problems.push_back(step + "the beacon is not at its goal's foot");
        }
        // Lit from afar, and its pieces drawn exactly while it shines.
        const SceneObject* player = manager->CurrentPlayer.get();
        const Camera* drawing = Camera::Drawing();
        const auto across = [&foot](const Vec3& p) { return glm::length(Vec2(p.x - foot.x, p.z - foot.z)); };
        if (player && drawing && across(player->transform().position()) > beacon->fadeFar &&
            across(drawing->transform().position()) > beacon->fadeFar && !beacon->shown()) {
            problems.push_back(step + "the beacon is out though the player is far from it");
        }
        for (const SceneObject* piece : beacon->object().children()) {
            if (piece->IsActive() != beacon->shown()) {
                problems.push_back(step + "the beacon's " + piece->name() + " disagrees with its light");
            }
        }
        // Presentation only: nothing of it is solid or a trigger.
        float top = 0.0f;
        for (const SceneObject* piece : beacon->object().children()) {
            if (piece->Get<Collider>()) {
                problems.push_back(step + "the beacon's " + piece->name() + " has a collider");
            }
            if (const Drawer* drawer = piece->Get<Drawer>()) {
                top = std::max(top, drawer->worldBounds().max.y - at.y);
            }
        }
        if (top < 25.0f) {
            problems.push_back(step + "the beacon rises only " + std::to_string(top) + " m");
        }
        CheckSight(*manager, step, foot, top);
    }

private:
    // The walking camera's resting pose for a player standing at `feet` facing the goal: `distance`
    // behind and `height` above, looking at the point above the feet that it looks at now.
    static Eye RestingCamera(const SmoothFollowCamera& follow, float lookUp, const Vec3& feet,
                             const Vec3& goal) {
        Vec3 ahead = goal - feet;
        ahead.y = 0.0f;
        ahead = glm::normalize(ahead);
        return {feet - ahead * follow.distance + Vec3(0.0f, follow.height, 0.0f),
                feet + Vec3(0.0f, lookUp, 0.0f)};
    }

    void CheckSight(const LevelManager& manager, const std::string& step, const Vec3& foot, float height) {
        const SceneObject* cameraObject = manager.PlayerCamera.get();
        const SmoothFollowCamera* follow = cameraObject ? cameraObject->Get<SmoothFollowCamera>() : nullptr;
        const Camera* lens = cameraObject ? cameraObject->Get<Camera>() : nullptr;
        const SceneObject* own = manager.CurrentPlayer.get();
        if (!follow || !lens || !follow->target || !own) {
            problems.push_back(step + "no walking camera");
            return;
        }
        // How high above the feet the camera aims: where its view now crosses the line up through the
        // figure it follows.
        const Transform& eye = cameraObject->transform();
        const Vec3 body = follow->target->transform().position();
        const Vec3 forward = eye.forward();
        const float across = glm::length(Vec2(body.x - eye.position().x, body.z - eye.position().z));
        const float flat = glm::length(Vec2(forward.x, forward.z));
        const float lookUp = flat > 1e-3f ? std::clamp(eye.position().y + forward.y / flat * across - body.y,
                                                       0.0f, follow->sightHeight)
                                          : 0.0f;
        // A goal inside walls (a room of the house, the shop's counter) is in open view from few places
        // 15 m round it, through a door or a window: it is found through its doorway, and from the streets
        // only over its roof, above the walking camera's picture. Elsewhere every distance must see it.
        int clear = 0;
        int around = 0;
        bool open = false;
        int seenAnywhere = 0;
        for (const float distance : kDistances) {
            int standing = 0;
            int seeing = 0;
            int tops = 0;
            for (int k = 0; k < kHeadings; ++k) {
                const float a = glm::radians(360.0f * static_cast<float>(k) / kHeadings);
                const Vec3 spot = foot + distance * Vec3(std::sin(a), 0.0f, std::cos(a));
                // Walkable: a walking route from there to the goal starts where the player stands.
                const std::vector<Vec3> route = PlayerView::WalkingRoute(spot + Vec3(0.0f, 1.0f, 0.0f), foot);
                if (route.empty() ||
                    glm::length(Vec2(route.front().x - spot.x, route.front().z - spot.z)) > 0.5f) {
                    continue;
                }
                const Vec3 feet = route.front();
                ++standing;
                if (distance == kDistances[0]) {
                    ++around;
                    clear += figure_sight::ClearLine(feet + Vec3(0.0f, 1.0f, 0.0f),
                                                     foot + Vec3(0.0f, 1.0f, 0.0f), own)
                                 ? 1
                                 : 0;
                    open = 2 * clear >= around;
                }
                const View view =
                    Look(RestingCamera(*follow, lookUp, feet, foot), lens->verticalFov, foot, height, own);
                seeing += view.seen ? 1 : 0;
                tops += view.topInPicture ? 1 : 0;
            }
            seenAnywhere += seeing;
            char line[200];
            std::snprintf(line, sizeof line,
                          "%s%.0f m: seen from %d of %d places, its top in the picture from %d", step.c_str(),
                          distance, seeing, standing, tops);
            notes.push_back(line);
            if (open && standing > 0 && seeing == 0) {
                problems.push_back(std::string(line));
            }
        }
        if (!open) {
            notes.push_back(step + "inside walls");
            ++enclosed;
        }
        if (seenAnywhere == 0) {
            problems.push_back(step + "seen from no place 15 to 60 m away");
        }
    }

    Runtime& m_runtime;
    Ref<SceneObject> m_arrow;
    std::uint64_t m_frame = 0;
};

std::string Script(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "/level%02d.txt", level);
    std::ifstream in(std::string(FE_WALKTHROUGH_DIR) + name);
    std::ostringstream script;
    script << in.rdbuf();
    return script.str();
}

class GoalBeaconWalk : public ::testing::TestWithParam<int> {};

TEST_P(GoalBeaconWalk, EveryStepsGoalCarriesTheBeaconSeenFromAfar) {
    const int level = GetParam();
    const std::string script = Script(level);
    ASSERT_FALSE(script.empty());
    std::unique_ptr<BeaconWatch> watch;
    TempFolder data{"fe-beacon"};
    HeadlessGameOptions options;
    options.dataDir = data;
    options.commands.player = true;
    options.commands.objectives = true;
    options.commands.open = true;
    options.commands.input = true;
    options.beforeScenes = [&watch](Runtime& runtime) {
        watch = std::make_unique<BeaconWatch>(runtime);
        runtime.AddSystem(*watch);
    };
    {
        HeadlessGame game(options);
        game.Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " + std::to_string(level) +
                  "\nopen Gameplay\n");
        const std::string out = game.Play(script + "wait 3\nscene\n");
        EXPECT_NE(out.find("scene = levelCompleted"), std::string::npos) << out;
        for (const std::string& problem : watch->problems) {
            ADD_FAILURE() << "level " << level << ", " << problem;
        }
        for (const std::string& note : watch->notes) {
            std::printf("level %d, %s\n", level, note.c_str());
        }
        EXPECT_GE(watch->steps, 1) << "level " << level << ": no step's goal was seen";
        RecordProperty("enclosed", watch->enclosed);
        game.runtime().RemoveSystem(*watch);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, GoalBeaconWalk, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
