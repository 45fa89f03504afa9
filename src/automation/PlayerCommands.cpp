/*
 * Gives a script the player's on-screen controls and a look at the player's body. Joystick and
 * swipe go through the driver's hands, which need the control to be on screen, while pointer
 * movement is written straight into the pending input axes. Most commands only set something up
 * for a later frame; a swipe runs its own three frames before it returns. Arguments are checked
 * before anything is changed.
 */
#include "automation/PlayerCommands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "automation/CharacterCommands.h"
#include "automation/CommandNumbers.h"
#include "automation/PlayerHands.h"
#include "automation/ScriptedDriver.h"
#include "automation/ShownControls.h"
#include "engine/headless/HeadlessHost.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "player/PlayerController.h"

void AddPlayerCommands(ScriptedDriver& driver) {
    driver.AddCommand("joystick", [&driver](const std::string& rest) {
        std::vector<float> axes;
        // The count is checked first, so the two axes are read only when both exist. Each is
        // limited on its own, so 1 1 is accepted although its length is above 1.
        if (!ParseNumbers(rest, 2, axes) || std::abs(axes[0]) > 1.0f || std::abs(axes[1]) > 1.0f) {
            driver.Error("joystick takes X Y, two numbers from -1 to 1, not \"" + rest + "\"");
            return true;
        }
        if (!driver.hands().HoldJoystick(Vec2(axes[0], axes[1]))) {
            driver.Error("joystick: no joystick is on screen now");
        }
        return true;
    });
    driver.AddCommand("release", [&driver](const std::string&) {
        // Asked beforehand because the release below gives no answer that could be turned into an
        // error.
        if (!ShownJoystick(driver.host().runtime())) {
            driver.Error("release: no joystick is on screen now");
            return true;
        }
        driver.hands().ReleaseJoystick();
        return true;
    });
    driver.AddCommand("swipe", [&driver](const std::string& rest) {
        std::vector<float> dx;
        // A drag longer than a few screens is a typo, not a swipe.
        if (!ParseNumbers(rest, 1, dx) || std::abs(dx[0]) > 10000.0f) {
            driver.Error("swipe takes DX, pixels from -10000 to 10000, not \"" + rest + "\"");
            return true;
        }
        HeadlessHost& host = driver.host();
        PlayerHands& hands = driver.hands();
        if (!hands.SwipeDown()) {
            driver.Error("swipe: no swipe pad is on screen now");
            return true;
        }
        // A frame follows each step so that press, drag and lift are seen apart; without the
        // frames between them, all three would fall into one.
        host.RunFrame();
        hands.SwipeDrag(dx[0]);
        host.RunFrame();
        hands.SwipeUp();
        host.RunFrame();
        return true;
    });
    driver.AddCommand("pointer", [&driver](const std::string& rest) {
        std::vector<float> axes;
        // The second try starts over with an emptied list, so two failed counts do not add up. One
        // number, or four, fails both.
        if (!ParseNumbers(rest, 2, axes) && !ParseNumbers(rest, 3, axes)) {
            driver.Error("pointer takes DX DY and an optional SCROLL, numbers, not \"" + rest + "\"");
            return true;
        }
        auto& pending = driver.host().runtime().pendingInput().axes;
        pending["Mouse X"] = axes[0];
        pending["Mouse Y"] = axes[1];
        // Written even when no scroll is given, so a value from an earlier pointer command still
        // pending does not carry over.
        pending["Mouse ScrollWheel"] = axes.size() > 2 ? axes[2] : 0.0f;
        return true;
    });
    driver.AddCommand("body", [&driver](const std::string&) {
        SceneObject* manager = driver.host().runtime().FindObject("ScriptManager");
        const PlayerController* controller = manager ? manager->Get<PlayerController>() : nullptr;
        // Covers a missing manager, a missing controller and an empty body alike, so the
        // dereference below is sound.
        if (!controller || !controller->PlayerBody) {
            driver.Error("body: no player body in this scene");
            return true;
        }
        const SceneObject& body = *controller->PlayerBody;
        const Vec3 p = body.transform().position();
        const Animation* animation = body.Get<Animation>();
        // A body without an animation and one whose clip name is empty both print as "(none)".
        const std::string clip = animation ? animation->currentClipName() : std::string();
        driver.out() << "body " << body.name() << " = position (" << Fixed(p.x, 2) << ", " << Fixed(p.y, 2)
                     << ", " << Fixed(p.z, 2) << ") heading " << Fixed(body.transform().euler().y, 1)
                     << " clip " << (clip.empty() ? "(none)" : clip) << '\n';
        return true;
    });
    // The characters' commands (punch, kick, people) come with the player's.
    AddCharacterCommands(driver);
}
