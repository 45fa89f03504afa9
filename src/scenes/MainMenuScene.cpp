#include <functional>
#include <string>
#include <utility>

#include "flow/MenuManager.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPlacement.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameScenes.h"
#include "scenes/services/OutreachParts.h"

namespace {

using scenes::Place;

Text& Label(Runtime& runtime, SceneObject& parent, std::string name, std::string text) {
    Text& label = *runtime.CreateObject(std::move(name), &parent).Add<Text>();
    label.text = std::move(text);
    return label;
}

// A button bound to one handler of the menu manager, which it reaches only while the manager lives;
// placed as scenes::Place does.
SceneObject& MenuButton(Runtime& runtime, SceneObject& parent, std::string name, std::string caption,
                        Vec2 anchor, Vec2 position, Vec2 size, const Vec4& colour, MenuManager& menu,
                        void (MenuManager::*handler)()) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    Place(object, anchor, position, size);
    Button& button = *object.Add<Button>();
    button.AddHandler([target = Ref<MenuManager>(menu), handler] {
        if (MenuManager* live = target.get()) {
            (live->*handler)();
        }
    });
    Label(runtime, object, "Text", std::move(caption));
    scenes::Face(button, colour);
    return object;
}

const Vec2 kTopLeft{0.0f, 1.0f};
const Vec2 kTopRight{1.0f, 1.0f};
const Vec2 kBottom{0.5f, 0.0f};
const Vec2 kMiddle{0.5f, 0.5f};
const Vec2 kCorner{scenes::kMargin, -scenes::kMargin};
const Vec2 kMenuButton{260.0f, 84.0f};
const Vec2 kCornerButton{200.0f, 72.0f};

} // namespace

void BuildMainMenuScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    MenuManager& menu = *runtime.CreateObject("MenuManager").Add<MenuManager>();

    // Rate and exit in the top corners, clear of the banner in the top middle; play in the middle; the
    // other choices in a row along the bottom. The promotion icon has the right edge to itself.
    SceneObject& canvas = runtime.CreateObject("Canvas");
    canvas.Add<Canvas>();
    scenes::Backdrop(canvas, scenes::kScreenColour);
    scenes::LayLabel(Label(runtime, canvas, "Title", "Family Errands"), {0.5f, 1.0f}, {0.0f, -100.0f},
                     {900.0f, 100.0f}, 80, Text::Alignment::Center, scenes::kTitleColour);
    MenuButton(runtime, canvas, "Play", "Play", kMiddle, {0.0f, 0.0f}, {360.0f, 110.0f}, scenes::kGoColour,
               menu, &MenuManager::PlayButtonPressed);
    scenes::Style(*canvas.FindChild("Play/Text")->Get<Text>(), 52);
    MenuButton(runtime, canvas, "Settings", "Settings", kBottom, {-300.0f, 40.0f}, kMenuButton,
               scenes::kPlainColour, menu, &MenuManager::SettingButtonPressed);
    MenuButton(runtime, canvas, "Privacy", "Privacy Policy", kBottom, {0.0f, 40.0f}, kMenuButton,
               scenes::kPlainColour, menu, &MenuManager::PrivacyPolicyButtonPressed);
    MenuButton(runtime, canvas, "MoreGames", "More Games", kBottom, {300.0f, 40.0f}, kMenuButton,
               scenes::kPlainColour, menu, &MenuManager::MoreGameButtonPressed);
    MenuButton(runtime, canvas, "RateUs", "Rate Us", kTopLeft, kCorner, kCornerButton, scenes::kPlainColour,
               menu, &MenuManager::RateUsButtonPressed);
    MenuButton(runtime, canvas, "Exit", "Exit", kTopRight, {-scenes::kMargin, -scenes::kMargin},
               kCornerButton, scenes::kStopColour, menu, &MenuManager::ExitBttn);

    // The settings panel: each switch is a pair of pictures, one shown at a time, each bound to the
    // handler named after the state it shows. Music and sound start shown as on. The panel covers the
    // menu and takes its taps.
    SceneObject& settings = runtime.CreateObject("SettingContainer", &canvas);
    settings.Add<UiPlacement>()->Stretch();
    // Nearly opaque, so the menu underneath does not show through the text.
    settings.Add<Image>()->color = Vec4(0.05f, 0.07f, 0.12f, 0.94f);
    scenes::LayLabel(Label(runtime, settings, "Heading", "Settings"), kMiddle, {0.0f, 150.0f},
                     {800.0f, 90.0f}, scenes::kTitleFont, Text::Alignment::Center, scenes::kTitleColour);
    const Vec2 kSwitch{300.0f, 90.0f};
    SceneObject& musicOn = MenuButton(runtime, settings, "MusicOn", "Music: on", kMiddle, {-180.0f, 0.0f},
                                      kSwitch, scenes::kGoColour, menu, &MenuManager::MusicON);
    SceneObject& musicOff = MenuButton(runtime, settings, "MusicOff", "Music: off", kMiddle, {-180.0f, 0.0f},
                                       kSwitch, scenes::kQuietColour, menu, &MenuManager::MusicOFF);
    SceneObject& soundOn = MenuButton(runtime, settings, "SoundOn", "Sound: on", kMiddle, {180.0f, 0.0f},
                                      kSwitch, scenes::kGoColour, menu, &MenuManager::SoundON);
    SceneObject& soundOff = MenuButton(runtime, settings, "SoundOff", "Sound: off", kMiddle, {180.0f, 0.0f},
                                       kSwitch, scenes::kQuietColour, menu, &MenuManager::SoundOFF);
    // Each switch shows the icon of the state it is in, at its left end.
    for (const auto& [object, icon] : {std::pair<SceneObject*, const char*>{&musicOn, "music-on"},
                                       {&musicOff, "music-off"},
                                       {&soundOn, "sound-on"},
                                       {&soundOff, "sound-off"}}) {
        scenes::Icon(runtime, *object, "Icon", icon, {0.0f, 0.5f}, {14.0f, 2.0f}, Vec2(60.0f));
    }
    musicOff.SetActivated(false);
    soundOff.SetActivated(false);
    MenuButton(runtime, settings, "Close", "Close", kTopRight, {-scenes::kMargin, -scenes::kMargin},
               kCornerButton, scenes::kStopColour, menu, &MenuManager::CloseSetting);

    menu.SettingContainer = settings;
    menu.musicOn = musicOn;
    menu.musicOFF = musicOff;
    menu.soundOn = soundOn;
    menu.soundOFF = soundOff;

    // After the menu manager, so that a prompt opened at this start hides the icon the menu just showed.
    scenes::BuildRateCheck(runtime);
}
