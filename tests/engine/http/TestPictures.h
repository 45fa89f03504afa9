#pragma once

#include "platform/Picture.h"

#include <cstdint>
#include <string>

// Pictures drawn by the tests and encoded by the tests (stb_image_write for plain files, libspng and
// libjpeg-turbo's encoders for the layouts stb_image_write cannot make), so that no binary file is
// checked in.
namespace TestPictures {

// A picture whose every pixel is a function of its position: (x*40, y*40, x+y, 255 - x).
Picture Gradient(int width, int height);
std::string EncodePng(const Picture& picture);
std::string EncodeJpeg(const Picture& picture, int quality = 95);
// An Adam7-interlaced RGBA PNG.
std::string EncodeInterlacedPng(const Picture& picture);
// A progressive JPEG of the picture's colours, with the encoder's usual scans.
std::string EncodeProgressiveJpeg(const Picture& picture);
// A greyscale progressive JPEG of the picture's red channel, every coefficient in scans of its own and
// refined once: 128 scans.
std::string EncodeJpegWithManyScans(const Picture& picture);
// Left half one colour, right half another.
Picture Halves(int width, int height, const std::uint8_t left[4], const std::uint8_t right[4]);

} // namespace TestPictures
