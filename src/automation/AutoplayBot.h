#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "automation/PlayerHands.h"
#include "automation/PlayerView.h"
#include "platform/Math.h"

// Plays the running level of the gameplay scene as a player would: it looks only through a PlayerView
// and acts only through PlayerHands. Each frame, before the frame runs, Act closes the story and message
// panels, presses the hand button and the car's buttons where the level's step wants them, and otherwise
// walks (a route on the navigation mesh, steered with the joystick and swipes) or drives (along the route
// line as the minimap shows it, braking near its end) toward the current step's goal as the screen
// shows it: the glow the step arrow points at on the screen, else the arrow itself, else the place the
// hand cursor points at; with none of them in the picture it turns toward the screen edge the arrow or
// the hand lies beyond, and with no arrow at all it goes to the nearest glowing point. It strikes townspeople
// only in the levels where that is the way on (3 and 9), keeps clear of the teacher and of watched zones, and
// leaves the car only once it stands still in the parking spot (or at the end of its drive).
class AutoplayBot {
public:
    AutoplayBot(PlayerHands& hands, int level, float frameStep);

    // One frame's look and touch; call once before every frame of the gameplay scene.
    void Act(const PlayerView& view);
    // Seconds of play in which the bot has seen nothing to go to or press.
    float idleSeconds() const { return m_idle; }
    // Gives the level up the way a player would: pause, then the pause panel's main-menu button. Call
    // every frame from then on instead of Act.
    void GiveUp(const PlayerView& view);

    // Whether the bot may strike townspeople in `level`.
    static bool StrikesIn(int level);

private:
    struct Goal {
        Vec3 position{0.0f};
        std::optional<PlayerView::Marker> marker;
        bool car = false;    // getting into the car
        bool person = false; // a townsperson to strike
        float look = 0.0f;   // nothing to go to in view: turn by this many degrees to look for it
    };

    bool PressPanels(const PlayerView& view);
    void Walk(const PlayerView& view, const PlayerView::Pose& me);
    void Drive(const PlayerView& view, const PlayerView::Pose& car);
    std::optional<Goal> WalkingGoal(const PlayerView& view, const PlayerView::Pose& me) const;
    std::optional<Goal> DrivingGoal(const PlayerView& view, const PlayerView::Pose& car) const;
    bool Strike(const PlayerView& view, const PlayerView::Pose& me);
    // What the step arrow shows this frame: where it stands and what it points at, kept while it is out
    // of view.
    void ReadArrow(const PlayerView& view);
    // The way to turn for the step arrow or the hand lying beyond the screen's edge, degrees (positive:
    // right); 0 when neither does.
    float LookToward(const PlayerView& view) const;
    // The place to walk to where the hand points.
    Vec3 AlongHand(const PlayerView& view, const PlayerView::Pose& me,
                   const PlayerView::HandSight& hand) const;
    // The direction to walk in: toward `corner`, pushed away from the teacher and the watched zones.
    Vec3 Steering(const PlayerView& view, const PlayerView::Pose& me, const Vec3& corner,
                  const Goal& goal) const;
    // Walking straight on for a step keeps out of the watched zones (but the goal's) and clear of the
    // teacher.
    bool KeepsClear(const PlayerView& view, const PlayerView::Pose& me, const Goal& goal) const;
    // Turns by `degrees` (positive: right): a swipe for a big turn, started here and finished over the
    // next frames.
    void StartSwipe(float degrees);
    bool ContinueSwipe();
    void Forget(const PlayerView::Marker& marker);
    bool Forgotten(const PlayerView::Marker& marker) const;

    PlayerHands& m_hands;
    int m_level;
    float m_step;
    float m_time = 0.0f;
    float m_idle = 0.0f;
    float m_pressWait = 0.0f;
    float m_strikeWait = 0.0f;
    float m_lookWait = 0.0f;

    // The swipe under way: 0 none, then the finger down, the drag, the finger up.
    int m_swipePhase = 0;
    float m_swipePixels = 0.0f;

    // The walking route and what it leads to.
    std::vector<Vec3> m_route;
    std::size_t m_corner = 0;
    Vec3 m_routeGoal{0.0f};
    float m_routeAge = 0.0f;
    // Getting unstuck: how near the corner was when the window began, and the way out.
    float m_progressFor = 0.0f;
    float m_progressFrom = 0.0f;
    std::size_t m_progressCorner = 0;
    float m_escapeTurn = 0.0f;
    float m_escapeFor = 0.0f;
    float m_escapeSign = 1.0f;
    // A goal stood in without anything happening is left for a while.
    std::string m_standingIn;
    float m_standingFor = 0.0f;
    std::vector<std::pair<std::string, float>> m_forgotten; // marker name, until
    // The step arrow last seen: where it stood, whether the bot has stood at it, and what it pointed at
    // on the screen: a glow (kept as seen) or the car.
    std::optional<Vec3> m_arrowAt;
    bool m_arrowReached = false;
    std::optional<PlayerView::Marker> m_arrowMarker;
    bool m_arrowCar = false;
    mutable std::optional<Vec3> m_handPlace;
    // The watched zones seen so far in this level.
    std::vector<PlayerView::Marker> m_watched;

    // Driving: stuck and backing out.
    float m_carStillFor = 0.0f;
    float m_reverseFor = 0.0f;
    float m_reverseSteer = 0.0f;
    float m_detourFor = 0.0f;
    float m_lookAgain = 0.0f;
    std::optional<Vec3> m_aimOverride;
    float m_detourSign = 1.0f;
    float m_parkedFor = 0.0f;
};
