/*
 * Lays out a loading screen on the canvas it is given: title, optional heading, progress bar and
 * percentage. The parts are made first, then handed with the duration to a LoadingBar on the bar
 * object. Nothing here advances the progress; the screen is only set to its starting state.
 */
#include "scenes/screens/LoadingScreen.h"

#include "flow/LoadingBar.h"
#include "scenes/FlowWidgets.h"

namespace scenes {

namespace {

const Vec2 kBar{720.0f, 44.0f};
// The fill sits this far inside the bar's rim.
constexpr float kRim = 6.0f;
const Vec4 kTrackColour{0.07f, 0.09f, 0.15f, 1.0f};

} // namespace

void BuildLoadingScreen(Runtime& runtime, SceneObject& canvas, const std::string& heading, float seconds) {
    ScreenCanvas(canvas);
    Backdrop(canvas, kScreenColour);
    LayLabel(Label(runtime, &canvas, "Title", "Family Errands"), {0.5f, 1.0f}, {0.0f, -100.0f},
             {900.0f, 100.0f}, 80, Text::Alignment::Center, kTitleColour);
    // With no heading the label is not created at all; the other parts have fixed offsets and stay
    // where they are.
    if (!heading.empty()) {
        LayLabel(Label(runtime, &canvas, "Heading", heading), Vec2(0.5f), {0.0f, 110.0f}, {800.0f, 70.0f},
                 kTitleFont);
    }
    LayLabel(Label(runtime, &canvas, "Loading", "Loading..."), Vec2(0.5f), {0.0f, 20.0f}, {800.0f, 60.0f},
             kHeadingFont);

    // A dark rounded track with a lighter rim, and inside it a green face that grows from the left.
    SceneObject& bar = runtime.CreateObject("Progress", &canvas);
    Place(bar, Vec2(0.5f), {0.0f, -60.0f}, kBar);
    Image& track = *bar.Add<Image>();
    track.SetPicture(UiIcons::PanelFace(static_cast<int>(kBar.x), static_cast<int>(kBar.y)));
    // The added alpha is 0, so the track stays opaque: (0.19, 0.23, 0.35, 1).
    track.color = kTrackColour + Vec4(0.12f, 0.14f, 0.2f, 0.0f);
    track.catchesTaps = false;
    SceneObject& fillObject = runtime.CreateObject("Fill", &bar);
    // The rim is taken off both sides: 720 - 12 by 44 - 12 gives 708 by 32. Whole numbers matter,
    // as the picture size below is cut to int.
    const Vec2 inner = kBar - Vec2(2.0f * kRim);
    Place(fillObject, Vec2(0.5f), Vec2(0.0f), inner);
    Image& fill = *fillObject.Add<Image>();
    fill.SetPicture(UiIcons::ButtonFace(static_cast<int>(inner.x), static_cast<int>(inner.y)));
    fill.color = kGoColour + Vec4(0.1f, 0.15f, 0.06f, 0.0f);
    fill.catchesTaps = false;
    // Starts empty, to agree with the "0%" label.
    fill.SetFill(0.0f);
    Text& percent = Label(runtime, &canvas, "Percent", "0%");
    LayLabel(percent, Vec2(0.5f), {0.0f, -118.0f}, {300.0f, 50.0f}, kBodyFont, Text::Alignment::Center,
             kTitleColour);

    LoadingBar& loading = *bar.Add<LoadingBar>();
    loading.fill = &fill;
    loading.percent = &percent;
    loading.seconds = seconds;
}

} // namespace scenes
