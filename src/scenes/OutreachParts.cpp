#include "scenes/services/OutreachParts.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "flow/SceneNames.h"
#include "outreach/CrossPromo.h"
#include "outreach/PopUpManager.h"
#include "outreach/RateUs.h"
#include "outreach/Rating.h"
#include "platform/Picture.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UiPlacement.h"
#include "scenes/FlowWidgets.h"
#include "scenes/art/UiIcons.h"
#include "scenes/gameplay/HudLayout.h"

namespace scenes {
namespace {

// Above the screens' own canvases: these layers cover whatever scene is loaded.
constexpr int kOutreachLayer = 20;
constexpr int kPopupLayer = 30;

SceneObject& Widget(Runtime& runtime, SceneObject& parent, std::string name, Vec2 position, Vec2 size) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    UiPlacement& rect = *object.Add<UiPlacement>();
    rect.anchorOffset = position;
    rect.size = size;
    return object;
}

Text& Label(Runtime& runtime, SceneObject& parent, std::string name, std::string text) {
    Text& label = *runtime.CreateObject(std::move(name), &parent).Add<Text>();
    label.text = std::move(text);
    return label;
}

// A button with an image of `colour` and a caption child "Text"; the handler reaches `target` only while
// it lives.
template <class T, class Handler>
Image& PushButton(Runtime& runtime, SceneObject& parent, std::string name, std::string caption, Vec2 position,
                  const Vec4& colour, T& target, Handler handler) {
    SceneObject& object = Widget(runtime, parent, std::move(name), position, {220.0f, 70.0f});
    Image& image = *object.Add<Image>();
    Button& button = *object.Add<Button>();
    button.tintTarget = Ref<Graphic>(&image);
    button.AddHandler([ref = Ref<T>(target), handler] {
        if (T* live = ref.get()) {
            handler(*live);
        }
    });
    Label(runtime, object, "Text", std::move(caption));
    scenes::Face(button, colour);
    return image;
}

SceneObject& Layer(Runtime& runtime, std::string name, int order) {
    SceneObject& root = runtime.CreateObject(std::move(name));
    root.Add<Canvas>()->drawOrder = order;
    return root;
}

SceneObject& Panel(Runtime& runtime, SceneObject& parent, std::string name) {
    SceneObject& panel = runtime.CreateObject(std::move(name), &parent);
    panel.Add<UiPlacement>()->Stretch();
    // Dark enough that its texts read over any screen; it takes the taps meant for the screen beneath.
    panel.Add<Image>()->color = Vec4(0.0f, 0.0f, 0.0f, 0.9f);
    return panel;
}

} // namespace

CrossPromo& BuildCrossPromo(Runtime& runtime, const std::string& serverBase) {
    SceneObject& root = Layer(runtime, "CrossPromo", kOutreachLayer);
    CrossPromo& promo = *root.Add<CrossPromo>(serverBase);
    promo.storeSettingLink = serverBase + "settings.txt";
    promo.storeTextLink = serverBase + "games.txt";

    // At the right edge, half way up: out of the way of the menu's buttons (corners, middle, bottom row)
    // on every screen shape; a gentle wiggle while shown.
    SceneObject& icon = runtime.CreateObject("cpIcon", &root);
    Place(icon, {1.0f, 0.5f}, {-kMargin - 6.0f, 0.0f}, {140.0f, 140.0f});
    hud::Mark(icon); // a screen's guidance keeps off it, wherever the screen puts it
    Image& image = *icon.Add<Image>();
    icon.Add<Button>()->tintTarget = Ref<Graphic>(&image);
    Animation& animation = *icon.Add<Animation>();
    animation.playOnStart = false;
    animation.useRealTime = true;
    AnimationClip wiggle("Wiggle", AnimationClip::WrapMode::Loop);
    wiggle.Scale("", {{0.0f, Vec3(1.0f)}, {0.6f, Vec3(1.08f)}, {1.2f, Vec3(1.0f)}});
    animation.AddClip(std::move(wiggle));
    Animator& animator = *icon.Add<Animator>();
    animator.AddFlag("Animate");
    animator.AddRule({{{"Animate", true}}, "Wiggle", 0.1f});
    icon.SetActivated(false);
    promo.cpIcon = &image;

    promo.downloadedImagesParent = runtime.CreateObject("DownloadedImages", &root);
    return promo;
}

RateUs& BuildRatePrompt(Runtime& runtime, bool checkOnStart) {
    SceneObject& root = Layer(runtime, "RateUsCanvas", kOutreachLayer + 1);
    RateUs& prompt = *root.Add<RateUs>();
    prompt.checkRateOnStart = checkOnStart;
    SceneObject& panel = Panel(runtime, root, "RatePanel");
    LayLabel(Label(runtime, panel, "Message", "Enjoying Family Errands? Please rate us in the store!"),
             Vec2(0.5f), {0.0f, 80.0f}, {900.0f, 160.0f}, kHeadingFont);
    PushButton(runtime, panel, "Later", "Later", {-250.0f, -150.0f}, kQuietColour, prompt,
               [](RateUs& r) { r.LaterRate(); });
    PushButton(runtime, panel, "Never", "Never", {0.0f, -150.0f}, kStopColour, prompt,
               [](RateUs& r) { r.NeverRate(); });
    PushButton(runtime, panel, "Rate", "Rate", {250.0f, -150.0f}, kGoColour, prompt,
               [](RateUs& r) { r.Rate(); });
    panel.SetActivated(false);
    prompt.ratePanel = panel;
    return prompt;
}

RateUs& BuildRateCheck(Runtime& runtime) {
    RateUs& check = *runtime.CreateObject("RateUsCheck").Add<RateUs>();
    check.checkRateOnStart = true;
    if (RateUs::i) {
        check.ratePanel = RateUs::i->ratePanel;
        check.showAfterHours = RateUs::i->showAfterHours;
    }
    return check;
}

Rating& BuildRatingPanel(Runtime& runtime) {
    SceneObject& root = Layer(runtime, "RatingCanvas", kOutreachLayer + 2);
    Rating& rating = *root.Add<Rating>();
    rating.filled = UiIcons::Get("star-filled");
    rating.Empty = UiIcons::Get("star-empty");
    SceneObject& panel = Panel(runtime, root, "RatePanel");
    LayLabel(Label(runtime, panel, "Message", "How do you like the game?"), Vec2(0.5f), {0.0f, 170.0f},
             {900.0f, 90.0f}, kHeadingFont);

    SceneObject& stars = Widget(runtime, panel, "Stars", {0.0f, 40.0f}, {600.0f, 100.0f});
    Animation& starAnimation = *stars.Add<Animation>();
    starAnimation.useRealTime = true;
    AnimationClip glow("StarsGlow", AnimationClip::WrapMode::Loop);
    glow.Scale("", {{0.0f, Vec3(1.0f)}, {0.5f, Vec3(1.05f)}, {1.0f, Vec3(1.0f)}});
    starAnimation.AddClip(std::move(glow));
    rating.StarAnimator = &starAnimation;
    for (int n = 0; n < Rating::kStarCount; ++n) {
        SceneObject& star = Widget(runtime, stars, "Star" + std::to_string(n + 1),
                                   {-240.0f + 120.0f * static_cast<float>(n), 0.0f}, {100.0f, 100.0f});
        Image& image = *star.Add<Image>();
        image.SetPicture(n < 2 ? rating.filled : rating.Empty);
        Button& button = *star.Add<Button>();
        button.tintTarget = Ref<Graphic>(&image);
        button.AddHandler([ref = Ref<Rating>(&rating), n] {
            if (ref) {
                ref->StarSelected(n);
            }
        });
        if (n >= 2) {
            // The sparkle of a higher star, hidden once a choice resets the stars.
            // A glint at the star's upper right that leaves the star's face (and its taps) to the star.
            Image& sparkle =
                Icon(runtime, star, "Sparkle", "sparkle", Vec2(1.0f), Vec2(2.0f), {34.0f, 34.0f});
            sparkle.color = Vec4(1.0f, 1.0f, 0.8f, 0.9f);
        }
        rating.Stars.push_back(star);
    }
    Image& rate = PushButton(runtime, panel, "RateButton", "Rate", {0.0f, -150.0f}, kGoColour, rating,
                             [](Rating& r) { r.RateUs(); });
    rate.object().Add<Tween>();
    rating.rateUsButton = rate.object();
    // The close button the panel shows once a star is chosen, beside the rate button.
    Image& close = PushButton(runtime, panel, "Close", "Not now", {0.0f, -250.0f}, kQuietColour, rating,
                              [](Rating& r) { r.CloseRateUs(); });
    rating.CloseButton = close.object();
    // A cross that is always there, in the top-right corner on every screen shape, so the panel can be
    // left before choosing.
    SceneObject& dismiss = runtime.CreateObject("Dismiss", &panel);
    Place(dismiss, Vec2(1.0f), Vec2(-kMargin, -kMargin), {84.0f, 84.0f});
    Image& cross = *dismiss.Add<Image>();
    cross.SetPicture(UiIcons::Get("close"));
    Button& dismissButton = *dismiss.Add<Button>();
    dismissButton.tintTarget = Ref<Graphic>(&cross);
    dismissButton.AddHandler([ref = Ref<Rating>(&rating)] {
        if (ref) {
            ref->CloseRateUs();
        }
    });
    panel.SetActivated(false);
    rating.rateUs = panel;
    return rating;
}

PopUpManager& BuildPopups(Runtime& runtime) {
    SceneObject& root = Layer(runtime, "PopupCanvas", kPopupLayer);
    PopUpManager& popups = *root.Add<PopUpManager>();
    popups.quitScene = flow::kQuitScene;
    SceneObject& layer = Panel(runtime, root, "PopUp");
    SceneObject& window = Widget(runtime, layer, "Quitcontainer", {0.0f, 0.0f}, {700.0f, 420.0f});
    Image& windowFace = *window.Add<Image>();
    windowFace.color = kPanelColour;
    windowFace.SetPicture(UiIcons::PanelFace(700, 420));
    // The window grows from nothing each time it is activated; closing leaves it at scale 0 again.
    window.transform().SetLocalScale(Vec3(0.0f));
    Animation& opening = *window.Add<Animation>();
    opening.useRealTime = true;
    AnimationClip grow("Open");
    grow.Scale("", {{0.0f, Vec3(0.0f)}, {0.2f, Vec3(1.1f)}, {0.3f, Vec3(1.0f)}});
    opening.AddClip(std::move(grow));

    popups.popUpHeadingText = &LayLabel(Label(runtime, window, "Heading", ""), {0.5f, 1.0f}, {0.0f, -30.0f},
                                        {640.0f, 70.0f}, kHeadingFont, Text::Alignment::Center, kTitleColour);
    popups.popUpMessageText = &LayLabel(Label(runtime, window, "Message", ""), Vec2(0.5f), {0.0f, 30.0f},
                                        {620.0f, 160.0f}, kBodyFont);
    // Each way of opening shows one set of buttons along the bottom: OK alone, or a pair.
    popups.okButton = &PushButton(runtime, window, "OK", "OK", {0.0f, -140.0f}, kGoColour, popups,
                                  [](PopUpManager& p) { p.OKPressed(); });
    popups.appQuitYesButton = &PushButton(runtime, window, "Yes", "Yes", {-160.0f, -140.0f}, kStopColour,
                                          popups, [](PopUpManager& p) { p.quitGame(); });
    popups.appQuitNoButton = &PushButton(runtime, window, "No", "No", {160.0f, -140.0f}, kGoColour, popups,
                                         [](PopUpManager& p) { p.OKPressed(); });
    // The rate buttons of this pop-up have no handler of their own: nothing opens the pop-up that way.
    popups.rateYesButton = &PushButton(runtime, window, "RateYes", "Rate", {-160.0f, -140.0f}, kGoColour,
                                       popups, [](PopUpManager&) {});
    popups.rateNeverButton = &PushButton(runtime, window, "RateNever", "Never", {160.0f, -140.0f},
                                         kQuietColour, popups, [](PopUpManager&) {});
    window.SetActivated(false);
    layer.SetActivated(false);
    popups.popUpCanvas = layer;
    popups.Quitcontainer = window;
    return popups;
}

} // namespace scenes
