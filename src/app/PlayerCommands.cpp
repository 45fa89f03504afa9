/*
 * Registers script commands that act for the player. A handler looks up its target at the moment
 * it is called, since scenes come and go, and then acts or reports through driver.Error; it
 * returns true either way. The joystick, release and pointer commands run no frame themselves,
 * while swipe runs three. The handlers hold the driver by reference, so it must outlive them.
 */
#include "app/PlayerCommands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/CharacterCommands.h"
#include "app/CommandNumbers.h"
#include "app/ScriptedDriver.h"
#include "app/ShownControls.h"
#include "engine/headless/HeadlessHost.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/controls/Joystick.h"
#include "platform/controls/SwipePad.h"
#include "player/PlayerController.h"

void AddPlayerCommands(ScriptedDriver& driver) {
    driver.AddCommand("joystick", [&driver](const std::string& rest) {
        std::vector<float> axes;
        // The count is checked first, so the axes are read only once both numbers have parsed; 1.0
        // passes and 1.01 is refused.
        if (!ParseNumbers(rest, 2, axes) || std::abs(axes[0]) > 1.0f || std::abs(axes[1]) > 1.0f) {
            driver.Error("joystick takes X Y, two numbers from -1 to 1, not \"" + rest + "\"");
            return true;
        }
        Joystick* joystick = ShownJoystick(driver.host().runtime());
        if (!joystick) {
            driver.Error("joystick: no joystick is on screen now");
            return true;
        }
        joystick->Hold(Vec2(axes[0], axes[1]));
        return true;
    });
    driver.AddCommand("release", [&driver](const std::string&) {
        Joystick* joystick = ShownJoystick(driver.host().runtime());
        if (!joystick) {
            driver.Error("release: no joystick is on screen now");
            return true;
        }
        joystick->Release();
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
        SwipePad* pad = ShownSwipePad(host.runtime());
        if (!pad) {
            driver.Error("swipe: no swipe pad is on screen now");
            return true;
        }
        // The frames run below may destroy the pad, so the Ref is tested again before the drag and
        // the lift.
        const Ref<SwipePad> padRef(pad);
        pad->ScriptTouchDown();
        // Touch, drag and lift each get a frame of their own, so the game sees them as separate
        // steps. If the pad goes away midway the rest of the gesture is dropped, but all three
        // frames still run.
        host.RunFrame();
        if (padRef) {
            padRef->ScriptDrag(Vec2(dx[0], 0.0f));
        }
        host.RunFrame();
        if (padRef) {
            padRef->ScriptLift();
        }
        host.RunFrame();
        return true;
    });
    driver.AddCommand("pointer", [&driver](const std::string& rest) {
        std::vector<float> axes;
        if (!ParseNumbers(rest, 2, axes) && !ParseNumbers(rest, 3, axes)) {
            driver.Error("pointer takes DX DY and an optional SCROLL, numbers, not \"" + rest + "\"");
            return true;
        }
        auto& pending = driver.host().runtime().pendingInput().axes;
        pending["Mouse X"] = axes[0];
        pending["Mouse Y"] = axes[1];
        // Scroll is written even when left out, so one still pending from an earlier command is
        // replaced: "4 -2" leaves X 4, Y -2 and scroll 0.
        pending["Mouse ScrollWheel"] = axes.size() > 2 ? axes[2] : 0.0f;
        return true;
    });
    driver.AddCommand("body", [&driver](const std::string&) {
        SceneObject* manager = driver.host().runtime().FindObject("ScriptManager");
        const PlayerController* controller = manager ? manager->Get<PlayerController>() : nullptr;
        // One message covers three cases: no manager object, no controller on it, or a controller
        // without a body.
        if (!controller || !controller->PlayerBody) {
            driver.Error("body: no player body in this scene");
            return true;
        }
        const SceneObject& body = *controller->PlayerBody;
        const Vec3 p = body.transform().position();
        const Animation* animation = body.Get<Animation>();
        // A body without an Animation gives an empty name, printed as (none) just like a clip with
        // no name.
        const std::string clip = animation ? animation->currentClipName() : std::string();
        driver.out() << "body " << body.name() << " = position (" << Fixed(p.x, 2) << ", " << Fixed(p.y, 2)
                     << ", " << Fixed(p.z, 2) << ") heading " << Fixed(body.transform().euler().y, 1)
                     << " clip " << (clip.empty() ? "(none)" : clip) << '\n';
        return true;
    });
    // The characters' commands (punch, kick, people) come with the player's.
    AddCharacterCommands(driver);
}
