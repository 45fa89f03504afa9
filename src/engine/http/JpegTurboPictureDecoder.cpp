#include "engine/http/JpegTurboPictureDecoder.h"

#include "engine/http/PictureDecoder.h"
#include "engine/http/PictureShrinker.h"

// jpeglib.h uses FILE and size_t without including their headers.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// The library reports fatal errors through error_exit, which must not return: it jumps back to the
// decode below. Everything that lives across the jump is in this struct, owned by the caller of the
// function that calls setjmp, so no local of that function is left indeterminate and the jump skips no
// frame of ours (it only ever leaves the library's own C frames).
struct Session {
    jpeg_decompress_struct info{};
    struct Errors {
        jpeg_error_mgr base{};
        std::jmp_buf jump{};
        char message[JMSG_LENGTH_MAX] = {};
    } errors;
    jpeg_progress_mgr progress{};
    bool created = false;
    std::unique_lock<std::mutex> wholeTurn;
    std::optional<PictureShrinker> shrinker;
    std::vector<std::uint8_t> row;

    ~Session() {
        if (created) {
            jpeg_destroy_decompress(&info);
        }
    }
};

Session::Errors& ErrorsOf(j_common_ptr info) {
    // `base` is the first member: the library hands back the pointer we gave it.
    return *reinterpret_cast<Session::Errors*>(info->err);
}

[[noreturn]] void Fail(j_common_ptr info) {
    Session::Errors& errors = ErrorsOf(info);
    (*info->err->format_message)(info, errors.message);
    std::longjmp(errors.jump, 1);
}

// Level -1 is a warning: damaged data the library would patch over. The rest is tracing.
void OnMessage(j_common_ptr info, int level) {
    if (level < 0) {
        Fail(info);
    }
}

void OnProgress(j_common_ptr info) {
    // A small file can hold thousands of scans, each a pass over the whole picture.
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > PictureDecoder::kMaxJpegScans) {
        Session::Errors& errors = ErrorsOf(info);
        std::snprintf(errors.message, sizeof errors.message, "more than %d scans",
                      PictureDecoder::kMaxJpegScans);
        std::longjmp(errors.jump, 1);
    }
}

// The largest of the library's own reductions (1/2, 1/4, 1/8) that still leaves at least the fitted size,
// so the area filter finishes from a picture no more than twice as large.
unsigned Reduction(int width, int height, int fittedWidth, int fittedHeight) {
    unsigned reduction = 1;
    while (reduction < 8) {
        const unsigned next = reduction * 2;
        const auto w = (static_cast<unsigned>(width) + next - 1) / next;
        const auto h = (static_cast<unsigned>(height) + next - 1) / next;
        if (w < static_cast<unsigned>(fittedWidth) || h < static_cast<unsigned>(fittedHeight)) {
            break;
        }
        reduction = next;
    }
    return reduction;
}

// What the decode holds at once besides the library's row buffers: the scaled picture, and for a
// progressive file every coefficient of every component, at full size whatever the reduction (each
// component's blocks rounded up to whole sampling units, as the library allocates them).
std::size_t HeldBytes(const jpeg_decompress_struct& info, int fittedWidth, int fittedHeight) {
    std::size_t bytes = static_cast<std::size_t>(fittedWidth) * static_cast<std::size_t>(fittedHeight) * 4;
    if (info.progressive_mode || info.buffered_image) {
        for (int c = 0; c < info.num_components; ++c) {
            const jpeg_component_info& component = info.comp_info[c];
            const auto roundUp = [](std::size_t value, int unit) {
                const auto u = static_cast<std::size_t>(std::max(unit, 1));
                return (value + u - 1) / u * u;
            };
            bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
                     roundUp(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
        }
    }
    return bytes;
}

enum class Outcome { Decoded, Failed, TooLarge, TooLargeToDecode };

Outcome Run(Session& s, std::string_view bytes, PictureBox box, std::size_t maxHeldBytes, int& fittedWidth,
            int& fittedHeight, std::size_t& heldBytes) {
    s.info.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = &Fail;
    s.errors.base.emit_message = &OnMessage;
    if (setjmp(s.errors.jump) != 0) {
        return Outcome::Failed;
    }
    jpeg_create_decompress(&s.info);
    s.created = true;
    s.info.mem->max_memory_to_use = PictureDecoder::kMaxJpegMemory;
    s.progress.progress_monitor = &OnProgress;
    s.info.progress = &s.progress;
    jpeg_mem_src(&s.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(s.errors.message, sizeof s.errors.message, "no picture in the file");
        return Outcome::Failed;
    }
    // Checked on the header alone, before the decompressor allocates anything for the picture.
    const auto width = static_cast<long long>(s.info.image_width);
    const auto height = static_cast<long long>(s.info.image_height);
    if (width <= 0 || height <= 0 || width > PictureDecoder::kMaxSide || height > PictureDecoder::kMaxSide) {
        fittedWidth = static_cast<int>(std::min<long long>(width, 1 << 30));
        fittedHeight = static_cast<int>(std::min<long long>(height, 1 << 30));
        return Outcome::TooLarge;
    }
    PictureShrinker::Fit(static_cast<int>(width), static_cast<int>(height), box, fittedWidth, fittedHeight);
    heldBytes = HeldBytes(s.info, fittedWidth, fittedHeight);
    if (heldBytes > maxHeldBytes) {
        return Outcome::TooLargeToDecode;
    }
    s.info.out_color_space = JCS_EXT_RGBA;
    s.info.scale_num = 1;
    s.info.scale_denom =
        Reduction(static_cast<int>(width), static_cast<int>(height), fittedWidth, fittedHeight);
    if (jpeg_has_multiple_scans(&s.info)) {
        // All of its coefficients are kept until the last scan.
        s.wholeTurn = std::unique_lock(PictureDecoder::WholePictureLock());
    }
    jpeg_start_decompress(&s.info);
    const int outWidth = static_cast<int>(s.info.output_width);
    const int outHeight = static_cast<int>(s.info.output_height);
    if (s.info.output_components != 4 || outWidth < fittedWidth || outHeight < fittedHeight) {
        std::snprintf(s.errors.message, sizeof s.errors.message, "unexpected output layout");
        return Outcome::Failed;
    }
    s.shrinker.emplace(outWidth, outHeight, fittedWidth, fittedHeight);
    s.row.resize(static_cast<std::size_t>(outWidth) * 4);
    JSAMPROW rows[1] = {s.row.data()};
    while (s.info.output_scanline < s.info.output_height) {
        if (jpeg_read_scanlines(&s.info, rows, 1) != 1) {
            std::snprintf(s.errors.message, sizeof s.errors.message, "the data ended early");
            return Outcome::Failed;
        }
        s.shrinker->AddRow(s.row.data());
    }
    jpeg_finish_decompress(&s.info);
    return Outcome::Decoded;
}

} // namespace

bool JpegTurboPictureDecoder::Decode(std::string_view bytes, PictureBox box, Picture& out, std::string& error,
                                     std::size_t maxHeldBytes) {
    Session session;
    int width = 0;
    int height = 0;
    std::size_t held = 0;
    switch (Run(session, bytes, box, maxHeldBytes, width, height, held)) {
    case Outcome::Decoded:
        out = session.shrinker->Take();
        return true;
    case Outcome::TooLarge:
        error = "picture too large: " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    case Outcome::TooLargeToDecode:
        error = PictureDecoder::TooLargeToDecode(session.info.image_width, session.info.image_height, held);
        return false;
    case Outcome::Failed:
        break;
    }
    error = std::string(session.shrinker ? "undecodable picture: " : "unreadable picture: ") +
            session.errors.message;
    return false;
}
