/*
 * Plays a queue of levels through the game's own screens, one frame at a time. Each turn of the
 * loop in Run looks at the game through a fresh PlayerView, notes a change of scene, lets the
 * handler for that kind of scene act, and only then advances the host by a frame. Report alone
 * moves the queue on, so once a level's result is in, Wanted() already names the level to go to
 * next, and the screen handlers choose their buttons by that. Every result also passes through
 * Report, where a completed one is saved and compared with the settings store.
 */
#include "automation/Autoplay.h"

#include <cmath>
#include <ostream>

#include "automation/AutoplayBot.h"
#include "automation/PlayerHands.h"
#include "automation/PlayerView.h"
#include "engine/headless/FeedHands.h"
#include "engine/headless/HeadlessHost.h"
#include "flow/LevelKeys.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "scenes/screens/ResultTexts.h"

namespace {

constexpr const char* kGameplay = "Gameplay";
constexpr const char* kCompleted = "levelCompleted";
constexpr const char* kFailed = "levelFailed";
// A level's countdown when the store holds none: long enough for any level.
constexpr float kUnknownAllowance = 900.0f;

} // namespace

Autoplay::Autoplay(HeadlessHost& host, Options options, std::ostream& out, Hands* hands)
    : m_host(host), m_options(std::move(options)), m_out(out) {
    // m_ownHands stays null when the caller supplies hands, and those must then outlive this
    // object.
    if (hands == nullptr) {
        m_ownHands = std::make_unique<FeedHands>(host.runtime());
        hands = m_ownHands.get();
    }
    m_hands = std::make_unique<PlayerHands>(host, *hands);
    // Levels {3, 5} with 2 rounds queue as 3, 5, 3, 5. The loop reads m_options because the
    // `options` parameter has been moved from.
    for (int round = 0; round < m_options.rounds; ++round) {
        m_queue.insert(m_queue.end(), m_options.levels.begin(), m_options.levels.end());
    }
}

Autoplay::~Autoplay() {
    // The bot's hands go before the hands they use.
    m_bot.reset();
    m_hands.reset();
}

// 0 stands for no level, since level numbers start at 1.
int Autoplay::Wanted() const {
    return Done() ? 0 : m_queue[m_next];
}

// False means nothing was pressed, either because the last tap is too recent or because the hands
// did not take this one. A refused tap starts no wait, so callers simply try again on a later
// frame.
bool Autoplay::Tap(const PlayerView& view, const std::string& name) {
    if (m_tapWait > 0.0f) {
        return false;
    }
    Button* button = view.ShowingButton(name);
    if (!m_hands->Tap(button)) {
        return false;
    }
    // Game seconds, counted down once per frame in Run: about 24 frames at 60 a second. It keeps
    // one button from being pressed again while the screen is still answering.
    m_tapWait = 0.4f;
    return true;
}

bool Autoplay::Run(const std::function<bool()>& stop, const std::function<void()>& afterFrame) {
    Runtime& runtime = m_host.runtime();
    const float step = m_host.frameStep();
    bool stopped = false;
    while (!Done() && !m_stuck) {
        if (runtime.application().quitRequested) {
            m_out << "error: autoplay: the game quit before the last level" << std::endl;
            m_stuck = true;
            break;
        }
        const PlayerView view(runtime);
        // A copy: the name the view answers with changes when the frame below loads another scene.
        const std::string scene = view.Scene(); // NOLINT(performance-unnecessary-copy-initialization)
        // m_scene still holds the previous frame's scene here, which is how leaving a level is
        // told apart from entering one.
        if (scene != m_scene) {
            if (m_scene == kGameplay && !m_reported && scene != kCompleted && scene != kFailed) {
                // Left the level without a result screen: the bot gave it up from the pause panel.
                LevelReport report;
                report.level = m_playing;
                report.frames = m_levelFrames;
                report.reason = m_givingUp.empty() ? "left the level" : m_givingUp;
                Report(report);
            }
            if (scene == kGameplay) {
                // The number comes from the queue, not from the game, so the taps between levels
                // must have led to exactly the level Wanted() names.
                m_playing = Wanted();
                m_hands->LetGo();
                m_bot = std::make_unique<AutoplayBot>(*m_hands, m_playing, step);
                m_levelFrames = 0;
                m_givingUp.clear();
                m_reported = false;
            } else if (scene != kCompleted && scene != kFailed) {
                // The result screens skip this branch: the old bot stays until the next level
                // replaces it or another screen drops it.
                m_hands->LetGo();
                m_bot.reset();
            }
            m_scene = scene;
            m_sceneFrames = 0;
        }
        ++m_sceneFrames;
        m_tapWait -= step;
        if (scene == kGameplay) {
            InLevel(view);
        } else if (scene == kCompleted || scene == kFailed) {
            OnResultScreen(view);
        } else {
            Between(view);
        }
        // Runs after the handlers, so what they pressed is there for this frame to take in.
        m_host.RunFrame();
        ++m_totalFrames;
        if (afterFrame) {
            afterFrame();
        }
        if (stop && stop()) {
            stopped = true;
            break;
        }
        // Levels are exempt, as InLevel has limits of its own. With a step of 1/60 the 90 seconds
        // run out after 5,400 frames; with a step of 0.0001 they would take 900,000, so the limit
        // of 100,000 frames ends it first.
        if (scene != kGameplay && (static_cast<float>(m_sceneFrames) * step > m_options.screenLimit ||
                                   m_sceneFrames > m_options.screenFrames)) {
            m_out << "error: autoplay: stuck on the scene \"" << scene << "\"" << std::endl;
            m_stuck = true;
        }
    }
    // What was never reached is not completed.
    while (!Done()) {
        // Report moves m_next on, which is what ends this loop.
        LevelReport report;
        report.level = Wanted();
        report.reason = stopped ? "the session ended first" : "not reached";
        Report(report);
    }
    m_out << Summary() << std::endl;
    bool all = m_storeAgrees && !m_stuck && !stopped;
    for (const LevelReport& report : m_reports) {
        all = all && report.completed && report.notSaved.empty();
    }
    return all;
}

void Autoplay::InLevel(const PlayerView& view) {
    ++m_levelFrames;
    if (!m_bot) {
        return;
    }
    if (m_givingUp.empty()) {
        const float played = static_cast<float>(m_levelFrames) * m_host.frameStep();
        float allowance = Settings::ReadFloat(flow::LevelKey(m_playing, "Time"));
        // Written as a negation so that a NaN falls back as well as zero or a negative time.
        if (!(allowance > 0.0f)) {
            allowance = kUnknownAllowance;
        }
        // A stored countdown of 300 with the default patience of 60 gives the level up after 360
        // game seconds; with none stored it takes 960.
        if (played > allowance + m_options.patience || m_levelFrames > m_options.levelFrames) {
            m_givingUp = "the countdown never ended it";
        } else if (m_bot->idleSeconds() > m_options.idleLimit) {
            m_givingUp = "the bot found no way on";
        }
    }
    // Once a reason is set it stays until the next level starts, so the bot keeps working its way
    // out on each frame and Run can report that reason when the scene changes.
    if (!m_givingUp.empty()) {
        m_bot->GiveUp(view);
        return;
    }
    m_bot->Act(view);
}

void Autoplay::OnResultScreen(const PlayerView& view) {
    const bool completed = m_scene == kCompleted;
    if (!m_reported) {
        // The screen's widgets are up and its manager has stored the best from the second frame on.
        if (m_sceneFrames < 3) {
            return;
        }
        LevelReport report;
        report.level = m_playing;
        report.frames = m_levelFrames;
        report.completed = completed;
        if (completed) {
            report.stars = view.ResultStars();
            // -1 can never equal the store's seconds, which are at least 0, so a time that could
            // not be read shows up in CheckStore as a difference.
            report.secondsLeft = view.ResultSecondsLeft().value_or(-1);
        } else {
            report.reason = LevelReport::Words(view.FailedReason());
        }
        m_reported = true;
        Report(report);
    }
    if (Done() || view.AdShowing()) {
        return;
    }
    // Report has already moved the queue on, so this is the level after the one just played.
    const int next = Wanted();
    // On the last level the remainder is 0 and the sum 1, matching the button's wrap to the first
    // level.
    if (completed) {
        // The next button leads to the level after this one, and after the last to the first.
        Tap(view, next == m_playing % flow::kLevelCount + 1 ? "NextButton" : "MainMenuButton");
    } else {
        Tap(view, next == m_playing ? "ReplayButton" : "MainMenuButton");
    }
}

void Autoplay::Between(const PlayerView& view) {
    if (view.AdShowing() || m_tapWait > 0.0f) {
        return;
    }
    const std::string& scene = view.Scene();
    if (scene == "Splash") {
        // Tried in this order, and the first tap taken ends the frame's work.
        for (const char* name : {"Yes", "Accept", "TapToContinue"}) {
            if (Tap(view, name)) {
                return;
            }
        }
        return;
    }
    const int level = Wanted();
    const std::string lockKey = flow::LevelKey(level, "Locked");
    if (scene == "MainMenu") {
        // The rate prompt may open over the menu at its start.
        if (Tap(view, "Later")) {
            return;
        }
        if (view.Showing("Play") && Settings::ReadInt(lockKey) != 0) {
            // The fixture: a player who has not won their way to this level yet is let into it.
            Settings::WriteInt(lockKey, 0);
            Settings::Save();
        }
        Tap(view, "Play");
        return;
    }
    if (scene == "LevelSelections") {
        if (Settings::ReadInt(lockKey) != 0) {
            // Opened for the run on the way in; the tiles were drawn before, so go round again.
            Settings::WriteInt(lockKey, 0);
            Settings::Save();
            Tap(view, "BackButton");
            return;
        }
        Tap(view, "LevelButton" + std::to_string(level));
    }
}

void Autoplay::Report(LevelReport report) {
    if (report.completed) {
        // Filled in before the line is printed and the report stored, so both carry it.
        report.notSaved = Unsaved();
    }
    m_out << report.Line() << std::endl;
    if (report.completed) {
        CheckStore(report);
    }
    m_reports.push_back(std::move(report));
    ++m_next;
}

std::string Autoplay::Unsaved() {
    // The result screen has saved already; a store that could not write then still holds the changes as
    // pending, so this save tries them again and says whether they are on disk now.
    const std::size_t before = Log::Dropped() + Log::Lines().size();
    if (Settings::Save()) {
        return {};
    }
    std::string why = "the settings store could not write it";
    const std::vector<Log::Line>& lines = Log::Lines();
    // Dropped plus held lines number every line ever logged, so `before` stays valid if the log
    // discards old ones. With 40 dropped and 100 held it is 140; if the save logs one line and
    // pushes one out, the search starts at 140 - 41 = 99, the new line.
    for (std::size_t i = before > Log::Dropped() ? before - Log::Dropped() : 0; i < lines.size(); ++i) {
        if (lines[i].level == Log::Level::Error) {
            // "settings: could not save 3 changes to ... (database or disk is full); they stay ...":
            // the cause in its brackets.
            const std::string& text = lines[i].text;
            const std::size_t open = text.rfind('(');
            const std::size_t close = text.rfind(')');
            // Empty or missing brackets give the whole text. A later error overwrites an earlier
            // one.
            why = open != std::string::npos && close != std::string::npos && close > open + 1
                      ? text.substr(open + 1, close - open - 1)
                      : text;
        }
    }
    return why;
}

void Autoplay::CheckStore(const LevelReport& report) {
    const int level = report.level;
    const float stored = Settings::ReadFloat(flow::LevelKey(level, "CompleteTime"));
    // Whole seconds, as the screen's figure is: 12.9 counts as 12, and a missing or non-finite
    // time as 0.
    const int storedSeconds =
        std::isfinite(stored) && stored > 0.0f ? static_cast<int>(std::floor(stored)) : 0;
    const int storedStars = scenes::StarsEarned(stored, Settings::ReadFloat(flow::LevelKey(level, "Time")));
    const float best = Settings::ReadFloat(flow::LevelKey(level, "MaxCompletedTime"));
    std::string problem;
    // Only the first difference found is reported.
    if (storedSeconds != report.secondsLeft) {
        problem = "the store holds " + std::to_string(storedSeconds) + " s left, the screen showed " +
                  std::to_string(report.secondsLeft) + " s";
    } else if (storedStars != report.stars) {
        problem = "the store's time earns " + std::to_string(storedStars) + " stars, the screen showed " +
                  std::to_string(report.stars);
    } else if (best + 1e-3f < stored) {
        problem = "the stored best is below this result";
    } else if (level < flow::kLevelCount && Settings::ReadInt(flow::LevelKey(level + 1, "Locked")) != 0) {
        problem = "the next level is still locked";
    }
    if (!problem.empty()) {
        m_out << "error: level " << level << ": " << problem << std::endl;
        // Never set back, so one disagreement fails the whole session.
        m_storeAgrees = false;
    }
}

std::string Autoplay::Summary() const {
    int completed = 0;
    for (const LevelReport& report : m_reports) {
        completed += report.completed ? 1 : 0;
    }
    const int rounds = m_options.rounds;
    return "autoplay: " + std::to_string(completed) + " of " + std::to_string(m_reports.size()) +
           " levels completed, " + std::to_string(rounds) + (rounds == 1 ? " round, " : " rounds, ") +
           LevelReport::Grouped(m_totalFrames) + " frames, seed " +
           std::to_string(m_host.runtime().random().seed());
}
