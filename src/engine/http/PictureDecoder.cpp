/*
 * Recognises a picture by its leading bytes, not by a name or a declared type, and passes it with
 * its limits to the decoder for that format. It also holds what the format decoders share: the
 * wording of one refusal and the lock for decodes that keep a whole picture.
 */
#include "engine/http/PictureDecoder.h"

#include "engine/http/JpegTurboPictureDecoder.h"
#include "engine/http/SpngPictureDecoder.h"

#include <cstring>

// Each length is tested before the bytes are looked at, so empty or short input comes out as
// Unknown.
PictureDecoder::Format PictureDecoder::Sniff(std::string_view bytes) {
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) {
        return Format::Png;
    }
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF) {
        return Format::Jpeg;
    }
    return Format::Unknown;
}

bool PictureDecoder::Decode(std::string_view bytes, PictureBox box, Picture& out, std::string& error,
                            std::size_t maxHeldBytes) {
    switch (Sniff(bytes)) {
    case Format::Png:
        return DecodePng(bytes, box, out, error, maxHeldBytes);
    case Format::Jpeg:
        return DecodeJpeg(bytes, box, out, error, maxHeldBytes);
    case Format::Unknown:
        break;
    }
    error = "not a PNG or JPEG picture";
    return false;
}

bool PictureDecoder::DecodePng(std::string_view bytes, PictureBox box, Picture& out, std::string& error,
                               std::size_t maxHeldBytes) {
    return SpngPictureDecoder::Decode(bytes, box, out, error, maxHeldBytes);
}

bool PictureDecoder::DecodeJpeg(std::string_view bytes, PictureBox box, Picture& out, std::string& error,
                                std::size_t maxHeldBytes) {
    return JpegTurboPictureDecoder::Decode(bytes, box, out, error, maxHeldBytes);
}

// Rounds up to whole KiB: 1024 bytes read as 1, 1025 as 2.
std::string PictureDecoder::TooLargeToDecode(long long width, long long height, std::size_t bytes) {
    return "picture too large to decode: " + std::to_string(width) + "x" + std::to_string(height) +
           " needs " + std::to_string((bytes + 1023) / 1024) + " KiB at once";
}

// A function-local static is created once, on first use, even with several threads calling, so all
// callers get the same mutex.
std::mutex& PictureDecoder::WholePictureLock() {
    static std::mutex lock;
    return lock;
}
