/*
 * Decodes a PNG or JPEG held in memory through a row of checks, cheapest first: signature, file
 * length, header size, then the pixels themselves. Each failure returns early with its reason in
 * the error. The output is written only after the last check, from a buffer that stb_image owns.
 */
#include "engine/http/StbImageDecoder.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>
#include <memory>

namespace {

bool IsPng(std::string_view bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

bool IsJpeg(std::string_view bytes) {
    // The casts matter where char is signed: 0xFF would otherwise compare as -1 and never match.
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

std::string Reason(const char* prefix) {
    const char* why = stbi_failure_reason();
    return std::string(prefix) + (why != nullptr ? why : "unknown reason");
}

} // namespace

bool StbImageDecoder::Decode(std::string_view bytes, Picture& out, std::string& error) {
    if (!IsPng(bytes) && !IsJpeg(bytes)) {
        error = "not a PNG or JPEG picture";
        return false;
    }
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "picture file too large";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
        error = Reason("unreadable picture: ");
        return false;
    }
    // Checked before decoding: the header alone decides how much stb_image would allocate.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMaxPixels) {
        error = "picture too large: " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // The 4 asks for RGBA whatever the file holds; `channels` still receives the file's own count.
    // The deleter hands the buffer back to stb_image on each return path.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4), &stbi_image_free);
    if (!pixels) {
        error = Reason("undecodable picture: ");
        return false;
    }
    // The load wrote both sizes anew, and the copy below trusts them for its length.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "picture size changed while decoding";
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels.get(), pixels.get() + size);
    return true;
}
