#include "TestPictures.h"

#include <stb/stb_image_write.h>

namespace {

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

} // namespace

namespace TestPictures {

Picture Gradient(int width, int height) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.Pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 40);
            p[1] = static_cast<std::uint8_t>(y * 40);
            p[2] = static_cast<std::uint8_t>(x + y);
            p[3] = static_cast<std::uint8_t>(255 - x);
        }
    }
    return picture;
}

std::string EncodePng(const Picture& picture) {
    std::string out;
    stbi_write_png_to_func(&Append, &out, picture.width, picture.height, 4, picture.rgba.data(),
                           picture.width * 4);
    return out;
}

std::string EncodeJpeg(const Picture& picture, int quality) {
    std::string out;
    stbi_write_jpg_to_func(&Append, &out, picture.width, picture.height, 4, picture.rgba.data(), quality);
    return out;
}

} // namespace TestPictures
