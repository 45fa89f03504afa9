/*
 * Decodes a PNG into a scaled RGBA picture, row by row unless the file is interlaced. Decode
 * filters the file through ImageChunksOf, has libspng check the header, and settles how much
 * memory it will hold before allocating for pixels. Rows then go top to bottom into a
 * PictureShrinker. The output is assigned in the last step, so a failure leaves it as it was.
 */
#include "engine/http/SpngPictureDecoder.h"

#include "engine/http/PictureDecoder.h"
#include "engine/http/PictureShrinker.h"

#include <spng.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// Yields 0 when fewer than four bytes remain; ImageChunksOf then catches the cut-off chunk with
// its frame test. Bytes 00 00 01 2C give 300.
std::uint32_t ReadBigEndian(std::string_view bytes, std::size_t at) {
    if (bytes.size() < at + 4) {
        return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::string Why(const char* prefix, int code) {
    return std::string(prefix) + spng_strerror(code);
}

} // namespace

std::string SpngPictureDecoder::ImageChunksOf(std::string_view png) {
    constexpr std::size_t kSignature = 8;
    constexpr std::size_t kFrame = 12; // length, type and CRC around the data
    std::string kept(png.substr(0, kSignature));
    std::size_t at = kSignature;
    while (at < png.size()) {
        const std::size_t length = ReadBigEndian(png, at);
        // The first test keeps the subtraction in the second from wrapping below zero. With 20
        // bytes left, a length of 8 fits and 9 counts as truncated.
        if (png.size() - at < kFrame || length > png.size() - at - kFrame) {
            kept.append(png.substr(at));
            break;
        }
        const std::string_view type = png.substr(at + 4, 4);
        // Bit 5 of the first letter clear: a critical chunk.
        const bool critical = (static_cast<unsigned char>(type[0]) & 0x20) == 0;
        // The 'I' of IDAT is 0x49, bit clear, so it is kept; the 't' of tEXt is 0x74, bit set, so
        // it is dropped. tRNS would go the same way, and transparency with it, without the name
        // test.
        if (critical || type == "tRNS") {
            kept.append(png.substr(at, kFrame + length));
        }
        at += kFrame + length;
    }
    return kept;
}

bool SpngPictureDecoder::Decode(std::string_view original, PictureBox box, Picture& out, std::string& error,
                                std::size_t maxHeldBytes) {
    // libspng reads from this buffer without copying it, so it is declared before the context and
    // destroyed after it.
    const std::string bytes = ImageChunksOf(original);
    std::unique_ptr<spng_ctx, ContextFree> owner(spng_ctx_new(0));
    spng_ctx* context = owner.get();
    if (context == nullptr) {
        error = "undecodable picture: out of memory";
        return false;
    }
    // Before the buffer is even set: every allocation for the picture is checked against these.
    spng_set_image_limits(context, PictureDecoder::kMaxSide, PictureDecoder::kMaxSide);
    spng_set_chunk_limits(context, PictureDecoder::kMaxPngChunkBytes,
                          PictureDecoder::kMaxPngCachedChunkBytes);
    spng_set_option(context, SPNG_CHUNK_COUNT_LIMIT, PictureDecoder::kMaxPngChunks);
    int result = spng_set_png_buffer(context, bytes.data(), bytes.size());
    spng_ihdr header{};
    if (result == 0) {
        result = spng_get_ihdr(context, &header);
    }
    if (result == SPNG_EUSER_WIDTH || result == SPNG_EUSER_HEIGHT) {
        // The header's own sizes (IHDR follows the signature and the chunk's length and type).
        error = "picture too large: " + std::to_string(ReadBigEndian(bytes, 16)) + "x" +
                std::to_string(ReadBigEndian(bytes, 20));
        return false;
    }
    if (result != 0) {
        error = Why("unreadable picture: ", result);
        return false;
    }
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    std::size_t imageBytes = 0;
    result = spng_decoded_image_size(context, SPNG_FMT_RGBA8, &imageBytes);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (result != 0 || width <= 0 || height <= 0 ||
        imageBytes != rowBytes * static_cast<std::size_t>(height)) {
        error = result != 0 ? Why("unreadable picture: ", result) : "unreadable picture: inconsistent size";
        return false;
    }
    int fittedWidth = 0;
    int fittedHeight = 0;
    PictureShrinker::Fit(width, height, box, fittedWidth, fittedHeight);
    const bool whole = header.interlace_method != SPNG_INTERLACE_NONE;
    // The scaled picture, plus the full one if interlaced: a 1024x1024 source fitted to 256x256
    // counts 262144 bytes, or 4456448 when interlaced.
    const std::size_t held =
        static_cast<std::size_t>(fittedWidth) * static_cast<std::size_t>(fittedHeight) * 4 +
        (whole ? imageBytes : 0);
    if (held > maxHeldBytes) {
        error = PictureDecoder::TooLargeToDecode(width, height, held);
        return false;
    }
    PictureShrinker shrinker(width, height, fittedWidth, fittedHeight);

    if (whole) {
        // Interlaced rows arrive in seven passes over the whole picture: decode it whole, then scale.
        std::lock_guard turn(PictureDecoder::WholePictureLock());
        // Declared after the lock, so the buffer is freed before the next thread gets its turn.
        std::vector<std::uint8_t> whole(imageBytes);
        result = spng_decode_image(context, whole.data(), whole.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        if (result != 0) {
            error = Why("undecodable picture: ", result);
            return false;
        }
        for (int y = 0; y < height; ++y) {
            shrinker.AddRow(whole.data() + rowBytes * static_cast<std::size_t>(y));
        }
    } else {
        // Progressive mode needs no output buffer here: this call prepares the context for
        // spng_decode_row.
        result = spng_decode_image(context, nullptr, 0, SPNG_FMT_RGBA8,
                                   SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
        std::vector<std::uint8_t> row(rowBytes);
        while (result == 0) {
            result = spng_decode_row(context, row.data(), row.size());
            if (result == 0 || result == SPNG_EOI) {
                shrinker.AddRow(row.data()); // the last row comes with SPNG_EOI
            }
        }
        // SPNG_EOI is the normal end, not an error to show, so a picture that ends with the wrong
        // number of rows is reported as SPNG_EOF.
        if (result != SPNG_EOI || shrinker.rowsAdded() != height) {
            error = Why("undecodable picture: ", result == SPNG_EOI ? SPNG_EOF : result);
            return false;
        }
    }
    out = shrinker.Take();
    return true;
}
