#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/PhysicsIds.h"

class Button;
class Runtime;
class SceneObject;

// What a player of the game can see at this moment, read from the scene without changing anything: the
// on-screen buttons a tap would reach, the glowing markers of the level's points and the people in
// sight, the step arrow and the hand cursor as they are drawn on the screen, the route line as the
// minimap shows it, where the player's figure and the car are and which way they face, a full-screen ad
// and the result screens. Of where a step leads nothing is read but what is drawn. The bot decides from
// this alone; every query is const and nothing here writes to the scene, the store or the input. Main
// thread only; the answers are good for the frame they are asked in.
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

    // The current step's arrow (the last one showing under the level root's "Arrows") as the picture
    // shows it. Screen points are pixels from the bottom left corner, directions unit vectors in that
    // frame (y up).
    struct ArrowSight {
        // It is drawn in the picture with nothing solid and drawn in front of it (InSight).
        bool inSight = false;
        // In sight: where its middle is drawn. Off the picture: where the line from the screen's middle
        // toward it leaves the screen, the side a player turns to.
        Vec2 screen{0.0f};
        // From the screen's middle toward it; behind the camera, the side it lies on.
        Vec2 toward{0.0f, 1.0f};
        // In sight: the way its head points in the picture; zero otherwise.
        Vec2 pointing{0.0f};
        // In sight: where it stands, as a thing in plain view is judged; unset otherwise.
        std::optional<Vec3> standsAt;
    };
    // Read: the arrow's pose, projected through the drawing camera's pose and lens onto the screen's
    // shape, and InSight for it. Nothing of where the arrow leads is read but the way its head points on
    // the screen. Unset when there is no arrow, no drawing camera, or the arrow lies within the picture
    // but hidden behind something drawn (nothing on the screen shows it then; the hand cursor may).
    std::optional<ArrowSight> StepTarget() const;

    // The hand cursor as drawn over the picture.
    struct HandSight {
        Vec2 tip{0.0f};            // the finger tip, pixels from the bottom left
        Vec2 pointing{0.0f, 1.0f}; // the way the finger points on the screen
        // It points at a spot of the picture (the arrow, or the way on near it), rather than off the
        // screen's edge or down at a button.
        bool atPicture = false;
        // It points down at a button on the screen (the step's next action).
        bool atButton = false;
        // The spot it points at, pixels, while atPicture.
        Vec2 spot{0.0f};
        // While atPicture: what the picture shows at that spot, the first solid, drawn surface on the
        // camera's line through it (SeenAt); unset when only sky lies there.
        std::optional<Vec3> pointsAt;
        // The way across the ground the camera's line through that spot runs (through the tip when it
        // points off the screen), unit length (LineAcross): what a player walks toward when the hand
        // points ahead of them.
        Vec3 way{0.0f};
    };
    // Read: the hand cursor's picture, its tip, turn and the spot it points at as it placed them this
    // frame (ArrowPointer), and its canvas's scale. Unset while the hand is hidden.
    std::optional<HandSight> Hand() const;

    // Where `point` is drawn, pixels from the bottom left, when it is InSight; unset otherwise. For a
    // thing the player has seen (a marker's middle), to relate it to the arrow on the screen.
    std::optional<Vec2> OnScreen(const Vec3& point) const;
    // What the picture shows at `pixel`: the first solid, drawn surface on the drawing camera's line
    // through it, within its far plane (the player's own figure and car seen past). Read: the camera's
    // pose and lens and a read-only cast through the physics world.
    std::optional<Vec3> SeenAt(const Vec2& pixel) const;
    // The way across the ground that the drawing camera's line through `pixel` runs: unit length, level;
    // zero without a camera or for a line straight down. Read: the camera's pose and lens.
    Vec3 LineAcross(const Vec2& pixel) const;
    // Where the drawing camera's line through `pixel` comes to the height `y`, in front of the camera
    // and within its far plane: the place of a thing drawn there that is known to float at that height
    // (the hand cursor's spot floats at the step arrows' height). Read: the camera's pose and lens.
    std::optional<Vec3> AtHeight(const Vec2& pixel, float y) const;

    // The glowing markers of the running level's points and of the world, and the watched zones, that a
    // player sees now (the middle of the volume InSight), in scene order. Read: each enabled trigger
    // volume with a lit glow child (or a watched zone's camera), its kind from its component, its bounds.
    std::vector<Marker> Markers() const;
    // The route line, world points in order, as it is drawn on the road and on the minimap; empty while
    // none is drawn. Read: the route line's drawn points.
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

    // A walking route on the navigation mesh from `from` to `to` (or to the walkable spot nearest it,
    // within kRouteEndReach metres): its corners, start and end included; empty when the mesh has none
    // (a read-only query).
    static std::vector<Vec3> WalkingRoute(const Vec3& from, const Vec3& to);
    static constexpr float kRouteEndReach = 3.0f;

private:
    const SceneObject* LevelRoot() const;
    // The drawing camera's view and projection for the screen's shape; false without a camera.
    bool Projection(Mat4& viewProjection, Vec2& screen) const;
    // The colliders of the player's own figure and car, which the eye sees past.
    std::vector<ColliderId> OwnColliders() const;
    const Runtime& m_runtime;
};
