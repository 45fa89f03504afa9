/*
 * Feeds text scripts to a ScriptedDriver on a headless host, then checks the printed text and the
 * state the script leaves in the runtime. The Driver fixture registers two scenes, opens the menu
 * and steps one frame, so it is up before a test's first command. Each Play uses a new driver on
 * the same host: frames, presses and the open scene carry over between calls in a test, while line
 * numbers start again at 1. The log and the settings are reached through static calls, not through
 * the host, so the tests that read them back clear them first. Two plain tests at the end cover
 * scene registration and command line parsing.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/HostOptions.h"
#include "automation/ScriptedDriver.h"
#include "engine/headless/HeadlessHost.h"
#include "flow/SceneNames.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPlacement.h"
#include "scenes/GameScenes.h"

namespace {

// A small menu on the screen: Canvas/Panel/Yes (a button that shows a label), a hidden Canvas/Hidden/No,
// and a label.
class Driver : public ::testing::Test {
protected:
    Driver() {
        Runtime& rt = host.runtime();
        rt.RegisterScene("Menu", 0, [this](Runtime& r) {
            SceneObject& canvas = r.CreateObject("Canvas");
            canvas.Add<Canvas>();
            SceneObject& panel = r.CreateObject("Panel", &canvas);
            SceneObject& yes = r.CreateObject("Yes", &panel);
            Place(yes, {100.0f, 100.0f});
            yes.Add<Button>()->AddHandler([this] { ++yesPresses; });
            SceneObject& hidden = r.CreateObject("Hidden", &canvas);
            r.CreateObject("No", &hidden).Add<Button>();
            // Only the parent is switched off and No itself stays on, so a query that answers
            // false for No has to take its ancestors into account.
            hidden.SetActivated(false);
            SceneObject& locked = r.CreateObject("Locked", &panel);
            Place(locked, {400.0f, 100.0f});
            locked.Add<Button>()->pressable = false;
            r.CreateObject("Timer", &canvas).Add<Text>()->text = "04:00";
        });
        rt.RegisterScene("Other", 1, [](Runtime& r) { r.CreateObject("Elsewhere"); });
        rt.OpenScene(0);
        // An opened scene comes up in the next frame, as the wait-for test shows by needing
        // exactly one frame for Other. Without this frame a script would start before the menu is
        // there.
        host.RunFrame();
    }

    // With anchors and pivot all at zero, the offset places the widget's own corner and size is
    // its full extent. Yes therefore spans x 100 to 300 and Locked 400 to 600. They must not
    // overlap, because a covered button cannot be pressed.
    static void Place(SceneObject& widget, Vec2 at) {
        UiPlacement& rect = *widget.Add<UiPlacement>();
        rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0.0f);
        rect.anchorOffset = at;
        rect.size = Vec2(200.0f, 80.0f);
    }

    // Runs the script to its end or to quit. Results and errors share one stream, so a test sees
    // them in the order they were produced.
    std::string Play(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        ScriptedDriver driver(host, out);
        driver.Run(in);
        return out.str();
    }

    // Declared before host, so it still exists while host, whose button handler writes to it, is
    // torn down.
    int yesPresses = 0;
    HeadlessHost host;
};

TEST_F(Driver, QueriesPrintOneGreppableLineEach) {
    // The active and text commands echo the name as the script wrote it, while buttons prints full
    // paths. It leaves out No, which is inactive, and Locked, which is not pressable, hence a
    // count of 1.
    const std::string out = Play("scene\nactive Canvas/Panel\nactive No\ntext Timer\nbuttons\n");
    EXPECT_EQ(out, "scene = Menu\n"
                   "active Canvas/Panel = true\n"
                   "active No = false\n"
                   "text Timer = 04:00\n"
                   "button Canvas/Panel/Yes\n"
                   "buttons = 1\n");
}

// A press is a tap, and runs its two frames: a finger lands on the button, then lifts, pressing it.
TEST_F(Driver, PressRunsTheButtonLikeATap) {
    const long long before = host.runtime().time().frameNumber;
    // The full path and the bare name reach the same button. Two presses of two frames each give
    // the difference of 4 checked below.
    EXPECT_EQ(Play("press Canvas/Panel/Yes\npress Yes\n"), "");
    EXPECT_EQ(yesPresses, 2);
    EXPECT_EQ(host.runtime().time().frameNumber - before, 4);
    EXPECT_EQ(Play("press Locked\n"), "error: line 1: press: \"Locked\" cannot be pressed now (inactive, not "
                                      "pressable or covered)\n");
    EXPECT_EQ(host.runtime().time().frameNumber - before, 4) << "a press that cannot land runs no frame";
}

// A wait on a condition returns on the first frame it holds, however long that takes, and runs no frame
// when it already holds.
TEST_F(Driver, WaitForRunsFramesUntilItsConditionHolds) {
    Runtime& rt = host.runtime();
    SceneObject& hidden = *rt.FindPath("Canvas/Hidden");
    int frames = 0;
    // The hook counts frames and shows the parent of No on the 30th. The wait must notice in that
    // same frame, so the count stops at 30, not 31. Testing for exactly 30 also keeps the hook
    // from using hidden again once the menu scene has been replaced.
    host.SetFrameHooks(
        [&] {
            if (++frames == 30) {
                hidden.SetActivated(true);
            }
        },
        {});
    EXPECT_EQ(Play("wait-for shown Canvas/Hidden/No\n"), "");
    EXPECT_EQ(frames, 30);
    // Elsewhere belongs to a scene that is not open yet: an object that does not exist counts as
    // hidden.
    EXPECT_EQ(Play("wait-for shown No\nwait-for hidden Elsewhere\n"), "");
    EXPECT_EQ(frames, 30);
    rt.OpenScene(1);
    // The scene change takes effect in the next frame, so this wait runs one frame and the count
    // goes from 30 to 31.
    EXPECT_EQ(Play("wait-for scene Other within 1\nscene\n"), "scene = Other\n");
    EXPECT_EQ(frames, 31);
}

TEST_F(Driver, BadLinesPrintAnErrorWithTheirNumberAndTheRunGoesOn) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The second column is a fragment to look for, not the whole message. Range counts as well as
    // form: 1e999 overflows a double, 1e300 fits a double but not a float, -4e38 lies just past
    // the float limit of about 3.4e38, and twenty nines exceed 64 bits. The waits with a valid
    // limit fail only after running their time out.
    const Case cases[] = {
        {"jump", "unknown command \"jump\""},
        {"press Canvas/Nowhere", "no object \"Canvas/Nowhere\""},
        {"press Timer", "\"Timer\" is not a button"},
        {"press Canvas/Hidden/No", "cannot be pressed now"},
        {"press Locked", "cannot be pressed now"},
        {"text Canvas", "\"Canvas\" has no text"},
        {"wait -1", "wait takes seconds"},
        {"wait 1e999", "wait takes seconds"},
        {"wait nan", "wait takes seconds"},
        {"frames 2.5", "frames takes a whole number"},
        {"frames", "frames takes a whole number"},
        {"key home", "key knows only \"back\""},
        {"setting", "setting needs a key"},
        {"active", "no object \"\""},
        {"setting-set Volume float 1e300", "\"1e300\" is not a float"},
        {"setting-set Volume float -4e38", "\"-4e38\" is not a float"},
        {"frames 1e300", "frames takes a whole number"},
        {"frames 99999999999999999999", "frames takes a whole number"},
        {"wait-for", "wait-for takes shown NAME, hidden NAME or scene NAME"},
        {"wait-for visible Yes", "wait-for takes shown NAME"},
        {"wait-for shown Yes soon", "not \"shown Yes soon\""},
        {"wait-for shown Yes within -1", "\"within SECONDS\""},
        {"wait-for shown No within 0.5", "wait-for shown No: still not so after 0.5 s"},
        {"wait-for scene Other within 0.1", "wait-for scene Other: still not so after 0.1 s"},
    };
    for (const Case& c : cases) {
        // The comment and the blank line print nothing but still count, which makes the bad line
        // number 3. The scene query after it shows that the script was not abandoned.
        const std::string out = Play(std::string("# comment\n\n") + c.line + "\nscene\n");
        // Searching backwards from position 0 can match only at the very start, so nothing may be
        // printed ahead of the error.
        EXPECT_EQ(out.rfind("error: line 3: ", 0), 0u) << c.line << " -> " << out;
        EXPECT_NE(out.find(c.error), std::string::npos) << c.line << " -> " << out;
        EXPECT_NE(out.find("scene = Menu"), std::string::npos) << "the run goes on after " << c.line;
    }
}

TEST_F(Driver, HostileLinesEachGiveOneErrorAndTheRunGoesOn) {
    std::string binary = "press ";
    for (int byte = 0; byte < 256; ++byte) {
        // Each byte value goes in once except the newline, which would end the line early and
        // shift the numbering; a space takes its place.
        binary += static_cast<char>(byte == '\n' ? ' ' : byte);
    }
    // The first line is over the 64 KiB limit and the others are short enough to be parsed. The
    // three-byte string needs its explicit length, because it starts with a zero byte that would
    // otherwise end it at once.
    const std::string lines[] = {
        "press " + std::string(200000, 'a'),
        "press " + std::string(5000, '/'),
        binary,
        std::string("\0\x7f\xff", 3),
        "wait " + std::string(4000, '9'),
        "setting-set K int " + std::string(400, '9'),
    };
    for (const std::string& line : lines) {
        const std::string out = Play(line + "\nscene\n");
        EXPECT_EQ(out.rfind("error: line 1: ", 0), 0u) << line.substr(0, 40);
        EXPECT_NE(out.find("\nscene = Menu\n"), std::string::npos) << line.substr(0, 40);
    }
    // A number of 400 digits fits no int, and the refused command must not leave a value behind.
    EXPECT_FALSE(Settings::Lookup("K").has_value());
}

// A line is at most 64 KiB: a longer one is one error and skipped to its end, so an endless input (such
// as /dev/zero) cannot grow without bound; the lines after it run.
TEST_F(Driver, AnOverlongLineIsOneErrorAndTheNextLinesRun) {
    constexpr std::size_t kLimit = 64 * 1024;
    // With its comment sign this line is exactly 65536 characters, the longest accepted, so it is
    // skipped silently as a comment.
    const std::string atLimit = "#" + std::string(kLimit - 1, 'x');
    const std::string script = "press Yes\n" + std::string(1024 * 1024, '\0') + "\n" + atLimit +
                               "\npress Yes\n" + "text Timer " + std::string(kLimit, 'y') + "\nscene\n" +
                               std::string(kLimit + 1, 'z');
    const std::string out = Play(script);
    EXPECT_EQ(out, "error: line 2: line too long\n"
                   "error: line 5: line too long\n"
                   "scene = Menu\n"
                   "error: line 7: line too long\n");
    EXPECT_EQ(yesPresses, 2);
}

TEST_F(Driver, WaitAdvancesScaledTimeAndGivesUpWhenTimeStands) {
    Play("wait 0.5\n");
    // The fixture's own frame has already taken 1/60 s, so a wait of 0.5 s ends near 0.5167.
    EXPECT_NEAR(host.runtime().time().time, 0.5 + 1.0 / 60.0, 1e-6);
    // At scale 0 scaled time stands still while real time runs on, so a wait that looked only at
    // scaled time would never return. It has to give up before 12 s of real time have passed.
    host.runtime().time().scale = 0.0f;
    const double realBefore = host.runtime().time().realTime;
    const std::string out = Play("wait 1\n");
    EXPECT_NE(out.find("error: line 1: wait: scaled time did not reach 1"), std::string::npos) << out;
    EXPECT_LT(host.runtime().time().realTime - realBefore, 12.0);
}

TEST_F(Driver, LogPrintsOnlyNewLinesAndQuitEndsTheScript) {
    Log::Clear(); // what tests before this one logged
    Log::Info("first");
    // The second log prints nothing because the first has already shown the line, and scene prints
    // nothing because quit stops the script before it.
    const std::string out = Play("log\nlog\nquit\nscene\n");
    EXPECT_EQ(out, "log: first\n");
    EXPECT_TRUE(host.runtime().application().quitRequested);
}

TEST_F(Driver, SettingSetWritesTypedValuesThatSettingReadsBack) {
    Settings::ResetFallback();
    const std::string out =
        Play("setting-set Level1CompleteTime float 200\n"
             "setting-set CurrentLevel int 3\n"
             "setting-set Name string two words\n"
             "setting-set CurrentLevel int 2.5\n"
             "setting-set X bool 1\n"
             "setting Level1CompleteTime\nsetting CurrentLevel\nsetting Name\nsetting Nope\n");
    EXPECT_NE(out.find("error: line 4: setting-set: \"2.5\" is not an int"), std::string::npos) << out;
    EXPECT_NE(out.find("error: line 5: setting-set: unknown type \"bool\""), std::string::npos) << out;
    EXPECT_NE(out.find("setting Level1CompleteTime = 200 (float)\n"
                       "setting CurrentLevel = 3 (int)\n"
                       "setting Name = \"two words\" (string)\n"
                       "setting Nope = (absent)\n"),
              std::string::npos)
        << out;
    // Keeps the values written here from reaching later tests. The checks above are EXPECTs, so
    // this runs even when one fails.
    Settings::ResetFallback();
}

TEST_F(Driver, KeyBackIsSeenByTheNextFrame) {
    // Counts the frames in which back reads as pressed. Three frames follow the key and the count
    // must be 1, so the press may not linger.
    struct BackWatcher : Component {
        int seen = 0;
        void OnFrame() override { seen += Input::BackPressed() ? 1 : 0; }
    };
    auto* watcher = host.runtime().CreateObject("W").Add<BackWatcher>();
    host.RunFrame();
    Play("key back\nframes 3\n");
    EXPECT_EQ(watcher->seen, 1);
}

TEST(GameScenes, TheBuildOrderIsFixedAndEveryNamedSceneLoads) {
    HeadlessHost host;
    Runtime& rt = host.runtime();
    RegisterGameScenes(rt);
    // Each index must bring up its scene one frame after opening, so reordering the registration
    // fails here. Index 3 is not pinned by this table.
    const std::pair<int, const char*> fixed[] = {{0, flow::kSplash},
                                                 {1, flow::kMenuLoading},
                                                 {2, flow::kMainMenu},
                                                 {4, flow::kGameLoading},
                                                 {5, flow::kGameplay}};
    for (const auto& [index, name] : fixed) {
        rt.OpenScene(index);
        host.RunFrame();
        EXPECT_EQ(rt.activeSceneName(), name) << index;
    }
    for (const char* name :
         {"MainMenu", "LevelSelections", "GameLoading", "levelCompleted", "levelFailed", "QuitScene"}) {
        rt.OpenScene(name);
        host.RunFrame();
        EXPECT_EQ(rt.activeSceneName(), name);
    }
}

TEST(HostFlags, ParseKnownFlagsAndReportTheRest) {
    // The lone dash is taken as the value of --play although it begins like a flag.
    const HostOptions ok = HostOptions::Parse({"--headless", "--play", "-", "--data-dir", "/tmp/x",
                                               "--frame-step", "0.02", "--dev", "--seed", "7"});
    EXPECT_TRUE(ok.errors.empty());
    EXPECT_EQ(ok.seed, 7u);
    EXPECT_EQ(HostOptions::Parse({}).seed, Random::kDefaultSeed);
    // The largest seed is 2^32 - 1; one more is refused in the list below.
    EXPECT_EQ(HostOptions::Parse({"--seed", "4294967295"}).seed, 4294967295u);
    EXPECT_TRUE(ok.headless);
    EXPECT_EQ(ok.playScript.value_or(""), "-");
    EXPECT_EQ(ok.dataDir, "/tmp/x");
    EXPECT_FLOAT_EQ(ok.frameStep, 0.02f);
    // The shortest step taken and the longest.
    EXPECT_FLOAT_EQ(HostOptions::Parse({"--frame-step", "0.001"}).frameStep, 0.001f);
    EXPECT_FLOAT_EQ(HostOptions::Parse({"--frame-step", "1"}).frameStep, 1.0f);
    EXPECT_TRUE(ok.developer);
    EXPECT_FALSE(ok.fullscreen);
    EXPECT_FALSE(ok.shadowMap);
    EXPECT_FALSE(ok.screenshot.has_value());

    const HostOptions window =
        HostOptions::Parse({"--fullscreen", "--play", "s.txt", "--screenshot", "out.png", "--shadow-map"});
    EXPECT_TRUE(window.errors.empty());
    EXPECT_TRUE(window.fullscreen);
    EXPECT_TRUE(window.shadowMap);
    EXPECT_EQ(window.screenshot.value_or(""), "out.png");

    // Bad input is reported in errors. The steps 0.0009 and 1.5 fall outside the accepted 0.001 to
    // 1. A screenshot is refused without a script, and also with one when the host is headless.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--play"},
             {"--frame-step", "0"},
             {"--frame-step", "1e-30"},
             {"--frame-step", "0.0009"},
             {"--frame-step", "1.5"},
             {"--frame-step", "abc"},
             {"--seed", "-1"},
             {"--seed", "4294967296"},
             {"--seed", "12x"},
             {"--seed", ""},
             {"--fly"},
             {"--screenshot", "out.png"},
             {"--screenshot", "out.png", "--play", "s.txt", "--headless"}}) {
        EXPECT_FALSE(HostOptions::Parse(bad).errors.empty()) << bad[0];
    }
}

} // namespace
