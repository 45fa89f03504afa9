#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPlacement.h"
#include "scenes/art/UiIcons.h"

// Small builders for the screens of the game flow: plain objects, labels and buttons bound to a
// component's handler, and the greybox look every screen shares. A handler bound through BindPress does
// nothing once its component is gone.
//
// Layout is in canvas units at the 1280 x 720 reference. A wide phone (19.5:9) shows about 1410 x 650
// units and a 4:3 tablet about 1110 x 830, so a screen's middle content keeps within 1100 x 640 and what
// belongs to an edge or a corner is anchored there.
namespace scenes {

// The greybox palette: light text on dark panels and saturated buttons, readable at a glance.
inline const Vec4 kScreenColour{0.11f, 0.14f, 0.22f, 1.0f};
inline const Vec4 kPanelColour{0.19f, 0.23f, 0.33f, 1.0f};
inline const Vec4 kDimColour{0.0f, 0.0f, 0.0f, 0.75f};
inline const Vec4 kTextColour{1.0f, 1.0f, 1.0f, 1.0f};
inline const Vec4 kTitleColour{1.0f, 0.84f, 0.3f, 1.0f};
inline const Vec4 kGoColour{0.16f, 0.6f, 0.28f, 1.0f};
inline const Vec4 kPlainColour{0.2f, 0.42f, 0.78f, 1.0f};
inline const Vec4 kStopColour{0.74f, 0.22f, 0.22f, 1.0f};
inline const Vec4 kQuietColour{0.36f, 0.4f, 0.48f, 1.0f};

inline constexpr int kTitleFont = 64;
inline constexpr int kHeadingFont = 44;
inline constexpr int kBodyFont = 28;
inline constexpr int kButtonFont = 30;

// Where the corner margin of edge-anchored widgets lies, in canvas units.
inline constexpr float kMargin = 24.0f;

inline SceneObject& Node(Runtime& runtime, SceneObject* parent, std::string name, bool active = true) {
    SceneObject& object = runtime.CreateObject(std::move(name), parent);
    object.SetActivated(active);
    return object;
}

inline Text& Label(Runtime& runtime, SceneObject* parent, std::string name, std::string text) {
    Text& label = *runtime.CreateObject(std::move(name), parent).Add<Text>();
    label.text = std::move(text);
    return label;
}

// A button object with a label child "Text".
inline Button& PushButton(Runtime& runtime, SceneObject* parent, std::string name, std::string caption) {
    SceneObject& object = runtime.CreateObject(std::move(name), parent);
    Button& button = *object.Add<Button>();
    Label(runtime, &object, "Text", std::move(caption));
    return button;
}

template <class T> void BindPress(Button& button, T& component, std::function<void(T&)> handler) {
    button.AddHandler([target = Ref<T>(component), handler = std::move(handler)] {
        if (T* live = target.get()) {
            handler(*live);
        }
    });
}

// The object's UiPlacement, made if it has none.
inline UiPlacement& RectOf(SceneObject& object) {
    UiPlacement* rect = object.Get<UiPlacement>();
    return rect ? *rect : *object.Add<UiPlacement>();
}

// A fixed-size widget at one point of its parent (0..1 each way): the same point of the widget sits
// there, moved by `position`. So Place(o, {1, 1}, {-24, -24}, size) keeps a widget 24 units inside the
// top-right corner on every screen shape, and an anchor of {0.5, 0.5} centres it.
inline UiPlacement& Place(SceneObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    UiPlacement& rect = RectOf(object);
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchorOffset = position;
    rect.size = size;
    return rect;
}

// Covers the parent, `inset` units in from each side: {left, bottom, right, top}.
inline UiPlacement& Fill(SceneObject& object, Vec4 inset = Vec4(0.0f)) {
    UiPlacement& rect = RectOf(object);
    rect.Stretch();
    rect.SetMinCorner(Vec2(inset.x, inset.y));
    rect.SetMaxCorner(Vec2(-inset.z, -inset.w));
    return rect;
}

// A plain coloured rectangle behind the object's own widgets. One that catches taps blocks whatever lies
// under it (a modal panel); one that does not is only a backing for a label or a picture.
inline Image& Backdrop(SceneObject& object, const Vec4& colour, bool catchesTaps = true) {
    Image& image = *object.Add<Image>();
    image.color = colour;
    image.catchesTaps = catchesTaps;
    return image;
}

// The root of a screen's UI layer: scaled with the screen from the 1280 x 720 reference.
inline Canvas& ScreenCanvas(SceneObject& root) {
    Canvas* canvas = root.Get<Canvas>();
    return canvas ? *canvas : *root.Add<Canvas>();
}

inline Text& Style(Text& label, int fontSize, Text::Alignment alignment = Text::Alignment::Center,
                   const Vec4& colour = kTextColour) {
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = colour;
    return label;
}

// Gives a button made with a caption child "Text" (PushButton and the screens' own button makers) its
// face: an Image of `colour` that the button tints and that catches its taps, and the caption filling
// the face a little inside its edges. A button of a fixed size gets the rounded, shaded face drawn for
// that size (the painter darkens it while held); one that stretches stays a plain rectangle.
inline Button& Face(Button& button, const Vec4& colour, int fontSize = kButtonFont) {
    SceneObject& object = button.object();
    Image* image = object.Get<Image>();
    if (!image) {
        image = object.Add<Image>();
    }
    image->color = colour;
    if (const UiPlacement* rect = object.Get<UiPlacement>();
        rect && rect->anchorMin == rect->anchorMax && rect->size.x >= 8.0f && rect->size.y >= 8.0f) {
        image->SetPicture(UiIcons::ButtonFace(static_cast<int>(std::lround(rect->size.x)),
                                              static_cast<int>(std::lround(rect->size.y))));
    }
    button.tintTarget = Ref<Graphic>(image);
    if (SceneObject* caption = object.FindChild("Text")) {
        Fill(*caption, Vec4(8.0f, 4.0f, 8.0f, 4.0f));
        if (Text* text = caption->Get<Text>()) {
            Style(*text, fontSize);
        }
    }
    return button;
}

// A picture of the interface (UiIcons) placed as Place does; it leaves taps to what lies under it.
inline Image& Icon(Runtime& runtime, SceneObject& parent, std::string name, std::string_view icon,
                   Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    Image& image = *object.Add<Image>();
    image.SetPicture(UiIcons::Get(icon));
    image.catchesTaps = false;
    Place(object, anchor, position, size);
    return image;
}

// A button placed as Place does, with its face.
inline Button& LayButton(Button& button, Vec2 anchor, Vec2 position, Vec2 size, const Vec4& colour,
                         int fontSize = kButtonFont) {
    Place(button.object(), anchor, position, size);
    return Face(button, colour, fontSize);
}

// A label placed as Place does, with its size, alignment and colour.
inline Text& LayLabel(Text& label, Vec2 anchor, Vec2 position, Vec2 size, int fontSize,
                      Text::Alignment alignment = Text::Alignment::Center, const Vec4& colour = kTextColour) {
    Place(label.object(), anchor, position, size);
    return Style(label, fontSize, alignment, colour);
}

} // namespace scenes
