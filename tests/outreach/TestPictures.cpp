/*
 * Encodes a square of one opaque colour as PNG in memory, for tests that need real picture bytes.
 */
#include "TestPictures.h"

#include <stb/stb_image_write.h>

#include <vector>

std::string SolidPng(unsigned char red, unsigned char green, unsigned char blue, int size) {
    std::vector<unsigned char> pixels;
    for (int n = 0; n < size * size; ++n) {
        pixels.insert(pixels.end(), {red, green, blue, 255});
    }
    std::string out;
    // The writer may call back several times, so the pieces are appended. A row takes size * 4
    // bytes, 32 for size 8.
    stbi_write_png_to_func(
        [](void* context, void* data, int length) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(length));
        },
        &out, size, size, 4, pixels.data(), size * 4);
    return out;
}
