/*
 * Draws synthetic RGBA pictures and encodes them in memory, returning the file's bytes as a
 * string. The stb_image_write encoders push their output through a callback into that string. The
 * libspng and libjpeg ones fill a heap buffer, which is copied into the string and then freed.
 * Nothing is shared between calls, so a picture gives the same pixels wherever a test draws it.
 */
#include "TestPictures.h"

#include <stb/stb_image_write.h>

#include <spng.h>

// jpeglib.h uses FILE and size_t without including their headers.
#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// `context` is the output string of the calling encoder. The writer may deliver a file in several
// pieces, so each is appended to what came before.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

} // namespace

namespace TestPictures {

Picture Gradient(int width, int height) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.Pixel(x, y);
            // The casts wrap at 256: x = 7 gives 280, stored as 24. Alpha falls to 0 at x = 255
            // and is 255 again at x = 256.
            p[0] = static_cast<std::uint8_t>(x * 40);
            p[1] = static_cast<std::uint8_t>(y * 40);
            p[2] = static_cast<std::uint8_t>(x + y);
            p[3] = static_cast<std::uint8_t>(255 - x);
        }
    }
    return picture;
}

std::string EncodePng(const Picture& picture) {
    std::string out;
    // The last argument is the distance between rows in bytes; rows are packed, so it is four
    // bytes a pixel.
    stbi_write_png_to_func(&Append, &out, picture.width, picture.height, 4, picture.rgba.data(),
                           picture.width * 4);
    return out;
}

std::string EncodeJpeg(const Picture& picture, int quality) {
    std::string out;
    // The writer takes four channels but ignores the alpha.
    stbi_write_jpg_to_func(&Append, &out, picture.width, picture.height, 4, picture.rgba.data(), quality);
    return out;
}

} // namespace TestPictures

namespace TestPictures {

// Returns an empty string if encoding fails, and frees the context either way.
std::string EncodeInterlacedPng(const Picture& picture) {
    spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
    // Makes libspng collect the file in its own buffer, which spng_get_png_buffer needs later.
    // This and the header have to be set before encoding starts.
    spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(picture.width);
    header.height = static_cast<std::uint32_t>(picture.height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    header.interlace_method = SPNG_INTERLACE_ADAM7;
    spng_set_ihdr(context, &header);
    std::string out;
    // SPNG_FMT_PNG says that the pixels already have the layout given in the header, and FINALIZE
    // writes the closing chunk.
    if (spng_encode_image(context, picture.rgba.data(), picture.rgba.size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) == 0) {
        std::size_t size = 0;
        int error = 0;
        void* bytes = spng_get_png_buffer(context, &size, &error);
        if (bytes != nullptr) {
            // The buffer belongs to the caller once fetched, so it is copied and freed here.
            out.assign(static_cast<const char*>(bytes), size);
            std::free(bytes);
        }
    }
    spng_ctx_free(context);
    return out;
}

namespace {

// Writes a progressive JPEG, with the library's usual scans if `scans` is empty and with exactly
// those given otherwise. With `grey` only the first channel is used.
std::string EncodeWithLibjpeg(const Picture& picture, bool grey, const std::vector<jpeg_scan_info>& scans) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler ends the process on a fatal error, so no return codes are checked
    // below.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    // Starting from null and 0, the library allocates and grows the buffer itself.
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = grey ? 1 : 4;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_RGBA;
    // The defaults depend on the input colour space, so that is set first; quality, sampling and
    // scans would be overwritten if they came earlier.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    for (int c = 0; c < info.num_components; ++c) { // full colour resolution, as stb_image_write keeps it
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    if (scans.empty()) {
        jpeg_simple_progression(&info);
    } else {
        // The library keeps this pointer rather than a copy, so `scans` must live until
        // compression is finished.
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    // The library wants non-const rows, so the source is copied; for grey, one byte in four is
    // picked out.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width) * (grey ? 1 : 4));
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* source = picture.Pixel(0, y);
        if (grey) {
            for (int x = 0; x < picture.width; ++x) {
                row[static_cast<std::size_t>(x)] = source[static_cast<std::size_t>(x) * 4];
            }
        } else {
            std::memcpy(row.data(), source, row.size());
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the output and sets the final `bytes` and `size`. Destroying the
    // compressor leaves that buffer to the caller.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    return out;
}

} // namespace

std::string EncodeProgressiveJpeg(const Picture& picture) {
    return EncodeWithLibjpeg(picture, false, {});
}

std::string EncodeJpegWithManyScans(const Picture& picture) {
    std::vector<jpeg_scan_info> scans;
    // Adds a scan of one component, covering coefficients `first` to `last`; `high` and `low` are
    // the previous and the new bit position.
    auto scan = [&scans](int first, int last, int high, int low) {
        jpeg_scan_info info{};
        info.comps_in_scan = 1;
        info.component_index[0] = 0;
        info.Ss = first;
        info.Se = last;
        info.Ah = high;
        info.Al = low;
        scans.push_back(info);
    };
    // The first 64 scans send one coefficient each without its lowest bit.
    scan(0, 0, 0, 1);
    for (int k = 1; k < 64; ++k) {
        scan(k, k, 0, 1);
    }
    // Another 64 refine them from bit position 1 to 0, which adds the missing bit and makes 128
    // scans.
    scan(0, 0, 1, 0);
    for (int k = 1; k < 64; ++k) {
        scan(k, k, 1, 0);
    }
    return EncodeWithLibjpeg(picture, true, scans);
}

Picture Halves(int width, int height, const std::uint8_t left[4], const std::uint8_t right[4]) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // An odd width gives the middle column to the right: 3 pixels split into 1 and 2.
            std::memcpy(picture.Pixel(x, y), x < width / 2 ? left : right, 4);
        }
    }
    return picture;
}

} // namespace TestPictures
