#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "automation/FigureSight.h"
#include "platform/Application.h"
#include "platform/FrameSystem.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/animation/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "player/CarryPose.h"
#include "player/PlayerController.h"
#include "scenes/art/FigureParts.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

// What the player carries is seen in the figure's hands. Over each carrying level's walkthrough, played as
// the player plays it, every frame on foot that shows a load is looked at from the follow camera: the
// gripping hands are on the load, and enough of the load's faces turned to the camera lie inside the
// picture with nothing on the line from the camera to them: no solid, drawn surface of the world and no
// part of the figure itself (its body, head and limbs taken as the boxes they are drawn in).
namespace {

std::string Script(const std::string& file) {
    std::ifstream in(std::string(FE_WALKTHROUGH_DIR) + "/" + file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Box {
    Mat4 toWorld{1.0f};
    Vec3 low{0.0f};
    Vec3 high{0.0f};
};

Box BoxOf(const SceneObject& object) {
    const MeshDrawer& mesh = *object.Get<MeshDrawer>();
    return {object.transform().localToWorld(), mesh.center - mesh.size * 0.5f,
            mesh.center + mesh.size * 0.5f};
}

// The segment from `a` to `b` crosses the box (a slab test in the box's own space).
bool Crosses(const Box& box, const Vec3& a, const Vec3& b) {
    const Mat4 toLocal = glm::inverse(box.toWorld);
    const Vec3 from = Vec3(toLocal * Vec4(a, 1.0f));
    const Vec3 along = Vec3(toLocal * Vec4(b, 1.0f)) - from;
    float enter = 0.0f;
    float leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(along[i]) < 1e-7f) {
            if (from[i] < box.low[i] || from[i] > box.high[i]) {
                return false;
            }
            continue;
        }
        float t0 = (box.low[i] - from[i]) / along[i];
        float t1 = (box.high[i] - from[i]) / along[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

// How far `point` lies from the box, in metres.
float Outside(const Box& box, const Vec3& point) {
    const Mat4 toLocal = glm::inverse(box.toWorld);
    const Vec3 local = Vec3(toLocal * Vec4(point, 1.0f));
    const Vec3 nearest = glm::clamp(local, box.low, box.high);
    return glm::length(Vec3(box.toWorld * Vec4(nearest, 1.0f)) - point);
}

bool InPicture(const Camera& camera, const Vec3& point) {
    const float aspect = static_cast<float>(std::max(Application::screenWidth(), 1)) /
                         static_cast<float>(std::max(Application::screenHeight(), 1));
    const Vec4 clip = camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * Vec4(point, 1.0f);
    if (!(clip.w > 0.0f)) {
        return false;
    }
    const Vec3 ndc = Vec3(clip) / clip.w;
    return std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f && ndc.z <= 1.0f;
}

// The share of the load's surface turned to the eye that the eye sees: a grid of points on each face.
float SeenShare(const Camera& camera, const SceneObject& body, const SceneObject& item,
                const std::vector<Box>& figure) {
    const Vec3 eye = camera.transform().position();
    const Box box = BoxOf(item);
    constexpr int kGrid = 5;
    int facing = 0;
    int seen = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            Vec3 normal(0.0f);
            normal[axis] = side == 0 ? -1.0f : 1.0f;
            const Vec3 worldNormal = glm::normalize(Vec3(box.toWorld * Vec4(normal, 0.0f)));
            for (int i = 0; i < kGrid; ++i) {
                for (int j = 0; j < kGrid; ++j) {
                    Vec3 local;
                    local[axis] = side == 0 ? box.low[axis] : box.high[axis];
                    const int u = (axis + 1) % 3;
                    const int v = (axis + 2) % 3;
                    local[u] =
                        box.low[u] + (box.high[u] - box.low[u]) * (static_cast<float>(i) + 0.5f) / kGrid;
                    local[v] =
                        box.low[v] + (box.high[v] - box.low[v]) * (static_cast<float>(j) + 0.5f) / kGrid;
                    const Vec3 point = Vec3(box.toWorld * Vec4(local, 1.0f));
                    if (glm::dot(worldNormal, eye - point) <= 0.0f) {
                        continue;
                    }
                    ++facing;
                    if (!InPicture(camera, point) || !figure_sight::ClearLine(eye, point, &body)) {
                        continue;
                    }
                    const Vec3 nearEnd = point + glm::normalize(eye - point) * 0.01f;
                    const bool hidden = std::any_of(figure.begin(), figure.end(), [&](const Box& part) {
                        return Crosses(part, eye, nearEnd);
                    });
                    seen += hidden ? 0 : 1;
                }
            }
        }
    }
    return facing == 0 ? 0.0f : static_cast<float>(seen) / static_cast<float>(facing);
}

bool Uses(CarryPose::Grip grip, bool left) {
    return grip == CarryPose::Grip::BothHands || (grip == CarryPose::Grip::LeftHand) == left;
}

// A load counts as seen in a frame when this much of its surface turned to the camera is.
constexpr float kSeenShare = 0.2f;
// The gripping hand's end lies this near the load's surface, or inside it.
constexpr float kGripReach = 0.1f;

struct LoadRecord {
    int shown = 0;          // frames on foot with the load shown
    int seen = 0;           // of those, frames in which it was seen
    int held = 0;           // of those, frames in which the gripping hands were on it
    int carryingFrames = 0; // frames on foot with the carrying flag set, for loads shown while carrying
    int shownCarrying = 0;
    float worstReach = 0.0f;
};

struct Loads : FrameSystem {
    explicit Loads(Runtime& r) : runtime(r) {}
    void EndFrame(float) override {
        const SceneObject* manager = runtime.FindObject("ScriptManager");
        const PlayerController* walking = manager ? manager->Get<PlayerController>() : nullptr;
        const Camera* camera = Camera::Drawing();
        if (walking == nullptr || !walking->PlayerBody || camera == nullptr ||
            figure_sight::Look().mode != figure_sight::Mode::OnFoot) {
            return;
        }
        const SceneObject& body = *walking->PlayerBody;
        const CarryPose* pose = body.Get<CarryPose>();
        if (pose == nullptr) {
            return;
        }
        std::vector<Box> figure;
        for (const char* part :
             {"Figure/Body", "Figure/Head", "Figure/ArmL", "Figure/ArmR", "Figure/LegL", "Figure/LegR"}) {
            if (const SceneObject* limb = body.FindChild(part)) {
                figure.push_back(BoxOf(*limb));
            }
        }
        for (const CarryPose::Load& load : pose->loads) {
            if (!load.item || !load.item->Get<MeshDrawer>()) {
                continue;
            }
            LoadRecord& record = records[load.item->name()];
            if (load.whileCarrying && walking->Trigger) {
                ++record.carryingFrames;
                record.shownCarrying += load.item->IsActive() ? 1 : 0;
            }
            if (!load.item->IsActive()) {
                continue;
            }
            ++record.shown;
            // The other loads hide it as the figure does.
            std::vector<Box> others = figure;
            for (const CarryPose::Load& other : pose->loads) {
                if (other.item && other.item != load.item && other.item->IsActive() &&
                    other.item->Get<MeshDrawer>()) {
                    others.push_back(BoxOf(*other.item));
                }
            }
            const float share = SeenShare(*camera, body, *load.item, others);
            record.seen += share >= kSeenShare ? 1 : 0;
            // A blow takes the hand off the load for its moment.
            const auto animations = body.GetAll<Animation>();
            const bool striking =
                std::any_of(animations.begin() + (animations.empty() ? 0 : 1), animations.end(),
                            [](const Animation* a) { return a->IsPlaying(); });
            bool held = true;
            for (int arm = 0; arm < 2 && !striking; ++arm) {
                const SceneObject* limb = body.FindChild(arm == 0 ? "Figure/ArmL" : "Figure/ArmR");
                if (limb == nullptr || !Uses(load.grip, arm == 0)) {
                    continue;
                }
                const Vec3 hand = Vec3(limb->transform().localToWorld() *
                                       Vec4(0.0f, -scenes::figure::kArmLength, 0.0f, 1.0f));
                const float reach = Outside(BoxOf(*load.item), hand);
                record.worstReach = std::max(record.worstReach, reach);
                held = held && reach <= kGripReach;
            }
            record.held += held ? 1 : 0;
        }
    }
    Runtime& runtime;
    std::map<std::string, LoadRecord> records;
};

struct Case {
    int level;
    std::vector<std::string> loads;         // what is carried over the walkthrough
    std::vector<std::string> whileCarrying; // of those, what shows from the moment the flag is set
};

class CarriedLoads : public ::testing::TestWithParam<Case> {};

TEST_P(CarriedLoads, AreHeldInTheHandsAndSeenFromTheFollowCamera) {
    const Case& c = GetParam();
    TempFolder data{"fe-carried"};
    HeadlessGameOptions options;
    options.dataDir = data;
    options.commands.player = true;
    options.commands.objectives = true;
    options.commands.open = true;
    options.commands.input = true;
    std::unique_ptr<Loads> loads;
    options.beforeScenes = [&loads](Runtime& runtime) {
        loads = std::make_unique<Loads>(runtime);
        runtime.AddSystem(*loads);
    };
    HeadlessGame game(options);
    game.Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " + std::to_string(c.level) +
              "\nopen Gameplay\n");
    char file[32];
    std::snprintf(file, sizeof file, "level%02d.txt", c.level);
    const std::string out = game.Play(Script(file));
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
    for (const std::string& name : c.loads) {
        const LoadRecord& r = loads->records[name];
        std::printf("level %d %s: shown %d frames, seen %d, held %d (worst reach %.3f m)\n", c.level,
                    name.c_str(), r.shown, r.seen, r.held, r.worstReach);
        EXPECT_GT(r.shown, 60) << name << " never carried";
        EXPECT_EQ(r.held, r.shown) << name << " out of the hands, " << r.worstReach << " m";
        EXPECT_GE(r.seen * 100, r.shown * 95)
            << name << " seen in " << r.seen << " of " << r.shown << " frames";
    }
    // Nothing another level hands over shows in this one.
    for (const auto& [name, record] : loads->records) {
        if (std::find(c.loads.begin(), c.loads.end(), name) == c.loads.end()) {
            EXPECT_EQ(record.shown, 0) << name << " carried in level " << c.level;
        }
    }
    for (const std::string& name : c.whileCarrying) {
        const LoadRecord& r = loads->records[name];
        EXPECT_GT(r.carryingFrames, 60) << name;
        EXPECT_EQ(r.shownCarrying, r.carryingFrames) << name << " missing while carrying";
    }
    game.runtime().RemoveSystem(*loads);
}

INSTANTIATE_TEST_SUITE_P(Levels, CarriedLoads,
                         ::testing::Values(Case{1, {"HandBowl"}, {}}, Case{3, {"Food"}, {}},
                                           Case{4, {"HandPackage"}, {"HandPackage"}},
                                           Case{6, {"HandList", "HandBasket"}, {"HandList"}},
                                           Case{9, {"Food"}, {}}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

} // namespace
