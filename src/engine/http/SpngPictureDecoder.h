#pragma once

#include "platform/Picture.h"
#include "platform/PictureBox.h"

#include <cstddef>
#include <string>
#include <string_view>

// PictureDecoder's PNG half, on libspng, with the limits of PictureDecoder. Only the chunks that make the
// picture reach the library (ImageChunksOf): text, colour profiles and the like are dropped first, since
// the library inflates compressed ones whole whatever its chunk limits say. Any thread.
class SpngPictureDecoder {
public:
    static bool Decode(std::string_view bytes, PictureBox box, Picture& out, std::string& error,
                       std::size_t maxHeldBytes);

    // The PNG with only its signature and the chunks IHDR, PLTE, tRNS, IDAT and IEND (and any other
    // critical chunk, which the library then refuses), in their order. A chunk that runs past the end of
    // the file is kept as it is, for the library to refuse as truncated.
    static std::string ImageChunksOf(std::string_view png);
};
