#pragma once

#include "platform/Picture.h"
#include "platform/PictureBox.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

// Turns the bytes of a downloaded PNG or JPEG into an RGBA picture fitted into a box. The bytes come
// from a server we do not control, so they go only to libraries hardened for hostile input (libspng for
// PNG, libjpeg-turbo for JPEG), with every limit set before either allocates anything for the picture:
// a side over kMaxSide, a chunk or metadata over the PNG limits, a JPEG that needs more than kMaxJpegMemory
// or has more than kMaxJpegScans scans are refused. Pictures are scaled down while they decode
// (PictureShrinker), so a large picture for a small box never exists whole in memory, except for the
// formats that need the whole picture before any row (interlaced PNG, progressive JPEG): those decode one
// at a time in the process. A decode that would hold more than `maxHeldBytes` at once (the scaled
// picture, and the whole picture or all its coefficients for those formats) is refused from the header
// alone, before anything is allocated for it: a 4096x4096 progressive JPEG keeps 48 MiB of coefficients
// whatever size it is decoded to.
//
// Every function is safe to call from any thread, on any bytes: true and `out` filled, or false with one
// line in `error` and `out` untouched. Never aborts, never writes to the console.
class PictureDecoder {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr std::size_t kMaxPngChunkBytes = std::size_t{4} * 1024 * 1024;
    static constexpr std::size_t kMaxPngCachedChunkBytes = std::size_t{1} * 1024 * 1024;
    static constexpr int kMaxPngChunks = 256;
    // A progressive JPEG keeps all its coefficients: 64 MiB covers the largest picture in 4:2:0.
    static constexpr long kMaxJpegMemory = 64L * 1024 * 1024;
    static constexpr int kMaxJpegScans = 64;
    static constexpr std::size_t kMaxHeldBytes = std::size_t{32} * 1024 * 1024;

    enum class Format { Unknown, Png, Jpeg };
    static Format Sniff(std::string_view bytes);

    // By the signature: PNG or JPEG, anything else refused ("not a PNG or JPEG picture").
    static bool Decode(std::string_view bytes, PictureBox box, Picture& out, std::string& error,
                       std::size_t maxHeldBytes = kMaxHeldBytes);
    static bool DecodePng(std::string_view bytes, PictureBox box, Picture& out, std::string& error,
                          std::size_t maxHeldBytes = kMaxHeldBytes);
    static bool DecodeJpeg(std::string_view bytes, PictureBox box, Picture& out, std::string& error,
                           std::size_t maxHeldBytes = kMaxHeldBytes);

    // Held by a decode while it keeps a whole full-size picture (or its coefficients) in memory, so that
    // two such decodes never add up.
    static std::mutex& WholePictureLock();

    // The refusal of a decode over maxHeldBytes: "picture too large to decode: WxH needs N KiB at once".
    static std::string TooLargeToDecode(long long width, long long height, std::size_t bytes);
};
