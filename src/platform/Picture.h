#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture in memory: `width` x `height` pixels, four bytes each (red, green, blue, alpha), rows top to
// bottom with no padding. The one picture type of the game: decoded downloads and pictures our own code
// draws both come as this. A plain value: copy it to keep it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Picture() = default;
    // A transparent black picture of the given size; a size of 0 or less in either direction is empty.
    Picture(int w, int h)
        : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0),
          rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    // True when the byte count matches the size: what every producer must hand out.
    bool valid() const {
        return width >= 0 && height >= 0 &&
               rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
    // The first of the four bytes of pixel (x, y); the caller keeps x and y inside the picture.
    std::uint8_t* Pixel(int x, int y) {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    }
    const std::uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    }
};
