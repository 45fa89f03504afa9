#pragma once

#include "platform/Picture.h"

#include <cstddef>
#include <string>
#include <string_view>

// Turns the bytes of a PNG or JPEG file into an RGBA picture with stb_image. The bytes come from the web,
// so everything else is refused before stb_image sees it: other formats (stb_image knows many more than
// the game needs), and pictures whose declared size would need more memory than a game icon ever does.
// Stateless; main thread only (stb_image reports failures through a process-wide reason).
class StbImageDecoder {
public:
    static constexpr int kMaxSide = 8192;
    static constexpr std::size_t kMaxPixels = std::size_t{4096} * 4096;

    // True and `out` filled on success; false with one line in `error` otherwise, `out` untouched.
    static bool Decode(std::string_view bytes, Picture& out, std::string& error);
};
