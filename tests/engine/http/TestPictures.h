#pragma once

#include "platform/Picture.h"

#include <string>

// Pictures drawn by the tests and encoded with stb_image_write, so that no binary file is checked in.
namespace TestPictures {

// A picture whose every pixel is a function of its position: (x*40, y*40, x+y, 255 - x).
Picture Gradient(int width, int height);
std::string EncodePng(const Picture& picture);
std::string EncodeJpeg(const Picture& picture, int quality = 95);

} // namespace TestPictures
