#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AdServices.h"
#include "app/HostOptions.h"
#include "engine/ads/OfflineAdDisplay.h"
#include "engine/ads/OfflinePrimaryAdNetwork.h"
#include "flow/ArrowGoal.h"
#include "flow/ArrowPointer.h"
#include "flow/HudElement.h"
#include "flow/LevelManager.h"
#include "flow/TypewriterText.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/Transform.h"
#include "platform/ads/AdTypes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/LineDrawer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiPlacement.h"
#include "player/CameraMath.h"
#include "player/OrbitViewSwitch.h"
#include "player/SmoothFollowCamera.h"
#include "player/SwipeAreaView.h"
#include "scenes/SceneOptions.h"
#include "support/HeadlessGame.h"

// Every level's display on foot (the follow view), in the orbit view and in the car, with the objective
// panel open and with each checkpoint message: no two widgets that can show together overlap, on the
// reference screen and on a small phone's, and the hand cursor lies over none of them wherever the step's
// arrow is, however much of the display covers it; in the car it stays away while the route line shows.
namespace {

struct Screen {
    int width;
    int height;
};
constexpr Screen kScreens[] = {{1280, 720}, {844, 390}, {2400, 1080}};

bool Overlap(const UiRect& a, const UiRect& b) {
    return std::min(a.max.x, b.max.x) > std::max(a.min.x, b.min.x) &&
           std::min(a.max.y, b.max.y) > std::max(a.min.y, b.min.y);
}

std::string Describe(const UiRect& r) {
    return "(" + std::to_string(static_cast<int>(r.min.x)) + ", " +
           std::to_string(static_cast<int>(r.min.y)) + ")-(" + std::to_string(static_cast<int>(r.max.x)) +
           ", " + std::to_string(static_cast<int>(r.max.y)) + ")";
}

// Whether the object at path `inner` lies inside the one at `outer`.
bool Within(const std::string& inner, const std::string& outer) {
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           inner[outer.size()] == '/';
}

struct Shown {
    std::string name;
    UiRect rect; // pixels
};

// The game with developer controls and the embedded promotion folder (the promotion icon comes up), a
// level's scene open and its story closed.
class HudLayout : public ::testing::TestWithParam<int> {
protected:
    HudLayout() {
        scenes::Options().developer = true;
        scenes::Options().promoServer = HostOptions::EmbeddedPromoFolder();
    }
    ~HudLayout() override {
        game.reset();
        scenes::Options().developer = false;
        scenes::Options().promoServer.clear();
    }

    void Open(int level) {
        HeadlessGameOptions options;
        options.commands.open = true;
        options.beforeScenes = [](Runtime& runtime) { InstallAdServices(runtime, ""); };
        game = std::make_unique<HeadlessGame>(options);
        rt = &game->runtime();
        game->Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " + std::to_string(level) +
                   "\nopen Gameplay\nframes 2\n");
        manager = LevelManager::instance.get();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(Ads(), nullptr);
        ASSERT_FALSE(Ads()->banners().empty()) << "the level's banner is up";
        SceneObject* story = manager->DialogBox->FindChild(LevelManager::TypewriterName(level));
        ASSERT_NE(story, nullptr);
        pointer = rt->FindObject("Canvas")->Get<ArrowPointer>();
        ASSERT_NE(pointer, nullptr);
        // The hand points at the arrow itself, as it does until the player has stood at it (wherever the
        // arrow is moved below): where it rests beside the HUD is the matter here, not leading on.
        pointer->arrowReached = -1.0f;
        // The layout is the matter here, not the reading: the story is finished at once.
        story->Get<TypewriterText>()->FinishButtonPressed();
        game->host().RunFor(1.0);
        ASSERT_FALSE(manager->StoryShowing());
    }

    void SetScreen(const Screen& screen) {
        rt->application().screenWidth = screen.width;
        rt->application().screenHeight = screen.height;
        game->host().RunFrame();
    }

    static OfflineAdDisplay* Ads() {
        auto* offline = dynamic_cast<OfflinePrimaryAdNetwork*>(Services::Get<PrimaryAdNetwork>());
        return offline ? offline->display().get() : nullptr;
    }

    // Every marked widget on the screen now, and the ad banner.
    std::vector<Shown> Display() const {
        std::vector<Shown> shown;
        for (const HudElement* element : HudElement::Active()) {
            if (element->Shown()) {
                shown.push_back({element->object().Path(), element->ScreenRect()});
            }
        }
        const int sw = rt->application().screenWidth;
        const int sh = rt->application().screenHeight;
        for (const OfflineAdDisplay::BannerInfo& banner : Ads()->banners()) {
            if (!banner.visible) {
                continue;
            }
            float x = 0.0f;
            float y = 0.0f;
            OfflineAdDisplay::BannerRect(banner.size, banner.position, sw, sh, x, y);
            // Banner pixels count from the top left.
            shown.push_back({"ad banner " + banner.unit,
                             {Vec2(x, static_cast<float>(sh) - y - static_cast<float>(banner.size.height)),
                              Vec2(x + static_cast<float>(banner.size.width), static_cast<float>(sh) - y)}});
        }
        return shown;
    }

    // Every button a finger could reach on the play screen is a marked widget of the display.
    void ExpectButtonsMarked() const {
        for (Button* button : rt->FindComponents<Button>()) {
            const SceneObject& object = button->object();
            bool drawn = button->CanPress();
            for (const SceneObject* up = &object; up && drawn; up = up->parent()) {
                if (const Canvas* canvas = up->Get<Canvas>(); canvas && !canvas->enabled()) {
                    drawn = false;
                }
            }
            if (drawn) {
                EXPECT_NE(object.Get<HudElement>(), nullptr)
                    << object.Path() << " is not laid out with the display";
            }
        }
    }

    void ExpectApart(const std::vector<Shown>& shown, const std::string& where) const {
        const float sw = static_cast<float>(rt->application().screenWidth);
        const float sh = static_cast<float>(rt->application().screenHeight);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const UiRect& r = shown[i].rect;
            EXPECT_TRUE(r.min.x >= -0.01f && r.min.y >= -0.01f && r.max.x <= sw + 0.01f &&
                        r.max.y <= sh + 0.01f)
                << where << ": " << shown[i].name << " reaches out of the screen " << Describe(r);
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                if (Within(shown[i].name, shown[j].name) || Within(shown[j].name, shown[i].name)) {
                    continue; // a panel's own button lies on the panel
                }
                EXPECT_FALSE(Overlap(r, shown[j].rect))
                    << where << ": " << shown[i].name << " " << Describe(r) << " overlaps " << shown[j].name
                    << " " << Describe(shown[j].rect);
            }
        }
    }

    // The cursor's picture, in pixels.
    UiRect Cursor() const {
        const float scale = rt->FindObject("Canvas")->Get<Canvas>()->scaleFactor();
        const UiRect box = pointer->footprint();
        return {box.min * scale, box.max * scale};
    }

    // The first widget on the finger's way from its tip is `target`: the hand points at it, not at a
    // button beside it.
    void ExpectPointsAt(const std::vector<Shown>& shown, const std::string& target,
                        const std::string& where) const {
        const float scale = rt->FindObject("Canvas")->Get<Canvas>()->scaleFactor();
        const float turn = glm::radians(pointer->hand->Get<Image>()->rotation);
        const Vec2 way(-std::sin(turn), std::cos(turn));
        const Vec2 tip = pointer->tip() * scale;
        for (float along = 0.0f; along < 3000.0f; along += 2.0f) {
            const Vec2 at = tip + way * along;
            for (const Shown& element : shown) {
                if (at.x >= element.rect.min.x && at.x <= element.rect.max.x && at.y >= element.rect.min.y &&
                    at.y <= element.rect.max.y) {
                    EXPECT_EQ(element.name, target) << where << ": the hand points at " << element.name;
                    return;
                }
            }
        }
        ADD_FAILURE() << where << ": the hand points at nothing, not at " << target;
    }

    void ExpectCursorClear(const std::vector<Shown>& shown, const std::string& where) const {
        if (!pointer->pointing()) {
            return;
        }
        const UiRect cursor = Cursor();
        for (const Shown& element : shown) {
            EXPECT_FALSE(Overlap(cursor, element.rect))
                << where << ": the hand cursor " << Describe(cursor) << " lies over " << element.name << " "
                << Describe(element.rect);
        }
    }

    // The step's arrow put where the drawing camera sees it at the middle of `rect` (pixels), 10 m away.
    void ArrowBehind(SceneObject& arrow, const UiRect& rect) {
        const Camera* camera = Camera::Drawing();
        ASSERT_NE(camera, nullptr);
        const float sw = static_cast<float>(rt->application().screenWidth);
        const float sh = static_cast<float>(rt->application().screenHeight);
        const Mat4 inverse = glm::inverse(camera->ProjectionMatrix(sw / sh) * camera->ViewMatrix());
        const Vec2 ndc = rect.center() / Vec2(sw, sh) * 2.0f - Vec2(1.0f);
        const Vec4 far = inverse * Vec4(ndc, 0.5f, 1.0f);
        const Vec3 eye = camera->transform().position();
        arrow.transform().SetPosition(eye + glm::normalize(Vec3(far) / far.w - eye) * 10.0f);
    }

    // The current step's arrow, or null.
    SceneObject* StepArrow() const {
        SceneObject* root = manager->Level[static_cast<std::size_t>(manager->CurrentLevel - 1)].get();
        SceneObject* arrows = root ? root->FindChild("Arrows") : nullptr;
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

    // The display as it stands, with each of the widgets that show only now and then (a point's hand
    // button, one at a time; "Enter car"; the promotion icon) shown too, on every screen: nothing
    // overlaps, and the hand cursor keeps off all of it with the arrow behind each widget in turn.
    void CheckContext(const std::string& context, const std::vector<SceneObject*>& sometimes,
                      const std::vector<SceneObject*>& hands, bool atTheWheel = false) {
        std::vector<SceneObject*> shownNow;
        for (SceneObject* object : sometimes) {
            if (object && !object->IsActivatedSelf()) {
                object->SetActivated(true);
                shownNow.push_back(object);
            }
        }
        for (const Screen& screen : kScreens) {
            SetScreen(screen);
            const std::string where =
                context + " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
            ExpectButtonsMarked();
            // Each point's hand button alone: they share one place, and one point is stood in at a time.
            std::vector<bool> were;
            for (SceneObject* hand : hands) {
                were.push_back(hand->IsActivatedSelf());
            }
            for (SceneObject* hand : hands) {
                for (SceneObject* other : hands) {
                    other->SetActivated(other == hand);
                }
                ExpectApart(Display(), where + " with " + hand->Path());
            }
            for (std::size_t i = 0; i < hands.size(); ++i) {
                hands[i]->SetActivated(were[i]);
            }
            // A checkpoint message comes up in play, over the story panel's dimming, with the buttons
            // still there: each of them, one at a time, keeps clear of them and of the objective panel.
            manager->DialogBox->SetActivated(true);
            SwipeAreaView* swipeHints = rt->FindComponent<SwipeAreaView>();
            ASSERT_NE(swipeHints, nullptr);
            swipeHints->OnLateFrame(); // the swipe hint makes way for a message, as in the frame's end
            for (SceneObject* message : Messages()) {
                message->SetActivated(true);
                ExpectButtonsMarked();
                ExpectApart(Display(), where + " with " + message->Path());
                message->SetActivated(false);
            }
            manager->DialogBox->SetActivated(false);
            swipeHints->OnLateFrame();
            if (!hands.empty()) {
                hands.front()->SetActivated(true);
            }
            const std::vector<Shown> shown = Display();
            ExpectApart(shown, where);
            if (atTheWheel) {
                // The route line leads: the hand stays away, whatever step's arrow is up.
                SceneObject* root = manager->Level[static_cast<std::size_t>(manager->CurrentLevel - 1)].get();
                SceneObject* arrows = root ? root->FindChild("Arrows") : nullptr;
                ASSERT_TRUE(arrows && arrows->children().size() > 0) << where << ": the level has no arrows";
                SceneObject* arrow = StepArrow() ? StepArrow() : arrows->child(0);
                const bool was = arrow->IsActivatedSelf();
                arrow->SetActivated(true);
                game->host().RunFrame();
                EXPECT_FALSE(pointer->pointing()) << where;
                EXPECT_FALSE(pointer->hand->IsActive()) << where;
                arrow->SetActivated(was);
                if (!hands.empty()) {
                    hands.front()->SetActivated(false);
                }
                continue;
            }
            ExpectCursorClear(shown, where);
            // A button of the step's next action is up: the hand points down at it, clear of it.
            // "Enter car" is the step's action only while the step's arrow leads to the car.
            const ArrowGoal* leads = StepArrow() ? StepArrow()->Get<ArrowGoal>() : nullptr;
            bool toCar = false;
            for (const SceneObject* at = leads ? leads->Target.get() : nullptr; at; at = at->parent()) {
                toCar = toCar || at == manager->mainPlayerCar.get();
            }
            std::vector<SceneObject*> actions;
            for (SceneObject* child : manager->AllButtons->children()) {
                const auto& names = pointer->actionButtons;
                if (child->IsActive() &&
                    std::find(names.begin(), names.end(), child->name()) != names.end() &&
                    (child->name() != "PlayerCarBtn" || toCar)) {
                    actions.push_back(child);
                }
            }
            if (!actions.empty() && StepArrow()) {
                game->host().RunFrame();
                ASSERT_TRUE(pointer->pointing()) << where;
                ExpectPointsAt(Display(), actions.front()->Path(), where);
                ExpectCursorClear(Display(), where + ", pointing at " + actions.front()->Path());
            }
            // The arrow's own pointing, with the action buttons put away.
            for (SceneObject* action : actions) {
                action->SetActivated(false);
            }
            // Where the route on the road guides instead (in the car) no arrow is up: one is put up for the
            // check, as a later step would.
            SceneObject* arrow = StepArrow();
            SceneObject* lent = nullptr;
            if (!arrow) {
                SceneObject* root = manager->Level[static_cast<std::size_t>(manager->CurrentLevel - 1)].get();
                SceneObject* arrows = root ? root->FindChild("Arrows") : nullptr;
                ASSERT_TRUE(arrows && arrows->children().size() > 0) << where << ": the level has no arrows";
                lent = arrow = arrows->child(0);
                arrow->SetActivated(true);
            }
            const Vec3 home = arrow->transform().position();
            for (const Shown& element : shown) {
                if (std::any_of(actions.begin(), actions.end(), [&element](const SceneObject* action) {
                        return action->Path() == element.name;
                    })) {
                    continue; // put away for this part
                }
                ArrowBehind(*arrow, element.rect);
                game->host().RunFrame();
                ASSERT_TRUE(pointer->pointing()) << where;
                const std::string behind = where + ", the arrow behind " + element.name;
                ExpectCursorClear(Display(), behind);
                if (pointer->onScreen()) {
                    EXPECT_TRUE(pointer->resting()) << behind << ": the hand lies on the widget";
                    // Still pointing at the arrow: the finger's way from its tip leads to it.
                    const Vec2 way = pointer->aim() - pointer->tip();
                    if (glm::length(way) > 1.0f) {
                        const float angle = glm::degrees(std::atan2(-way.x, way.y));
                        float off =
                            std::fmod(std::abs(angle - pointer->hand->Get<Image>()->rotation), 360.0f);
                        off = std::min(off, 360.0f - off);
                        EXPECT_LT(off, 1.0f) << behind << ": the resting hand points away from the arrow";
                    }
                }
            }
            arrow->transform().SetPosition(home);
            for (SceneObject* action : actions) {
                action->SetActivated(true);
            }
            if (lent) {
                lent->SetActivated(false);
            }
            if (!hands.empty()) {
                hands.front()->SetActivated(false);
            }
        }
        for (SceneObject* object : shownNow) {
            object->SetActivated(false);
        }
        SetScreen(kScreens[0]);
    }

    std::vector<SceneObject*> Messages() const {
        std::vector<SceneObject*> messages;
        for (SceneObject* child : manager->DialogBox->children()) {
            if (child->name().rfind("checkpointmessage (", 0) == 0) {
                messages.push_back(child);
            }
        }
        return messages;
    }

    std::vector<SceneObject*> Hands() const {
        std::vector<SceneObject*> hands;
        for (SceneObject* child : manager->AllButtons->children()) {
            if (child->name() == "HandBtn") {
                hands.push_back(child);
            }
        }
        return hands;
    }

    std::unique_ptr<HeadlessGame> game;
    Runtime* rt = nullptr;
    LevelManager* manager = nullptr;
    ArrowPointer* pointer = nullptr;
};

bool CarLevel(int level) {
    return level == 2 || level == 5 || level == 7 || level == 8 || level == 10;
}

TEST_P(HudLayout, NothingShownOverlapsOnFootInTheOrbitViewAndInTheCar) {
    const int level = GetParam();
    Open(level);
    if (HasFatalFailure()) {
        return;
    }
    SceneObject* promo = rt->FindAnyObject("cpIcon");
    ASSERT_NE(promo, nullptr);
    // The objective panel, opened with its button, and its Close.
    SceneObject* objectivePanel = manager->BackGroundImg.get();
    ASSERT_NE(objectivePanel, nullptr);
    std::vector<SceneObject*> onFoot{promo, objectivePanel};
    if (CarLevel(level)) {
        onFoot.push_back(manager->PlayerCarBtn.get());
    }
    CheckContext("level " + std::to_string(level) + " on foot", onFoot, Hands());
    // The swipe pad's hint shows while walking, and only then.
    SceneObject* swipeHint = rt->FindPath("Canvas/TouchControls/SwipeArea/SwipeHint");
    ASSERT_NE(swipeHint, nullptr);
    EXPECT_TRUE(swipeHint->IsActive()) << "on foot";

    SceneObject* cameraButton = rt->FindObject("CameraButton");
    ASSERT_NE(cameraButton, nullptr);
    ASSERT_TRUE(cameraButton->Get<Button>()->Press());
    game->host().RunFrame();
    const OrbitViewSwitch* views = rt->FindComponent<OrbitViewSwitch>();
    ASSERT_TRUE(views && views->orbiting());
    CheckContext("level " + std::to_string(level) + " in the orbit view", onFoot, Hands());
    ASSERT_TRUE(cameraButton->Get<Button>()->Press());
    game->host().RunFrame();

    if (!CarLevel(level)) {
        return;
    }
    // Into the car as its button does it: a fade, then the car's controls.
    SceneObject* enter = manager->PlayerCarBtn.get();
    enter->SetActivated(true);
    ASSERT_TRUE(enter->Get<Button>()->Press());
    game->host().RunFor(3.5);
    ASSERT_TRUE(manager->carControll->IsActive()) << "the car's controls are up";
    // Where the route line shows, it leads and the hand stays away; level 8 draws none, and the hand leads.
    const LineDrawer* route = manager->PathDraw ? manager->PathDraw->Get<LineDrawer>() : nullptr;
    const bool routeShows = route && manager->PathDraw->IsActive() && route->pointCount() >= 2;
    EXPECT_EQ(routeShows, level != 8);
    CheckContext("level " + std::to_string(level) + " in the car",
                 {promo, objectivePanel, manager->PlayerBtn.get()}, {}, routeShows);
    EXPECT_FALSE(swipeHint->IsActive()) << "in the car";
}

// The ground under a point: the first solid surface below it.
std::optional<float> GroundUnder(const Vec3& point) {
    for (const RayHit& hit : Physics::RaycastHits(point, Vec3(0.0f, -1.0f, 0.0f), 20.0f)) {
        if (hit.collider && !hit.collider->IsSensor()) {
            return hit.point.y;
        }
    }
    return std::nullopt;
}

// Every step arrow of the level, as the follow camera shows it in its settled pose behind the player who
// stands 3 to 10 m from the arrow, facing it, from any side: the arrow's middle is in the picture and on
// none of the display's widgets (the banner and the objective line above all, where a high arrow hides).
TEST_P(HudLayout, EveryStepArrowShowsClearOfTheDisplayFromTheFollowCamera) {
    const int level = GetParam();
    Open(level);
    if (HasFatalFailure()) {
        return;
    }
    SceneObject* cameraObject = manager->PlayerCamera.get();
    ASSERT_NE(cameraObject, nullptr);
    const SmoothFollowCamera* follow = cameraObject->Get<SmoothFollowCamera>();
    const Camera* camera = cameraObject->Get<Camera>();
    ASSERT_TRUE(follow && camera);
    SceneObject* root = manager->Level[static_cast<std::size_t>(level - 1)].get();
    SceneObject* arrows = root ? root->FindChild("Arrows") : nullptr;
    ASSERT_TRUE(arrows && arrows->children().size() > 0);
    SceneObject& stand = rt->CreateObject("Stand");
    const Vec3 home = cameraObject->transform().position();
    const Quat homeTurn = cameraObject->transform().rotation();
    for (const Screen& screen : kScreens) {
        SetScreen(screen);
        const float sw = static_cast<float>(screen.width);
        const float sh = static_cast<float>(screen.height);
        // The developer buttons are no part of a player's display.
        std::vector<Shown> shown = Display();
        std::erase_if(shown, [](const Shown& element) {
            return element.name.find("DeveloperPanel") != std::string::npos;
        });
        for (std::size_t i = 0; i < arrows->children().size(); ++i) {
            const SceneObject& arrow = *arrows->child(i);
            const Vec3 at = arrow.transform().position();
            const std::optional<float> ground = GroundUnder(at);
            ASSERT_TRUE(ground.has_value()) << arrow.Path() << " stands over no ground";
            for (float heading = 0.0f; heading < 360.0f; heading += 45.0f) {
                for (const float away : {3.0f, 5.0f, 7.5f, 10.0f}) {
                    const float a = glm::radians(heading);
                    stand.transform().SetPosition(
                        Vec3(at.x - std::sin(a) * away, *ground, at.z - std::cos(a) * away));
                    stand.transform().SetEuler(Vec3(0.0f, heading, 0.0f));
                    // Settled: both dampings reach their goal in this one step.
                    player::SmoothFollowStep(cameraObject->transform(), stand.transform(), follow->distance,
                                             follow->height, 1.0f, 1.0f, 1.0f, follow->lookHeight);
                    const Vec4 clip =
                        camera->ProjectionMatrix(sw / sh) * camera->ViewMatrix() * Vec4(at, 1.0f);
                    const std::string where =
                        "level " + std::to_string(level) + " at " + std::to_string(screen.width) + "x" +
                        std::to_string(screen.height) + ", " + arrow.name() + " from " +
                        std::to_string(away) + " m, heading " + std::to_string(static_cast<int>(heading));
                    ASSERT_GT(clip.w, 0.0f) << where;
                    const Vec2 ndc = Vec2(clip) / clip.w;
                    EXPECT_TRUE(std::abs(ndc.x) < 1.0f && std::abs(ndc.y) < 1.0f)
                        << where << ": out of the picture at " << ndc.x << ", " << ndc.y;
                    const Vec2 pixel = (ndc + Vec2(1.0f)) * 0.5f * Vec2(sw, sh);
                    for (const Shown& element : shown) {
                        const UiRect& r = element.rect;
                        EXPECT_FALSE(pixel.x > r.min.x && pixel.x < r.max.x && pixel.y > r.min.y &&
                                     pixel.y < r.max.y)
                            << where << ": behind " << element.name << " " << Describe(r) << " at ("
                            << static_cast<int>(pixel.x) << ", " << static_cast<int>(pixel.y) << ")";
                    }
                }
            }
        }
    }
    cameraObject->transform().SetPosition(home);
    cameraObject->transform().SetRotation(homeTurn);
    SetScreen(kScreens[0]);
}

INSTANTIATE_TEST_SUITE_P(Levels, HudLayout, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
