// libFuzzer target for the picture decoders, one build per format (FE_FUZZ_JPEG picks JPEG): any bytes
// must decode into a well-formed picture inside the limits and the box, or be refused with a reason and
// the output untouched. Under AddressSanitizer any read or write outside a buffer ends the run, and the
// run's allocation limit catches a decode that allocates past what the limits allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/http/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Both ways of asking, told apart by the input itself so a crash reproduces from its file alone.
    const PictureBox box = size % 2 == 0 ? PictureBox{140, 140} : PictureBox{};
    Picture picture;
    std::string error;
#ifdef FE_FUZZ_JPEG
    const bool decoded = PictureDecoder::DecodeJpeg(bytes, box, picture, error);
#else
    const bool decoded = PictureDecoder::DecodePng(bytes, box, picture, error);
#endif
    if (decoded) {
        if (!picture.valid() || picture.empty() || picture.width > PictureDecoder::kMaxSide ||
            picture.height > PictureDecoder::kMaxSide || (box.width > 0 && picture.width > box.width) ||
            (box.height > 0 && picture.height > box.height) || !error.empty()) {
            std::abort();
        }
    } else if (error.empty() || !picture.rgba.empty() || picture.width != 0 || picture.height != 0) {
        std::abort();
    }
    return 0;
}
