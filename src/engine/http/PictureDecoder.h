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
// at a time in the process.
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

    enum class Format { Unknown, Png, Jpeg };
    static Format Sniff(std::string_view bytes);

    // By the signature: PNG or JPEG, anything else refused ("not a PNG or JPEG picture").
    static bool Decode(std::string_view bytes, PictureBox box, Picture& out, std::string& error);
    static bool DecodePng(std::string_view bytes, PictureBox box, Picture& out, std::string& error);
    static bool DecodeJpeg(std::string_view bytes, PictureBox box, Picture& out, std::string& error);

    // Held by a decode while it keeps a whole full-size picture (or its coefficients) in memory, so that
    // two such decodes never add up.
    static std::mutex& WholePictureLock();
};
