#include "engine/http/PictureDecoder.h"

#include "engine/http/JpegTurboPictureDecoder.h"
#include "engine/http/SpngPictureDecoder.h"

#include <cstring>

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

bool PictureDecoder::Decode(std::string_view bytes, PictureBox box, Picture& out, std::string& error) {
    switch (Sniff(bytes)) {
    case Format::Png:
        return DecodePng(bytes, box, out, error);
    case Format::Jpeg:
        return DecodeJpeg(bytes, box, out, error);
    case Format::Unknown:
        break;
    }
    error = "not a PNG or JPEG picture";
    return false;
}

bool PictureDecoder::DecodePng(std::string_view bytes, PictureBox box, Picture& out, std::string& error) {
    return SpngPictureDecoder::Decode(bytes, box, out, error);
}

bool PictureDecoder::DecodeJpeg(std::string_view bytes, PictureBox box, Picture& out, std::string& error) {
    return JpegTurboPictureDecoder::Decode(bytes, box, out, error);
}

std::mutex& PictureDecoder::WholePictureLock() {
    static std::mutex lock;
    return lock;
}
