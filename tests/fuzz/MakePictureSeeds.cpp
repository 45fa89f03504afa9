// Writes the picture fuzzers' seed corpus: small PNG and JPEG files of every layout the decoders take,
// drawn and encoded here at build time so that no picture file is checked in.
//   make-picture-seeds PNG_FOLDER JPEG_FOLDER
#include <spng.h>

// jpeglib.h uses FILE and size_t without including their headers.
#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Replaces an existing file. If the folder or file cannot be opened, the stream is already in a
// failed state, the write does nothing and the result is false.
bool Save(const std::filesystem::path& path, const void* bytes, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// A pattern with edges, gradients and a transparent corner, as bytes of the given channel count.
std::vector<std::uint8_t> Pattern(int width, int height, int channels) {
    // The cast makes the whole product a size_t calculation instead of an int one.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * channels];
            // Red rises with x and green with y, blue alternates in blocks of 2 by 2 pixels, and
            // alpha is 0 for the six pixels nearest the top left corner. Division by the full
            // width keeps the ramp under 255: with a width of 8 it runs from 0 to 223.
            const std::uint8_t values[4] = {static_cast<std::uint8_t>(x * 255 / width),
                                            static_cast<std::uint8_t>(y * 255 / height),
                                            static_cast<std::uint8_t>(((x / 2 + y / 2) % 2) * 255),
                                            static_cast<std::uint8_t>(x + y < 3 ? 0 : 255)};
            for (int c = 0; c < channels; ++c) {
                // With two channels the second one is alpha, so it takes entry 3 rather than the
                // green ramp; other layouts use the entries in order.
                p[c] = values[channels == 2 && c == 1 ? 3 : c];
            }
        }
    }
    return pixels;
}

// The name becomes the file name without its extension. Depths of 1 and 16 are packed specially by
// WritePng; palette images must use 8, as their indices are written one byte each.
struct PngSeed {
    const char* name;
    int width, height;
    std::uint8_t colorType, bitDepth, interlace;
};

// Builds the raw pixels in the exact layout the header announces, encodes them in memory and saves
// the result. The size of the data has to match the header, or the encoder refuses it and the
// function returns false.
bool WritePng(const std::filesystem::path& folder, const PngSeed& seed) {
    spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
    // Needed before encoding starts, so that the finished file can be fetched from the context as
    // a buffer.
    spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(seed.width);
    header.height = static_cast<std::uint32_t>(seed.height);
    header.bit_depth = seed.bitDepth;
    header.color_type = seed.colorType;
    header.interlace_method = seed.interlace;
    spng_set_ihdr(context, &header);
    std::vector<std::uint8_t> data;
    if (seed.colorType == SPNG_COLOR_TYPE_INDEXED) {
        spng_plte palette{};
        spng_trns transparency{};
        palette.n_entries = 4;
        transparency.n_type3_entries = 4;
        // Four colours with rising opacity: entry 1 is (80, 195, 30) with alpha 85, entry 3 is
        // (240, 75, 90) with alpha 255. The factors keep each value within a byte for these four.
        for (std::uint32_t i = 0; i < 4; ++i) {
            palette.entries[i] = {static_cast<std::uint8_t>(i * 80), static_cast<std::uint8_t>(255 - i * 60),
                                  static_cast<std::uint8_t>(i * 30), 0};
            transparency.type3_alpha[i] = static_cast<std::uint8_t>(i * 85);
        }
        spng_set_plte(context, &palette);
        spng_set_trns(context, &transparency);
        for (int i = 0; i < seed.width * seed.height; ++i) {
            // Indices must stay below the four palette entries; in an image 4 wide, each row reads
            // 0, 1, 2, 3.
            data.push_back(static_cast<std::uint8_t>(i % 4));
        }
    } else {
        const int channels = seed.colorType == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA   ? 4
                             : seed.colorType == SPNG_COLOR_TYPE_TRUECOLOR       ? 3
                             : seed.colorType == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ? 2
                                                                                 : 1;
        const std::vector<std::uint8_t> pattern = Pattern(seed.width, seed.height, channels);
        if (seed.bitDepth == 16) {
            for (std::uint8_t value : pattern) { // host order, as the encoder takes it
                // Multiplying by 257 repeats the byte in both halves, so the full range is kept: 0
                // stays 0, 128 becomes 32896 and 255 becomes 65535.
                const auto wide = static_cast<std::uint16_t>(value * 257);
                data.insert(data.end(), reinterpret_cast<const std::uint8_t*>(&wide),
                            reinterpret_cast<const std::uint8_t*>(&wide) + 2);
            }
        } else if (seed.bitDepth == 1) {
            // Rows start on a byte boundary, so the width is rounded up: 16 pixels take 2 bytes,
            // and 17 would take 3.
            const int rowBytes = (seed.width + 7) / 8;
            data.assign(static_cast<std::size_t>(rowBytes) * seed.height, 0);
            for (int y = 0; y < seed.height; ++y) {
                for (int x = 0; x < seed.width; ++x) {
                    // PNG puts the leftmost pixel in the highest bit. For a width of 16, x = 8 has
                    // the value 127 and stays black, while x = 9 has 143 and sets bit 0x40 of the
                    // second byte.
                    if (pattern[static_cast<std::size_t>(y) * seed.width + x] > 127) {
                        data[static_cast<std::size_t>(y) * rowBytes + x / 8] |=
                            static_cast<std::uint8_t>(0x80 >> (x % 8));
                    }
                }
            }
        } else {
            data = pattern;
        }
    }
    // The finalize flag also writes the closing chunk, without which the buffer would not be a
    // complete PNG. Zero is the library's success code.
    bool ok = spng_encode_image(context, data.data(), data.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0;
    if (ok) {
        std::size_t size = 0;
        int error = 0;
        void* bytes = spng_get_png_buffer(context, &size, &error);
        ok = bytes != nullptr && Save(folder / (std::string(seed.name) + ".png"), bytes, size);
        // The buffer fetched from the encoder belongs to the caller, and free accepts null if
        // there was none.
        std::free(bytes);
    }
    spng_ctx_free(context);
    return ok;
}

// The restart interval is counted in coded blocks (MCUs), and 0 means no restart markers.
struct JpegSeed {
    const char* name;
    int width, height;
    bool grey, progressive, subsampled, arithmetic;
    unsigned restartInterval;
};

bool WriteJpeg(const std::filesystem::path& folder, const JpegSeed& seed) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler ends the process on a fatal libjpeg error, so such an error does not
    // come back as false; the result reports the saving of the file.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    // Starting from null and 0 lets the library allocate and grow the buffer. Both variables get
    // their final values when compression is finished, so they are read only after that.
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = static_cast<JDIMENSION>(seed.width);
    info.image_height = static_cast<JDIMENSION>(seed.height);
    info.input_components = seed.grey ? 1 : 3;
    info.in_color_space = seed.grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, which must be set by now, and they overwrite
    // the other parameters, so every adjustment comes after this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    // For colour the defaults store chroma at half resolution in both directions; equal factors of
    // 1 give all components full resolution.
    if (!seed.subsampled) {
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    }
    if (seed.progressive) {
        jpeg_simple_progression(&info);
    }
    info.arith_code = seed.arithmetic ? TRUE : FALSE;
    info.restart_interval = seed.restartInterval;
    jpeg_start_compress(&info, TRUE);
    const std::vector<std::uint8_t> pixels = Pattern(seed.width, seed.height, seed.grey ? 1 : 3);
    const std::size_t rowBytes = static_cast<std::size_t>(seed.width) * (seed.grey ? 1 : 3);
    for (int y = 0; y < seed.height; ++y) {
        // The interface takes non-const rows although compression only reads them, hence the cast.
        JSAMPROW rows[1] = {const_cast<std::uint8_t*>(&pixels[static_cast<std::size_t>(y) * rowBytes])};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const bool ok = Save(folder / (std::string(seed.name) + ".jpg"), bytes, size);
    // Destroying the compressor does not release the memory destination's buffer, so it is freed
    // here, after the file has been written.
    std::free(bytes);
    return ok;
}

} // namespace

// Returns 0 when every seed was written, 1 when at least one failed and 2 for a wrong number of
// arguments, so a build step can stop on failure.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-picture-seeds PNG_FOLDER JPEG_FOLDER\n");
        return 2;
    }
    const std::filesystem::path pngFolder = argv[1];
    const std::filesystem::path jpegFolder = argv[2];
    std::filesystem::create_directories(pngFolder);
    std::filesystem::create_directories(jpegFolder);
    const PngSeed pngs[] = {
        {"rgba8", 8, 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, 0},
        {"rgb8-interlaced", 9, 7, SPNG_COLOR_TYPE_TRUECOLOR, 8, 1},
        {"grey8", 5, 5, SPNG_COLOR_TYPE_GRAYSCALE, 8, 0},
        {"grey-alpha8", 6, 3, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, 0},
        {"palette-transparent", 4, 4, SPNG_COLOR_TYPE_INDEXED, 8, 0},
        {"rgba16", 3, 3, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 16, 0},
        {"grey1", 16, 2, SPNG_COLOR_TYPE_GRAYSCALE, 1, 0},
        {"rgba8-wide", 300, 2, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, 0},
    };
    // Sizes such as 17 by 9 do not fill whole 16 by 16 blocks and so give partial blocks at the
    // edges. The restarts seed holds two such blocks, and its interval of 1 puts a marker between
    // them.
    const JpegSeed jpegs[] = {
        {"baseline", 16, 16, false, false, false, false, 0},
        {"subsampled", 17, 9, false, false, true, false, 0},
        {"progressive", 16, 16, false, true, true, false, 0},
        {"grey", 8, 8, true, false, false, false, 0},
        {"restarts", 32, 16, false, false, true, false, 1},
        {"arithmetic", 16, 8, false, false, true, true, 0},
        {"wide", 300, 3, false, false, true, false, 0},
    };
    bool ok = true;
    for (const PngSeed& seed : pngs) {
        // The call stands before && so that one failure does not skip the remaining seeds, while
        // ok still remembers it.
        ok = WritePng(pngFolder, seed) && ok;
    }
    for (const JpegSeed& seed : jpegs) {
        ok = WriteJpeg(jpegFolder, seed) && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "make-picture-seeds: could not write every seed\n");
        return 1;
    }
    return 0;
}
