#include "automation/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/Button.h"

namespace {

// Turns bigger than this are swiped; smaller ones are steered with the joystick while walking on.
constexpr float kSwipeAbove = 30.0f;
// Degrees of heading error that put the joystick hard over.
constexpr float kJoystickFullTurn = 20.0f;
// A swipe's drag turns the walking controller by this many degrees per pixel and second of frame step
// (the swipe pad's pixels over its divisor, at the controller's turn rate).
constexpr float kSwipeDegreesPerPixelSecond = 3.0f;
// A route corner closer than this is passed.
constexpr float kCornerReached = 0.7f;
// Strikes: how near a townsperson must be to be hit, and how far the bot goes to meet one.
constexpr float kStrikeReach = 1.7f;
constexpr float kSeekPeopleWithin = 12.0f;
// Keeping clear: the teacher's and a watched zone's margin.
constexpr float kTeacherClearance = 2.5f;
constexpr float kWatchedClearance = 1.5f;
// Walking on without a route (getting unstuck) looks this far ahead for what to keep clear of.
constexpr float kLookAhead = 1.5f;
// Walking: less progress toward the next corner than this over the window is being stuck.
constexpr float kProgressWindow = 2.0f;
constexpr float kProgressNeeded = 0.5f;
// How far ahead a driver looks for the route line when the way along it is blocked.
constexpr float kSightRange = 150.0f;
// A goal further than this is driven to when the car is there to take.
constexpr float kWalkAtMost = 60.0f;
// Standing in a goal this long with nothing happening: look elsewhere for a while.
constexpr float kStandingGivesUp = 12.0f;
constexpr float kForgetFor = 30.0f;
// Following the hand where it points: how far along its line the place walked to lies (by the walking
// way there, as the minimap shows the floor plan).
constexpr float kHandStride = 5.0f;
// Seconds a look round waits for the camera to swing after the figure.
constexpr float kLookSettles = 0.8f;

float Wrap(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) {
        degrees -= 360.0f;
    } else if (degrees <= -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

float Bearing(const Vec3& from, const Vec3& to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// The point `ahead` metres further along `line` than the point of it nearest to `at`, and how far it is
// from that nearest point to the line's end.
Vec3 AlongLine(const std::vector<Vec3>& line, const Vec3& at, float ahead, float& remaining) {
    std::size_t bestSegment = 0;
    float bestT = 0.0f;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a(line[i].x, line[i].z);
        const Vec2 b(line[i + 1].x, line[i + 1].z);
        const Vec2 ab = b - a;
        const float length2 = glm::dot(ab, ab);
        const float t =
            length2 > 0.0f ? std::clamp(glm::dot(Vec2(at.x, at.z) - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(a + ab * t - Vec2(at.x, at.z));
        if (d < best) {
            best = d;
            bestSegment = i;
            bestT = t;
        }
    }
    remaining = 0.0f;
    Vec3 point = line.back();
    bool found = false;
    float left = ahead;
    Vec3 from = glm::mix(line[bestSegment], line[bestSegment + 1], bestT);
    for (std::size_t i = bestSegment + 1; i < line.size(); ++i) {
        const float piece = Flat(from, line[i]);
        if (!found && piece >= left) {
            point = glm::mix(from, line[i], piece > 0.0f ? left / piece : 0.0f);
            found = true;
        } else if (!found) {
            left -= piece;
        }
        remaining += piece;
        from = line[i];
    }
    return point;
}

} // namespace

AutoplayBot::AutoplayBot(PlayerHands& hands, int level, float frameStep)
    : m_hands(hands), m_level(level), m_step(frameStep > 0.0f ? frameStep : 1.0f / 60.0f) {}

bool AutoplayBot::StrikesIn(int level) {
    return level == 3 || level == 9;
}

void AutoplayBot::Act(const PlayerView& view) {
    m_time += m_step;
    // A watched zone once seen is remembered: its camera stays where it was when it is out of view.
    for (const PlayerView::Marker& marker : view.Markers()) {
        if (marker.kind == PlayerView::MarkerKind::Watched &&
            std::none_of(m_watched.begin(), m_watched.end(),
                         [&marker](const PlayerView::Marker& m) { return m.name == marker.name; })) {
            m_watched.push_back(marker);
        }
    }
    ReadArrow(view);
    m_pressWait -= m_step;
    m_strikeWait -= m_step;
    m_lookWait -= m_step;
    if (view.AdShowing()) {
        // The ad's countdown runs out and it closes; nothing under it can be touched meanwhile.
        m_hands.LetGo();
        return;
    }
    if (ContinueSwipe()) {
        return;
    }
    if (PressPanels(view)) {
        m_idle = 0.0f;
        return;
    }
    if (view.Driving()) {
        if (const auto car = view.Car()) {
            Drive(view, *car);
        }
        return;
    }
    if (const auto me = view.Player()) {
        Walk(view, *me);
        return;
    }
    // A fade or a cut scene: nothing to touch until it hands back.
    m_hands.LetGo();
    m_idle += m_step;
}

bool AutoplayBot::PressPanels(const PlayerView& view) {
    if (m_pressWait > 0.0f) {
        return false;
    }
    // The story and the checkpoint messages close with their finish button; a pause is resumed.
    for (const char* name : {"FinishButton", "ResumeButton"}) {
        if (Button* button = view.ShowingButton(name)) {
            m_hands.LetGo();
            m_hands.Tap(button);
            m_pressWait = 0.3f;
            return true;
        }
    }
    return false;
}

void AutoplayBot::GiveUp(const PlayerView& view) {
    m_hands.LetGo();
    if (view.AdShowing()) {
        return;
    }
    m_pressWait -= m_step;
    if (m_pressWait > 0.0f) {
        return;
    }
    if (Button* menu = view.ShowingButton("MainMenuButton")) {
        m_hands.Tap(menu);
        m_pressWait = 1.0f;
        return;
    }
    for (const char* name : {"FinishButton", "PauseButton"}) {
        if (Button* button = view.ShowingButton(name)) {
            m_hands.Tap(button);
            m_pressWait = 0.3f;
            return;
        }
    }
}

void AutoplayBot::StartSwipe(float degrees) {
    m_hands.ReleaseJoystick();
    // A drag that leaves the pad turns nothing: a big turn takes several swipes.
    const float reach = m_hands.SwipeReach();
    m_swipePixels = std::clamp(degrees / (kSwipeDegreesPerPixelSecond * m_step), -reach, reach);
    m_swipePhase = 1;
    ContinueSwipe();
}

bool AutoplayBot::ContinueSwipe() {
    switch (m_swipePhase) {
    case 1:
        m_swipePhase = m_hands.SwipeDown() ? 2 : 0;
        return true;
    case 2:
        m_hands.SwipeDrag(m_swipePixels);
        m_swipePhase = 3;
        return true;
    case 3:
        m_hands.SwipeUp();
        m_swipePhase = 0;
        return true;
    default:
        return false;
    }
}

void AutoplayBot::Forget(const PlayerView::Marker& marker) {
    m_forgotten.emplace_back(marker.name, m_time + kForgetFor);
    m_standingIn.clear();
    m_standingFor = 0.0f;
}

bool AutoplayBot::Forgotten(const PlayerView::Marker& marker) const {
    return std::any_of(m_forgotten.begin(), m_forgotten.end(),
                       [&](const auto& f) { return f.first == marker.name && f.second > m_time; });
}

std::optional<AutoplayBot::Goal> AutoplayBot::WalkingGoal(const PlayerView& view,
                                                          const PlayerView::Pose& me) const {
    if (StrikesIn(m_level)) {
        const std::vector<PlayerView::Person> people = view.People();
        const PlayerView::Person* nearest = nullptr;
        for (const PlayerView::Person& person : people) {
            if (person.kind == PlayerView::PersonKind::Townsperson && !person.down &&
                Flat(person.position, me.position) < kSeekPeopleWithin &&
                (!nearest || Flat(person.position, me.position) < Flat(nearest->position, me.position))) {
                nearest = &person;
            }
        }
        if (nearest) {
            Goal goal;
            goal.position = nearest->position;
            goal.person = true;
            return goal;
        }
    }
    const std::vector<PlayerView::Marker> markers = view.Markers();
    std::vector<PlayerView::Marker> points;
    for (const PlayerView::Marker& marker : markers) {
        // Road checkpoints are reached by car; the parking spot is the car's too.
        if (marker.kind == PlayerView::MarkerKind::Point && !marker.forCar && !Forgotten(marker)) {
            points.push_back(marker);
        }
    }
    const auto car = view.Car();
    const bool carWanted = car && view.CarGateShowing();
    const auto carGoal = [&car] {
        Goal goal;
        goal.position = car->position;
        goal.car = true;
        return goal;
    };
    // The glow the arrow pointed at, as it is now when in sight, else where it was seen.
    std::optional<PlayerView::Marker> pointed = m_arrowMarker;
    if (pointed) {
        for (const PlayerView::Marker& marker : markers) {
            if (marker.name == pointed->name) {
                pointed = marker;
            }
        }
        if (Forgotten(*pointed)) {
            pointed.reset();
        }
    }
    // The car, when the arrow points at it or somewhere only the car goes: a road checkpoint, the parking
    // spot, or far away.
    if (carWanted &&
        (m_arrowCar || (pointed && (pointed->forCar || pointed->kind == PlayerView::MarkerKind::Parking)))) {
        return carGoal();
    }
    if (pointed && pointed->kind == PlayerView::MarkerKind::Point) {
        if (carWanted && Flat(pointed->center, me.position) > kWalkAtMost) {
            return carGoal();
        }
        Goal goal;
        goal.position = pointed->center;
        goal.marker = pointed;
        return goal;
    }
    if (m_arrowAt && !m_arrowReached) {
        const Vec3 at = *m_arrowAt;
        // An arrow standing at the car, or far off with the car to take.
        if (carWanted && (Flat(at, car->position) < 6.0f || Flat(at, me.position) > kWalkAtMost)) {
            return carGoal();
        }
        Goal goal;
        // Walked to on the ground under it; a glow right under it is the goal itself.
        goal.position = Vec3(at.x, me.position.y, at.z);
        for (const PlayerView::Marker& marker : points) {
            if (marker.Holds(goal.position, 1.0f)) {
                goal.position = marker.center;
                goal.marker = marker;
            }
        }
        return goal;
    }
    // At the arrow with nothing seen to go to: the car when its gate glows, else the hand leads on from
    // there, to a place in the picture.
    if (m_arrowAt && carWanted) {
        return carGoal();
    }
    if (m_arrowAt) {
        if (const auto hand = view.Hand(); hand && hand->atPicture) {
            // A glow near where it points, on the screen, is the place; or one right under the spot, which
            // floats at the arrows' height: close by, that lies far above the glow's middle on the screen.
            const auto under = view.AtHeight(hand->spot, m_arrowAt->y);
            for (const PlayerView::Marker& marker : points) {
                const auto drawn = view.OnScreen(marker.center);
                if ((drawn && glm::length(*drawn - hand->spot) < 80.0f) ||
                    (under && marker.Holds(Vec3(under->x, marker.center.y, under->z), 1.0f))) {
                    Goal goal;
                    goal.position = marker.center;
                    goal.marker = marker;
                    return goal;
                }
            }
            // Else on along the line it points down, a few steps at a time.
            if (glm::length(hand->way) > 0.5f) {
                Goal goal;
                goal.position = AlongHand(view, me, *hand);
                return goal;
            }
        }
        if (const float look = LookToward(view); look != 0.0f) {
            Goal goal;
            goal.position = me.position;
            goal.look = look;
            return goal;
        }
        // Past the top of the screen: ahead, on along the line through it.
        if (const auto hand = view.Hand(); hand && !hand->atButton && glm::length(hand->way) > 0.5f) {
            Goal goal;
            goal.position = AlongHand(view, me, *hand);
            return goal;
        }
    } else if (const float look = LookToward(view); look != 0.0f && points.empty()) {
        // An arrow somewhere off the screen, not yet seen: turn to it.
        Goal goal;
        goal.position = me.position;
        goal.look = look;
        return goal;
    }
    // No arrow to follow: the nearest glowing point near by, else the car when its gate glows, else the
    // nearest point anywhere.
    const PlayerView::Marker* nearest = nullptr;
    for (const PlayerView::Marker& marker : points) {
        if (!nearest || Flat(marker.center, me.position) < Flat(nearest->center, me.position)) {
            nearest = &marker;
        }
    }
    if (nearest && (Flat(nearest->center, me.position) < 40.0f || !carWanted)) {
        Goal goal;
        goal.position = nearest->center;
        goal.marker = *nearest;
        return goal;
    }
    if (carWanted) {
        return carGoal();
    }
    return std::nullopt;
}

void AutoplayBot::ReadArrow(const PlayerView& view) {
    if (const auto me = view.Player(); me && m_arrowAt && Flat(*m_arrowAt, me->position) < 1.5f) {
        m_arrowReached = true;
    }
    if (m_arrowMarker) {
        // Stood in and not glowing any more: its step is done.
        const auto me = view.Player();
        const auto car = view.Car();
        const bool there = (me && m_arrowMarker->Holds(me->position)) ||
                           (view.Driving() && car && m_arrowMarker->Holds(car->position));
        const std::vector<PlayerView::Marker> markers = view.Markers();
        if (there && std::none_of(markers.begin(), markers.end(), [this](const PlayerView::Marker& m) {
                return m.name == m_arrowMarker->name;
            })) {
            m_arrowMarker.reset();
        }
    }
    const auto arrow = view.StepTarget();
    if (!arrow || !arrow->inSight || !arrow->standsAt) {
        return;
    }
    if (!m_arrowAt || glm::distance(*m_arrowAt, *arrow->standsAt) > 0.5f) {
        // A new step's arrow.
        m_arrowAt = arrow->standsAt;
        m_arrowReached = false;
        m_arrowMarker.reset();
        m_arrowCar = false;
    }
    if (glm::length(arrow->pointing) < 0.5f) {
        return;
    }
    // What it points at on the screen: of the glows and the car in sight, the one whose direction from
    // the arrow in the picture is nearest the arrow's; a glow round the arrow itself is its goal.
    constexpr float kWithinDegrees = 12.0f;
    float best = std::cos(glm::radians(kWithinDegrees));
    std::optional<PlayerView::Marker> found;
    bool car = false;
    const auto consider = [&](const Vec3& at) {
        const auto drawn = view.OnScreen(at);
        if (!drawn || glm::length(*drawn - arrow->screen) < 10.0f) {
            return false;
        }
        const float along = glm::dot(glm::normalize(*drawn - arrow->screen), arrow->pointing);
        if (along > best) {
            best = along;
            return true;
        }
        return false;
    };
    for (const PlayerView::Marker& marker : view.Markers()) {
        if (marker.kind == PlayerView::MarkerKind::Watched) {
            continue;
        }
        if (marker.Holds(*arrow->standsAt, 1.0f)) {
            found = marker;
            car = false;
            best = 2.0f;
        } else if (consider(marker.center)) {
            found = marker;
            car = false;
        }
    }
    if (view.CarGateShowing()) {
        if (const auto pose = view.Car(); pose && consider(pose->position + Vec3(0.0f, 0.8f, 0.0f))) {
            found.reset();
            car = true;
        }
    }
    if (found || car) {
        m_arrowMarker = found;
        m_arrowCar = car;
    }
}

Vec3 AutoplayBot::AlongHand(const PlayerView& view, const PlayerView::Pose& me,
                            const PlayerView::HandSight& hand) const {
    // The hand's spot floats as high as the step arrows do: where the line through it comes down to
    // that height is the place (the arrow, or the way on past it). Without that, a few steps along it.
    const float height = m_arrowAt ? m_arrowAt->y : me.position.y + 1.5f;
    Vec3 place = me.position + hand.way * kHandStride;
    if (hand.atPicture) {
        if (const auto at = view.AtHeight(hand.spot, height); at && Flat(*at, me.position) < kWalkAtMost) {
            place = Vec3(at->x, me.position.y, at->z);
        }
    }
    // The place taken stays while the hand still points about there, so the walk is judged by its
    // progress.
    if (m_handPlace && Flat(*m_handPlace, me.position) > 1.5f && Flat(*m_handPlace, place) < 2.0f) {
        return *m_handPlace;
    }
    m_handPlace = place;
    return place;
}

float AutoplayBot::LookToward(const PlayerView& view) const {
    // The hand is the surer sign: it points on past an arrow stood at. The arrow's own way counts only
    // while no hand shows.
    Vec2 toward{0.0f};
    const auto hand = view.Hand();
    if (hand) {
        if (hand->atPicture || hand->atButton) {
            return 0.0f;
        }
        toward = hand->pointing;
    } else if (const auto arrow = view.StepTarget(); arrow && !arrow->inSight) {
        toward = arrow->toward;
    } else {
        return 0.0f;
    }
    // Left or right of the picture turns that way; below it, half round. Above it lies ahead.
    const float degrees = glm::degrees(std::atan2(toward.x, toward.y));
    if (std::abs(degrees) < 20.0f) {
        return 0.0f;
    }
    return std::clamp(degrees, -60.0f, 60.0f);
}

bool AutoplayBot::Strike(const PlayerView& view, const PlayerView::Pose& me) {
    const std::vector<PlayerView::Person> people = view.People();
    const PlayerView::Person* nearest = nullptr;
    for (const PlayerView::Person& person : people) {
        if (person.kind == PlayerView::PersonKind::Townsperson && !person.down &&
            (!nearest || Flat(person.position, me.position) < Flat(nearest->position, me.position))) {
            nearest = &person;
        }
    }
    if (!nearest || Flat(nearest->position, me.position) > kStrikeReach) {
        return false;
    }
    m_idle = 0.0f;
    const float error = Wrap(Bearing(me.position, nearest->position) - me.heading);
    if (std::abs(error) > kSwipeAbove) {
        StartSwipe(error);
        return true;
    }
    m_hands.ReleaseJoystick();
    if (m_strikeWait <= 0.0f) {
        if (Button* punch = view.ShowingButton("PunchButton")) {
            m_hands.Tap(punch);
            m_strikeWait = 0.7f;
        }
    }
    return true;
}

Vec3 AutoplayBot::Steering(const PlayerView& view, const PlayerView::Pose& me, const Vec3& corner,
                           const Goal& goal) const {
    Vec3 toward = corner - me.position;
    toward.y = 0.0f;
    const float length = glm::length(toward);
    Vec3 direction = length > 0.0f ? toward / length : Vec3(0.0f, 0.0f, 1.0f);
    const auto pushAway = [&](const Vec3& from, float clearance) {
        Vec3 away = me.position - from;
        away.y = 0.0f;
        const float d = glm::length(away);
        if (d < clearance && d > 0.01f) {
            direction += away / d * (2.0f * (clearance - d) / clearance);
        }
    };
    for (const PlayerView::Person& person : view.People()) {
        if (person.kind == PlayerView::PersonKind::Teacher) {
            pushAway(person.position, kTeacherClearance);
        }
    }
    for (const PlayerView::Marker& marker : m_watched) {
        if (marker.kind == PlayerView::MarkerKind::Watched &&
            !(goal.marker && goal.marker->name == marker.name)) {
            const float radius = std::max(marker.extents.x, marker.extents.z);
            pushAway(marker.center, radius + kWatchedClearance);
        }
    }
    return direction;
}

bool AutoplayBot::KeepsClear(const PlayerView& view, const PlayerView::Pose& me, const Goal& goal) const {
    const float heading = glm::radians(me.heading);
    const Vec3 ahead = me.position + Vec3(std::sin(heading), 0.0f, std::cos(heading)) * kLookAhead;
    for (const PlayerView::Person& person : view.People()) {
        if (person.kind == PlayerView::PersonKind::Teacher &&
            Flat(person.position, ahead) < kTeacherClearance) {
            return false;
        }
    }
    for (const PlayerView::Marker& marker : view.Markers()) {
        if (marker.kind == PlayerView::MarkerKind::Watched &&
            !(goal.marker && goal.marker->name == marker.name) && marker.Holds(ahead, kWatchedClearance)) {
            return false;
        }
    }
    return true;
}

void AutoplayBot::Walk(const PlayerView& view, const PlayerView::Pose& me) {
    // The hand button counts only inside a point that still glows: a point whose step is done may
    // show its button again (a cut scene hands it back), and pressing it would play the step again.
    const std::vector<PlayerView::Marker> glowing = view.Markers();
    const bool inPoint = std::any_of(glowing.begin(), glowing.end(), [&me](const PlayerView::Marker& m) {
        return m.kind != PlayerView::MarkerKind::Watched && m.Holds(me.position, 0.5f);
    });
    if (m_pressWait <= 0.0f && inPoint) {
        if (Button* hand = view.ShowingButton("HandBtn")) {
            m_hands.ReleaseJoystick();
            m_hands.Tap(hand);
            m_pressWait = 0.5f;
            m_idle = 0.0f;
            m_standingFor = 0.0f;
            return;
        }
    }
    if (StrikesIn(m_level) && Strike(view, me)) {
        return;
    }
    const auto goal = WalkingGoal(view, me);
    if (!goal) {
        m_hands.ReleaseJoystick();
        m_idle += m_step;
        return;
    }
    m_idle = 0.0f;
    if (goal->look != 0.0f) {
        // The camera swings round after the figure: look again once it has.
        m_hands.ReleaseJoystick();
        if (m_lookWait <= 0.0f) {
            StartSwipe(goal->look);
            m_lookWait = kLookSettles;
        }
        return;
    }
    if (goal->car && m_pressWait <= 0.0f) {
        if (Button* enter = view.ShowingButton("PlayerCarBtn")) {
            m_hands.ReleaseJoystick();
            m_hands.Tap(enter);
            m_pressWait = 1.0f;
            return;
        }
    }
    // Inside the goal's volume: wait there, a counter runs or a button is about to show.
    if (goal->marker && goal->marker->Holds(me.position, -0.4f)) {
        m_hands.ReleaseJoystick();
        if (m_standingIn != goal->marker->name) {
            m_standingIn = goal->marker->name;
            m_standingFor = 0.0f;
        }
        m_standingFor += m_step;
        if (m_standingFor > kStandingGivesUp) {
            Forget(*goal->marker);
        }
        return;
    }

    m_routeAge += m_step;
    const bool newGoal = Flat(goal->position, m_routeGoal) > 1.0f;
    if (m_route.size() < 2 || newGoal || m_routeAge > 1.0f) {
        m_route = PlayerView::WalkingRoute(me.position, goal->position);
        if (m_route.size() < 2) {
            m_route = {me.position, goal->position};
        } else if (Flat(m_route.back(), goal->position) > kCornerReached) {
            // The mesh keeps a body's width from walls, so a point against one (a door on the pavement)
            // lies off it: the route ends short, and the last steps are walked straight on.
            m_route.push_back(goal->position);
        }
        if (newGoal) {
            // Progress toward the old route's corners says nothing about the new one.
            m_progressFor = 0.0f;
        }
        m_corner = 1;
        m_routeGoal = goal->position;
        m_routeAge = 0.0f;
    }
    while (m_corner + 1 < m_route.size() && Flat(me.position, m_route[m_corner]) < kCornerReached) {
        ++m_corner;
    }
    // The mesh may end short of the glow (a point by a counter or a wall): from the route's last corner
    // the player walks straight at the glow itself.
    Vec3 aim = m_route[m_corner];
    if (m_corner + 1 == m_route.size() && Flat(me.position, aim) < kCornerReached) {
        aim = goal->position;
    }

    // Walking into something: turn well away and go on a little, then take a fresh route.
    if (m_escapeTurn != 0.0f) {
        const float turn = m_escapeTurn;
        const float reach = m_hands.SwipeReach() * kSwipeDegreesPerPixelSecond * m_step;
        const float now = std::clamp(turn, -reach, reach);
        m_escapeTurn = std::abs(turn - now) < 0.5f ? 0.0f : turn - now;
        StartSwipe(now);
        if (reach <= 0.0f) {
            m_escapeTurn = 0.0f;
        }
        return;
    }
    if (m_escapeFor > 0.0f) {
        m_escapeFor -= m_step;
        m_progressFor = 0.0f;
        if (!KeepsClear(view, me, *goal)) {
            // Walking on blind would lead into a watched zone or up to the teacher: take a route now.
            m_escapeFor = 0.0f;
        } else {
            m_hands.HoldJoystick(Vec2(0.0f, 1.0f));
            return;
        }
    }
    const float toCorner = Flat(me.position, aim);
    if (m_progressFor <= 0.0f || m_corner != m_progressCorner) {
        m_progressCorner = m_corner;
        m_progressFrom = toCorner;
    }
    m_progressFor += m_step;
    if (m_progressFor > kProgressWindow) {
        const bool stuck = m_progressFrom - toCorner < kProgressNeeded;
        m_progressFor = 0.0f;
        if (stuck) {
            m_escapeSign = -m_escapeSign;
            m_escapeTurn = 100.0f * m_escapeSign;
            m_escapeFor = 1.0f;
            m_route.clear();
            return;
        }
    }

    const Vec3 direction = Steering(view, me, aim, *goal);
    const float error = Wrap(glm::degrees(std::atan2(direction.x, direction.z)) - me.heading);
    if (std::abs(error) > kSwipeAbove) {
        StartSwipe(error);
        return;
    }
    const float left = Flat(me.position, goal->position);
    const float forward = left < 1.2f ? 0.6f : 1.0f;
    m_hands.HoldJoystick(Vec2(std::clamp(-error / kJoystickFullTurn, -1.0f, 1.0f), forward));
}

std::optional<AutoplayBot::Goal> AutoplayBot::DrivingGoal(const PlayerView& view,
                                                          const PlayerView::Pose& car) const {
    const std::vector<PlayerView::Marker> markers = view.Markers();
    const auto markerNear = [&markers](const Vec3& at, float within) -> std::optional<PlayerView::Marker> {
        std::optional<PlayerView::Marker> found;
        float best = within;
        for (const PlayerView::Marker& marker : markers) {
            if (marker.kind == PlayerView::MarkerKind::Watched) {
                continue;
            }
            const float d = marker.Holds(at) ? 0.0f : Flat(marker.center, at);
            if (d <= best) {
                best = d;
                found = marker;
            }
        }
        return found;
    };
    const std::vector<Vec3> route = view.Route();
    // The parking spot, when the arrow stood by it or pointed at it, or no route leads elsewhere.
    for (const PlayerView::Marker& marker : markers) {
        if (marker.kind == PlayerView::MarkerKind::Parking &&
            ((m_arrowAt && Flat(*m_arrowAt, marker.center) < 8.0f) ||
             (m_arrowMarker && m_arrowMarker->name == marker.name) || (!m_arrowAt && route.empty()))) {
            return Goal{marker.center, marker, false, false};
        }
    }
    if (route.size() >= 2) {
        Goal goal{route.back(), markerNear(route.back(), 4.0f), false, false};
        if (goal.marker) {
            goal.position = goal.marker->center;
        }
        return goal;
    }
    if (m_arrowMarker) {
        return Goal{m_arrowMarker->center, m_arrowMarker, false, false};
    }
    if (m_arrowAt && Flat(*m_arrowAt, car.position) > 4.0f) {
        Goal goal{*m_arrowAt, markerNear(*m_arrowAt, 4.0f), false, false};
        if (goal.marker) {
            goal.position = goal.marker->center;
        }
        return goal;
    }
    const PlayerView::Marker* nearest = nullptr;
    for (const PlayerView::Marker& marker : markers) {
        if (marker.kind != PlayerView::MarkerKind::Watched &&
            (!nearest || Flat(marker.center, car.position) < Flat(nearest->center, car.position))) {
            nearest = &marker;
        }
    }
    if (nearest) {
        return Goal{nearest->center, *nearest, false, false};
    }
    return std::nullopt;
}

void AutoplayBot::Drive(const PlayerView& view, const PlayerView::Pose& car) {
    const float speed = view.CarSpeed();
    const auto goal = DrivingGoal(view, car);
    // A brake held at a standstill backs the car up, as a person's does: it is let go once the car
    // stands.
    const bool rolling = std::abs(speed) > 0.3f;
    if (!goal) {
        m_hands.Drive(0.0f, 0.0f);
        m_hands.Brake(rolling);
        m_idle += m_step;
        return;
    }
    m_idle = 0.0f;
    std::vector<Vec3> line = view.Route();
    if (line.size() < 2 || Flat(line.back(), goal->position) > 6.0f) {
        line = {car.position, goal->position};
    }
    float remaining = 0.0f;
    const float lookahead = std::clamp(4.0f + std::abs(speed) * 0.8f, 5.0f, 14.0f);
    Vec3 aim = AlongLine(line, car.position, lookahead, remaining);
    // The route line is laid for people on foot and may cut through where no car fits (a house's
    // doorways): a driver looks whether the car fits along it before going, and where it does not
    // steers for the furthest point of it in plain view, or on ahead until one comes in view. Looking
    // only after running into something let a car that squeezed through a doorway end in the hall.
    m_lookAgain -= m_step;
    if (m_lookAgain <= 0.0f) {
        m_lookAgain = 0.25f;
        m_aimOverride.reset();
        if (!view.CarCanPass(aim)) {
            for (std::size_t i = line.size(); i-- > 1;) {
                if (Flat(line[i], car.position) < kSightRange && view.CarCanPass(line[i])) {
                    m_aimOverride = line[i];
                    break;
                }
            }
            // Nothing of it in view: the nearest clear way round, turning further and further from it.
            const float toward = Bearing(car.position, aim);
            for (const float turn : {0.0f, -25.0f, 25.0f, -50.0f, 50.0f, -75.0f, 75.0f}) {
                if (m_aimOverride) {
                    break;
                }
                const float heading = glm::radians(toward + turn * m_detourSign);
                const Vec3 away = car.position + Vec3(std::sin(heading), 0.0f, std::cos(heading)) * 15.0f;
                if (view.CarCanPass(away)) {
                    m_aimOverride = away;
                }
            }
        }
    }
    if (m_aimOverride) {
        aim = *m_aimOverride;
    }
    remaining = std::max(remaining, Flat(car.position, goal->position) - 1.0f);
    const bool arrived = goal->marker ? goal->marker->Holds(car.position, -0.6f) : remaining < 2.5f;
    if (arrived) {
        m_hands.Drive(0.0f, 0.0f);
        m_hands.Brake(rolling);
        if (std::abs(speed) < 0.5f) {
            m_parkedFor += m_step;
            if (m_parkedFor > 0.5f && m_pressWait <= 0.0f) {
                if (Button* leave = view.ShowingButton("PlayerBtn")) {
                    m_hands.Brake(false);
                    m_hands.Tap(leave);
                    m_pressWait = 1.0f;
                }
            }
        }
        return;
    }
    m_parkedFor = 0.0f;
    if (m_reverseFor > 0.0f) {
        m_reverseFor -= m_step;
        m_hands.Brake(false);
        m_hands.Drive(-1.0f, m_reverseSteer);
        if (m_reverseFor <= 0.0f) {
            m_detourFor = 2.5f;
        }
        return;
    }
    float error = Wrap(Bearing(car.position, aim) - car.heading);
    if (m_detourFor > 0.0f) {
        // Round what the car ran into: aim off to one side for a while.
        m_detourFor -= m_step;
        error = Wrap(error + 80.0f * m_detourSign);
    }
    const float steer = std::clamp(error / 25.0f, -1.0f, 1.0f);
    float wanted = std::min(14.0f, std::sqrt(2.0f * 3.0f * std::max(remaining - 1.5f, 0.0f)) + 1.5f);
    if (std::abs(error) > 45.0f) {
        wanted = std::min(wanted, 4.0f);
    } else if (std::abs(error) > 20.0f) {
        wanted = std::min(wanted, 8.0f);
    }
    float throttle = 0.2f;
    bool brake = false;
    if (speed < wanted - 0.5f) {
        throttle = 1.0f;
    } else if (speed > wanted + 1.5f) {
        throttle = 0.0f;
        brake = true;
    }
    m_hands.Brake(brake);
    m_hands.Drive(throttle, steer);
    if (throttle > 0.5f && std::abs(speed) < 0.3f) {
        m_carStillFor += m_step;
    } else {
        m_carStillFor = 0.0f;
    }
    if (m_carStillFor > 1.5f) {
        m_carStillFor = 0.0f;
        m_reverseFor = 2.0f;
        m_detourSign = -m_detourSign;
        m_reverseSteer = m_detourSign;
    }
}
