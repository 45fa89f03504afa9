#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

class Button;
class Runtime;
class SceneObject;

// What a player of the game can see at this moment, read from the scene without changing anything: the
// on-screen buttons a tap would reach, the level's current step arrow and the glowing markers of its
// points, the route line, where the player's figure and the car are and which way they face, the people
// in sight, a full-screen ad and the result screens. The bot decides from this alone; every query is
// const and nothing here writes to the scene, the store or the input. Main thread only; the answers are
// good for the frame they are asked in.
class PlayerView {
public:
    struct Pose {
        Vec3 position{0.0f};
        float heading = 0.0f; // degrees, 0 north (+Z), 90 east (+X)
    };
    enum class MarkerKind {
        Point,   // an objective point of the level: a glow the player is meant to walk or drive into
        Parking, // the parking spot
        Watched, // a watched zone: standing in it loses the level
    };
    struct Marker {
        std::string name;
        MarkerKind kind = MarkerKind::Point;
        Vec3 center{0.0f};
        Vec3 extents{0.0f};  // half the volume's size along x, y and z
        bool forCar = false; // a road checkpoint, reached by car
        bool Holds(const Vec3& point, float margin = 0.0f) const;
    };
    enum class PersonKind { Townsperson, Teacher, Thrower, Pursuer };
    struct Person {
        std::string name;
        PersonKind kind = PersonKind::Townsperson;
        Vec3 position{0.0f};
        bool down = false; // knocked out, falling or gone
    };

    explicit PlayerView(const Runtime& runtime) : m_runtime(runtime) {}

    const std::string& Scene() const;

    // The first button of that name that is on screen and pressable, with nothing over its middle that
    // would take the tap; nullptr when none is.
    Button* ShowingButton(std::string_view name) const;
    bool Showing(std::string_view name) const { return ShowingButton(name) != nullptr; }
    // The names of every such button, in scene order.
    std::vector<std::string> ShowingButtons() const;
    // A full-screen ad is over the game: either ad network says one of its ads is up
    // (PrimaryAdNetwork/SecondaryAdNetwork::FullScreenAdShowing).
    bool AdShowing() const;

    // The level whose root is switched on ("Levels/Level<N>"), 0 outside a level.
    int Level() const;
    // Where the level's current step arrow (the last one showing) points: its target, or the arrow itself
    // when it has none.
    std::optional<Vec3> StepTarget() const;
    // The glowing markers of the running level's points and of the world, and the watched zones, that a
    // player sees now (the middle of the volume InSight), in scene order. Read: each enabled trigger
    // volume with a lit glow child (or a watched zone's camera), its kind from its component, its bounds.
    std::vector<Marker> Markers() const;
    // The route line on the ground, world points in order; empty while none is drawn.
    std::vector<Vec3> Route() const;
    // The glow at the car that marks where to get in is showing.
    bool CarGateShowing() const;

    // The figure the player walks with, while it is in the world.
    std::optional<Pose> Player() const;
    // The car, when the scene has one.
    std::optional<Pose> Car() const;
    // The car's speed along its heading, m/s (negative: backing).
    float CarSpeed() const;
    // Nothing solid stands between the car and `to`, the car's width across: what a driver sees through
    // the windscreen before steering for a point (a read-only sweep of the world).
    bool CarCanPass(const Vec3& to) const;
    // The car's pedals are on screen: the player sits in the car and drives.
    bool Driving() const;
    // The minimap is drawn.
    bool MiniMapShowing() const;
    // The people a player sees now: townspeople, the teacher, the thrower and the pursuer whose chest
    // (1.2 m above where they stand) is InSight. Read: each one's position and whether it is down.
    std::vector<Person> People() const;

    // Whether a player sees `point` now: it lies inside the picture of the camera that draws (in front of
    // it, within its field of view and its far plane) and nothing solid that is drawn stands on the
    // straight line from the camera to it (the last half metre, the thing itself, excepted). Read: the
    // drawing camera's pose and lens, the screen's shape, and a read-only cast through the physics world
    // of the colliders of drawn objects; the player's own figure and car are seen past.
    bool InSight(const Vec3& point) const;

    // The result screens: the stars earned, the time left as shown ("mm:ss", whole seconds) and the
    // failed screen's reason; 0, empty, empty elsewhere.
    int ResultStars() const;
    std::optional<int> ResultSecondsLeft() const;
    std::string FailedReason() const;

    // A walking route on the navigation mesh from `from` to `to`: its corners, start and end included;
    // empty when the mesh has none (a read-only query).
    static std::vector<Vec3> WalkingRoute(const Vec3& from, const Vec3& to);

private:
    const SceneObject* LevelRoot() const;
    const Runtime& m_runtime;
};
