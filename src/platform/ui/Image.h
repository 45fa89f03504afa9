#pragma once

#include <memory>
#include <utility>

#include "platform/Picture.h"
#include "platform/ui/Graphic.h"

// A picture on the UI, tinted by `color`; without a picture it is a plain rectangle of that colour
// (panels, fades). Pictures are shared, not copied: giving one image's picture to another is cheap.
class Image : public Graphic {
public:
    std::shared_ptr<const Picture> picture;
    // Degrees the drawn picture is turned counter-clockwise about the widget's pivot (a pointer turned
    // towards what it points at). Drawing only: layout and taps keep the unturned rectangle.
    float rotation = 0.0f;

    void SetPicture(const Picture& value) { picture = std::make_shared<const Picture>(value); }
    void SetPicture(std::shared_ptr<const Picture> value) { picture = std::move(value); }
    bool HasPicture() const { return picture && !picture->empty(); }

    // The share of the picture drawn, filled from the left: 0..1; other values are clamped and NaN is
    // refused (the old amount kept).
    float Fill() const { return m_fill; }
    void SetFill(float amount);

private:
    float m_fill = 1.0f;
};
