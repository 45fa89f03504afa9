/*
 * Plays a level script in a headless game and measures, frame by frame, how the child keeps clear
 * of the father and of the camera's view. The test adds a frame system before the scenes load,
 * plays the way in and then the script, and the system updates running totals at each frame's end.
 * The closing expectations read those totals, so they hold only once the script has been played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "automation/FigureSight.h"
#include "platform/FrameSystem.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

// Level 9's child follows the father through the village square. Over the level's walkthrough, played
// as the player plays it, the child never stands in the father (the figure in play, nor the cut scene's)
// and seldom between the follow camera and him.
namespace {

constexpr float kFatherRadius = 0.3f;
constexpr float kChildRadius = 0.3f * 0.7f;
constexpr float kChildHeight = 1.8f * 0.7f;

std::string Script(const char* file) {
    std::ifstream in(std::string(FE_WALKTHROUGH_DIR) + "/" + file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Distance over the ground only, so a difference in height can't hide an overlap.
float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// The shortest distance between the segments p0-p1 and q0-q1.
float SegmentGap(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
    const Vec3 d1 = p1 - p0;
    const Vec3 d2 = q1 - q0;
    const Vec3 r = p0 - q0;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    const float c = glm::dot(d1, r);
    const float b = glm::dot(d1, d2);
    const float denom = a * e - b * b;
    // Nearly parallel segments have no single nearest pair, so s starts at 0 and t follows from
    // it. Both segments need some length, as a and e are divisors. For p (0,0,0)-(2,0,0) and q
    // (1,1,0)-(1,3,0), s is 0.5 and t is -0.5; t is clamped to 0, s worked out again as 0.5, and
    // the gap is 1.
    float s = denom > 1e-6f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
    float t = (b * s + f) / e;
    if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
    return glm::length((p0 + d1 * s) - (q0 + d2 * t));
}

struct Spacing : FrameSystem {
    explicit Spacing(Runtime& r) : runtime(r) {}
    void EndFrame(float) override {
        const SceneObject* child = runtime.FindObject("Follower");
        if (child == nullptr || !child->IsActive()) {
            return;
        }
        const Vec3 at = child->transform().position();
        // Either figure may be active, and each active one adds a sample, so a frame with both
        // counts twice in frames.
        for (const char* name : {"DadPlayer", "Father"}) {
            const SceneObject* father = runtime.FindObject(name);
            if (father != nullptr && father->IsActive()) {
                closest = std::min(closest, Flat(at, father->transform().position()));
                ++frames;
            }
        }
        const SceneObject* father = runtime.FindObject("DadPlayer");
        const Camera* camera = Camera::Drawing();
        if (figure_sight::Look().mode != figure_sight::Mode::OnFoot || father == nullptr ||
            camera == nullptr) {
            // A streak ends when play on foot does, so frames on either side of a break don't add
            // up.
            run = 0;
            return;
        }
        ++footFrames;
        const Vec3 eye = camera->transform().position();
        const Vec3 chest = figure_sight::ChestOf(*father);
        // The child is an upright capsule: its inner segment runs from 0.21 m to 1.05 m above its
        // position, and the radius rounds it out to 0 to 1.26 m.
        const Vec3 top = at + Vec3(0.0f, kChildHeight - kChildRadius, 0.0f);
        const Vec3 base = at + Vec3(0.0f, kChildRadius, 0.0f);
        if (SegmentGap(eye, chest, base, top) < kChildRadius) {
            ++inTheWay;
            longestInTheWay = std::max(longestInTheWay, ++run);
        } else {
            run = 0;
        }
    }
    Runtime& runtime;
    // Starts beyond real distances so that the first sample replaces it.
    float closest = 1e9f;
    int frames = 0;
    int footFrames = 0;
    int inTheWay = 0;
    int run = 0;
    int longestInTheWay = 0;
};

// The walkthrough as it is, and with the father waiting at the glow point for the child to come up (it
// then stands by him as the cut scene's father appears) and again at the marked spot.
struct Play {
    // Ends up in the test's name, so letters and digits only.
    const char* name;
    const char* beforeHand; // inserted before the walkthrough's "hand"
};

class FollowingChild : public ::testing::TestWithParam<Play> {};

TEST_P(FollowingChild, KeepsApartFromTheFatherAndOutOfTheCamerasWayOverLevel9) {
    TempFolder data{"fe-follower"};
    HeadlessGameOptions options;
    options.dataDir = data;
    options.commands.player = true;
    options.commands.objectives = true;
    options.commands.open = true;
    options.commands.input = true;
    // Declared ahead of the game, so it is destroyed after it.
    std::unique_ptr<Spacing> spacing;
    options.beforeScenes = [&spacing](Runtime& runtime) {
        spacing = std::make_unique<Spacing>(runtime);
        runtime.AddSystem(*spacing);
    };
    HeadlessGame game(options);
    game.Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int 9\nopen Gameplay\n");
    std::string script = Script("level09.txt");
    // The + 1 steps past the newline, so the text lands at the start of the first line that is
    // just "hand".
    script.insert(script.find("\nhand\n") + 1, GetParam().beforeHand);
    const std::string out = game.Play(script);
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
    std::printf(
        "closest %.2f m over %d frames; in the camera's way %d of %d frames on foot, at most %d in a row\n",
        spacing->closest, spacing->frames, spacing->inTheWay, spacing->footFrames, spacing->longestInTheWay);
    // Without enough samples, the distance check below could pass on its starting value.
    EXPECT_GT(spacing->frames, 60 * 30);
    EXPECT_GT(spacing->closest, kFatherRadius + kChildRadius);
    EXPECT_GT(spacing->footFrames, 60 * 15);
    // Whole-number form of the 2% limit: of 1000 frames on foot, 20 pass and 21 fail.
    EXPECT_LE(spacing->inTheWay * 50, spacing->footFrames) << "in the way in more than 2% of the frames";
    EXPECT_LE(spacing->longestInTheWay, 60) << "in the way for more than a second at a time";
    game.runtime().RemoveSystem(*spacing);
}

INSTANTIATE_TEST_SUITE_P(Level9, FollowingChild,
                         ::testing::Values(Play{"Walkthrough", ""}, Play{"WaitingForTheChild", "wait 12\n"}),
                         [](const ::testing::TestParamInfo<Play>& info) { return info.param.name; });

} // namespace
