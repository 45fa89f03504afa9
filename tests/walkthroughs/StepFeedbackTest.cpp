#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "flow/ArrowPointer.h"
#include "flow/LevelManager.h"
#include "objectives/ArrowScript.h"
#include "platform/FrameSystem.h"
#include "platform/Ref.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/render/Drawer.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

// Each level played through its walkthrough, step by step: whenever the way on moves to the next step's
// arrow (or from the arrows to the route on the road), the player has heard the step's sound, the
// finished step's glow has gone out, and the hand cursor points at the new arrow in that same frame (on
// the screen, or at the edge towards it).
namespace {

// The step's sound may come with the press that ends the step or a little later, after a short fade
// (the car's): within this many frames before the next arrow shows.
constexpr std::uint64_t kSoundFrames = 180;

// A volume's glow: its first child, switched on, with something that draws.
bool Glowing(const SceneObject& goal) {
    const SceneObject* glow = goal.child(0);
    return glow != nullptr && glow->IsActive() && glow->Get<Drawer>() != nullptr;
}

// Looks at every frame's end, after every update: what the player hears and sees of each step.
class StepWatch : public FrameSystem {
public:
    explicit StepWatch(Runtime& runtime) : m_runtime(runtime) {}

    std::vector<std::string> problems;
    int steps = 0;
    int arrowCount = 0; // the level's step arrows

    void EndFrame(float /*frameStep*/) override {
        ++m_frame;
        HearSounds();
        const LevelManager* manager = LevelManager::instance.get();
        if (!manager || m_runtime.activeSceneName() != "Gameplay") {
            m_arrow = nullptr;
            return;
        }
        SceneObject* arrow = CurrentArrow(*manager);
        if (const SceneObject* arrows = Arrows(*manager)) {
            arrowCount = static_cast<int>(arrows->children().size());
        }
        // When the current step's glow went out: a press or a walk-in that ends the step, perhaps before a
        // cut scene that runs before the next arrow shows.
        const ArrowScript* aim = arrow ? arrow->Get<ArrowScript>() : nullptr;
        const SceneObject* target = aim ? aim->Target.get() : nullptr;
        const bool glowing = target && Glowing(*target);
        if (arrow == m_arrow.get() && m_glowing && !glowing) {
            m_glowOutFrame = m_frame;
        }
        // A step is done when the way on moves to the next arrow, or leaves the arrows for the route on
        // the road (into the car).
        if (arrow != m_arrow.get() && m_arrow) {
            ++steps;
            const std::string step = "frame " + std::to_string(m_frame) + ", " + m_arrow->name() + " to " +
                                     (arrow ? arrow->name() : std::string("the route")) + ": ";
            const bool heardAtGlowOut = m_glowOutFrame != 0 && m_soundFrame + 1 >= m_glowOutFrame;
            const bool heardJustNow = m_soundFrame != 0 && m_frame - m_soundFrame <= kSoundFrames;
            if (!heardAtGlowOut && !heardJustNow) {
                problems.push_back(step + "no step sound");
            }
            m_glowOutFrame = 0;
            const ArrowScript* turn = m_arrow->Get<ArrowScript>();
            const SceneObject* goal = turn ? turn->Target.get() : nullptr;
            const ArrowScript* next = arrow ? arrow->Get<ArrowScript>() : nullptr;
            if (goal && (!next || next->Target.get() != goal) && Glowing(*goal)) {
                problems.push_back(step + "the finished step's glow " + goal->name() + " is still on");
            }
            const SceneObject* canvas = m_runtime.FindObject("Canvas");
            const ArrowPointer* pointer = canvas ? canvas->Get<ArrowPointer>() : nullptr;
            if (arrow && !manager->StoryShowing() && !manager->InCutScene() &&
                (!pointer || !pointer->pointing() || pointer->target() != arrow)) {
                problems.push_back(step + "the hand cursor does not point at the new arrow");
            }
        }
        m_arrow = arrow;
        m_glowing = glowing;
    }

private:
    static SceneObject* Arrows(const LevelManager& manager) {
        if (manager.CurrentLevel < 1 || manager.CurrentLevel > LevelManager::kLevels) {
            return nullptr;
        }
        SceneObject* root = manager.Level[static_cast<std::size_t>(manager.CurrentLevel - 1)].get();
        return root && root->IsActive() ? root->FindChild("Arrows") : nullptr;
    }
    static SceneObject* CurrentArrow(const LevelManager& manager) {
        SceneObject* arrows = Arrows(manager);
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

    // A step's sound: the task-complete chime.
    void HearSounds() {
        const auto* device = dynamic_cast<HeadlessAudioDevice*>(Services::Get<AudioDevice>());
        const SoundManager* sounds = SoundManager::instance.get();
        if (!device || !sounds || !sounds->TaskCompSound) {
            return;
        }
        const auto& played = device->Played();
        for (std::size_t i = m_heard; i < played.size(); ++i) {
            if (played[i].clip == sounds->TaskCompSound->name()) {
                m_soundFrame = m_frame;
            }
        }
        m_heard = played.size();
    }

    Runtime& m_runtime;
    Ref<SceneObject> m_arrow;
    std::uint64_t m_frame = 0;
    std::uint64_t m_soundFrame = 0;
    std::uint64_t m_glowOutFrame = 0;
    bool m_glowing = false;
    std::size_t m_heard = 0;
};

std::string Script(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "/level%02d.txt", level);
    std::ifstream in(std::string(FE_WALKTHROUGH_DIR) + name);
    std::ostringstream script;
    script << in.rdbuf();
    return script.str();
}

class StepFeedback : public ::testing::TestWithParam<int> {};

TEST_P(StepFeedback, EveryStepIsHeardItsGlowGoesOutAndTheCursorPointsOnAtOnce) {
    const int level = GetParam();
    const std::string script = Script(level);
    ASSERT_FALSE(script.empty());
    std::unique_ptr<StepWatch> watch;
    TempFolder data{"fe-steps"};
    HeadlessGameOptions options;
    options.dataDir = data;
    options.commands.player = true;
    options.commands.objectives = true;
    options.commands.open = true;
    options.commands.input = true;
    options.beforeScenes = [&watch](Runtime& runtime) {
        watch = std::make_unique<StepWatch>(runtime);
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
        RecordProperty("steps", watch->steps);
        // A level of one arrow (driven to its end under the same arrow) has no step between; some
        // arrows show only on a detour (out of the car and back).
        if (watch->arrowCount > 1) {
            EXPECT_GE(watch->steps, 1) << "level " << level << ": the way on never moved to a next arrow";
        }
        game.runtime().RemoveSystem(*watch);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, StepFeedback, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
