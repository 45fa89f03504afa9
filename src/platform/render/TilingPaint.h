#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Math.h"
#include "platform/Picture.h"

// Painting square pictures that tile seamlessly (the left edge meets the right, the top the bottom): a
// lattice hash and value noise that wrap at the picture's edge, and a painter that shades every pixel.
// The same values on every start and platform: nothing here reads a clock or the game's random numbers.
namespace tiling {

// A value in 0..1 for the lattice cell (x, y), the same every start, wrapping at `period` cells so noise
// built on it tiles.
float Hash(int x, int y, int period);
// Smooth value noise in 0..1 at pixel (x, y) of a `size`-pixel picture, `cells` lattice cells across.
float Noise(float x, float y, int cells, int size);
// Three octaves of Noise from `cells` cells across: patches with finer detail in them.
float Fractal(float x, float y, int cells, int size);

// A `size` x `size` opaque picture whose pixel (x, y) is `shade(x, y)`, an RGB colour in 0..1 (clamped).
template <class Shade> Picture Paint(int size, Shade shade) {
    Picture picture(size, size);
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec3 c = shade(static_cast<float>(x), static_cast<float>(y));
            std::uint8_t* p = picture.Pixel(x, y);
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = 255;
        }
    }
    return picture;
}

} // namespace tiling
