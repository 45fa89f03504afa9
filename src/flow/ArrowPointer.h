#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/navigation/NavPath.h"

#include "platform/SceneObject.h"
#include "platform/ui/UiRect.h"

// The hand cursor over the objective arrows: each frame it finds the current step's arrow (the active
// child of the current level root's "Arrows") and puts `hand` (a widget on a canvas that covers the
// screen) where the drawing camera sees it, its finger tip on the arrow and pointing up; an arrow off the
// screen or behind the camera gets the hand at the screen's edge on its side, turned so the finger
// points at where the arrow is. No arrow, no camera, no level, the story panel up, a cut scene on or the
// player at the wheel with the route line showing (the line and the minimap lead there): the hand hides. The
// hand never lies over the heads-up display (HudElement): where the point it would take is covered, it rests
// at the nearest free place beside what covers it, turned so the finger still points at the arrow. Its state
// is plain data, so it works alike headless and in the window. Main thread only.
class HudElement;

class ArrowPointer : public Component {
public:
    Ref<SceneObject> hand;
    // Canvas units the hand keeps from the screen's edges when it points off the screen.
    float edgeInset = 70.0f;

    // Whether an arrow is being pointed at, whether it is on the screen, where the finger tip is (canvas
    // units from the bottom left), the point it points at (the arrow on the screen, or the place on the
    // inset edge on the arrow's side; the tip is there unless the display covers it) and the way to the
    // arrow from the screen's middle (unit length).
    bool pointing() const { return m_pointing; }
    bool onScreen() const { return m_onScreen; }
    Vec2 tip() const { return m_tip; }
    Vec2 aim() const { return m_aim; }
    // Whether the hand rests beside the display rather than on the point it points at.
    bool resting() const { return m_resting; }
    // Whether the hand points at a shown action button rather than at the picture.
    bool atAction() const { return m_atAction; }
    // The hand's picture as drawn, turned about its tip: the bounding rectangle in canvas units.
    UiRect footprint() const { return m_footprint; }
    // Canvas units of the hand's picture (square) and of the gap it keeps from the display.
    float handSize = 84.0f;
    float clearance = 8.0f;
    Vec2 toward() const { return m_toward; }
    // Degrees the hand is turned counter-clockwise from pointing up: 0 on the screen, towards the arrow
    // off it.
    float angle() const { return m_angle; }
    // The arrow pointed at, or null.
    const SceneObject* target() const { return m_target.get(); }
    // Where in the world the hand points this frame: the arrow, or the way on to its goal.
    Vec3 worldAim() const { return m_worldAim; }

    void OnLateFrame() override;

    // On foot within this many metres of the step's arrow (across the ground), the arrow has shown its
    // way: from then on, however far the player walks, the hand leads on to the arrow's goal, by the
    // first corner of the walking route there at least `leadOnFoot` metres on, so a goal behind a wall is
    // found by its door. Pointing back at a passed arrow would send the player to and fro.
    // A corner nearer than `leadOnFoot` is passed over only where the way turns there by less than
    // `sharpTurn` degrees, or where it lies within `atTheFeet` metres: pointing on past a turn would
    // point through the wall the way goes round.
    float arrowReached = 5.0f;
    float leadOnFoot = 3.0f;
    float sharpTurn = 40.0f;
    float atTheFeet = 1.0f;
    // The buttons that take the step's next action, by name (a point's Hand, Enter car, Leave car):
    // while one shows, the hand points down at it, the next thing to do there.
    std::vector<std::string> actionButtons{"HandBtn", "PlayerCarBtn", "PlayerBtn"};

private:
    void Hide();
    // Where the hand points in the world for `arrow`: the arrow itself, or, once the player stands at it,
    // the way on to its goal.
    Vec3 AimFor(const SceneObject& arrow);
    // The corner of the walking way `corners` (from the player at `from` to the goal at `to`) the hand
    // leads on by.
    Vec3 LeadOn(const std::vector<Vec3>& corners, const Vec3& from, const Vec3& to) const;
    // Puts the hand at the tip worked out for this frame, turned to point at `far`, clear of the
    // display, pointing for `arrow`'s step.
    void Place(SceneObject& shown, const Vec2& screen, float pixelsPerUnit, const Vec2& far,
               SceneObject& arrow);
    // The first action button of `arrow`'s step on the screen, or null.
    const HudElement* ShownAction(const SceneObject& arrow) const;
    // What the hand keeps off this frame, in canvas units: every shown widget but itself (and `besides`),
    // and the banner.
    std::vector<UiRect> Covered(float pixelsPerUnit, const HudElement* besides = nullptr) const;
    // Moves the tip off the display, if it lies over it, and turns the hand to point at the aim.
    void KeepClear(const Vec2& screen, float pixelsPerUnit, const Vec2& far);

    bool m_pointing = false;
    bool m_onScreen = false;
    Vec2 m_tip{0.0f};
    Vec2 m_aim{0.0f};
    bool m_resting = false;
    bool m_atAction = false;
    UiRect m_footprint;
    Vec2 m_toward{0.0f, 1.0f};
    float m_angle = 0.0f;
    Ref<SceneObject> m_target;
    Vec3 m_worldAim{0.0f};
    // The arrow the player has stood at: the hand leads on from it until another arrow shows.
    Ref<const SceneObject> m_reached;
    // The walking way last asked for, from and to where: kept between frames, so the way is asked again
    // only once either end has moved, and asking allocates nothing once it has grown.
    NavPath m_route;
    Vec3 m_routeFrom{0.0f};
    Vec3 m_routeTo{0.0f};
    bool m_routeFresh = false;
};
