#include <functional>
#include <string>
#include <utility>

#include "flow/MenuManager.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/OutreachParts.h"

namespace {

SceneObject& Widget(Runtime& runtime, SceneObject& parent, std::string name, Vec2 position, Vec2 size) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    RectTransform& rect = *object.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

void Label(Runtime& runtime, SceneObject& parent, std::string name, std::string text) {
    runtime.CreateObject(std::move(name), &parent).AddComponent<Text>()->text = std::move(text);
}

// A button bound to one handler of the menu manager, which it reaches only while the manager lives.
SceneObject& MenuButton(Runtime& runtime, SceneObject& parent, std::string name, std::string caption,
                        Vec2 position, MenuManager& menu, void (MenuManager::*handler)()) {
    SceneObject& object = Widget(runtime, parent, std::move(name), position, {260.0f, 80.0f});
    Image& image = *object.AddComponent<Image>();
    Button& button = *object.AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(&image);
    button.AddListener([target = Ref<MenuManager>(menu), handler] {
        if (MenuManager* live = target.get()) {
            (live->*handler)();
        }
    });
    Label(runtime, object, "Text", std::move(caption));
    return object;
}

} // namespace

void BuildMainMenuScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    MenuManager& menu = *runtime.CreateObject("MenuManager").AddComponent<MenuManager>();

    SceneObject& canvas = runtime.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    Label(runtime, canvas, "Title", "Family Errands");
    MenuButton(runtime, canvas, "Play", "Play", {0.0f, 40.0f}, menu, &MenuManager::PlayButtonPressed);
    MenuButton(runtime, canvas, "Settings", "Settings", {-420.0f, -260.0f}, menu,
               &MenuManager::SettingButtonPressed);
    MenuButton(runtime, canvas, "Privacy", "Privacy Policy", {-140.0f, -260.0f}, menu,
               &MenuManager::PrivacyPolicyButtonPressed);
    MenuButton(runtime, canvas, "MoreGames", "More Games", {140.0f, -260.0f}, menu,
               &MenuManager::MoreGameButtonPressed);
    MenuButton(runtime, canvas, "RateUs", "Rate Us", {-420.0f, 260.0f}, menu,
               &MenuManager::RateUsButtonPressed);
    MenuButton(runtime, canvas, "Exit", "Exit", {540.0f, 300.0f}, menu, &MenuManager::ExitBttn);

    // The settings panel: each switch is a pair of pictures, one shown at a time, each bound to the
    // handler named after the state it shows. Music and sound start shown as on.
    SceneObject& settings = runtime.CreateObject("SettingContainer", &canvas);
    settings.AddComponent<RectTransform>()->Stretch();
    settings.AddComponent<Image>()->color = Vec4(0.0f, 0.0f, 0.0f, 0.7f);
    Label(runtime, settings, "Heading", "Settings");
    SceneObject& musicOn =
        MenuButton(runtime, settings, "MusicOn", "Music: on", {-160.0f, 0.0f}, menu, &MenuManager::MusicON);
    SceneObject& musicOff = MenuButton(runtime, settings, "MusicOff", "Music: off", {-160.0f, 0.0f}, menu,
                                       &MenuManager::MusicOFF);
    SceneObject& soundOn =
        MenuButton(runtime, settings, "SoundOn", "Sound: on", {160.0f, 0.0f}, menu, &MenuManager::SoundON);
    SceneObject& soundOff =
        MenuButton(runtime, settings, "SoundOff", "Sound: off", {160.0f, 0.0f}, menu, &MenuManager::SoundOFF);
    musicOff.SetActive(false);
    soundOff.SetActive(false);
    MenuButton(runtime, settings, "Close", "Close", {540.0f, 300.0f}, menu, &MenuManager::CloseSetting);

    menu.SettingContainer = settings;
    menu.musicOn = musicOn;
    menu.musicOFF = musicOff;
    menu.soundOn = soundOn;
    menu.soundOFF = soundOff;

    // After the menu manager, so that a prompt opened at this start hides the icon the menu just showed.
    scenes::BuildRateCheck(runtime);
}
