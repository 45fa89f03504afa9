/*
 * Checks that PictureDecoder turns PNG and JPEG bytes into RGBA pixels, shrinks them into a box,
 * and refuses damaged or oversized input with a reason. Source pixels come from TestPictures and
 * are encoded in memory; the helpers here then patch the bytes to make headers and chunks that an
 * encoder would not write. A test hands those bytes to Decode with a box and looks at the returned
 * flag, the picture and the error text. The patches use fixed offsets and the first match of a
 * marker, so they fit only files laid out as these encoders write them.
 */
#include "TestPictures.h"

#include "engine/http/PictureDecoder.h"
#include "engine/http/SpngPictureDecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A default box sets no bound: the 500x400 case below comes back at 500x400. A box with one zero
// side bounds the other side alone, as {0, 100} does for 300x300.
const PictureBox kWhole{};
const PictureBox kIcon{140, 140};

// CRC-32 as PNG uses it, one bit at a time with the low bit first: the register starts as all ones
// and is inverted at the end.
std::uint32_t Crc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // The cast keeps a byte of 0x80 or more from sign-extending into the upper 24 bits of the
        // register.
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) {
            // The subtraction turns the low bit into a mask: 1 becomes all ones and applies the
            // polynomial, 0 becomes zero and leaves just the shift.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// PNG stores its integers with the highest byte first: 4097 is 0x1001 and becomes 00 00 10 01.
std::string BigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// A PNG chunk with a correct length and CRC.
std::string Chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, while the CRC covers type and data. A chunk is therefore
    // 12 bytes longer than its data.
    return BigEndian(static_cast<std::uint32_t>(data.size())) + type + data + BigEndian(Crc(type + data));
}

// The PNG with `chunks` put in just before its first IDAT.
std::string BeforeImageData(const std::string& png, const std::string& chunks) {
    // The search finds the chunk's type, and the four length bytes stand before it. Cutting there
    // keeps the IDAT chunk whole.
    const std::size_t idat = png.find("IDAT") - 4;
    return png.substr(0, idat) + chunks + png.substr(idat);
}

// The PNG with its IHDR width and height replaced, the CRC made right again.
std::string WithSize(const std::string& png, std::uint32_t width, std::uint32_t height) {
    // The signature takes bytes 0 to 7 and the IHDR length 8 to 11, so the type starts at 12.
    // Width and height fill 16 to 23, the five bytes from 24 are kept, the CRC is at 29 and the
    // next chunk at 33.
    std::string header = "IHDR" + BigEndian(width) + BigEndian(height) + png.substr(24, 5);
    return png.substr(0, 12) + header + BigEndian(Crc(header)) + png.substr(33);
}

// The JPEG with its frame's height and width replaced (a baseline frame, or a progressive one).
std::string JpegWithSize(std::string jpeg, int width, int height, const char* frameMarker = "\xFF\xC0") {
    // After the two marker bytes come a two-byte length and one byte of precision, so the height
    // starts at offset 5 and the width at 7. Both are 16 bits, high byte first: 2896 is 0x0B50 and
    // is written as 0B 50.
    const std::size_t frame = jpeg.find(frameMarker);
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

// With `opaque` set, every fourth byte is expected to be 255 instead of the source's alpha. The
// size checks come before the loop because it indexes `decoded` by the length of `expected`. A
// failed ASSERT leaves this helper only, not the test that called it.
void ExpectNear(const Picture& decoded, const Picture& expected, int tolerance, bool opaque) {
    ASSERT_TRUE(decoded.valid());
    ASSERT_EQ(decoded.width, expected.width);
    ASSERT_EQ(decoded.height, expected.height);
    for (std::size_t i = 0; i < expected.rgba.size(); ++i) {
        const int want = opaque && i % 4 == 3 ? 255 : expected.rgba[i];
        ASSERT_NEAR(decoded.rgba[i], want, tolerance) << "byte " << i;
    }
}

TEST(PictureDecoder, PngAndJpegOfEveryLayoutComeBackAsTheirPixels) {
    const Picture gradient = TestPictures::Gradient(13, 9);
    struct Case {
        const char* name;
        std::string bytes;
        PictureDecoder::Format format;
        int tolerance; // JPEG is lossy and has no alpha
    };
    // PNG is lossless, so its tolerance of 0 demands the exact bytes, alpha included.
    const std::vector<Case> cases = {
        {"png", TestPictures::EncodePng(gradient), PictureDecoder::Format::Png, 0},
        {"interlaced png", TestPictures::EncodeInterlacedPng(gradient), PictureDecoder::Format::Png, 0},
        {"jpeg", TestPictures::EncodeJpeg(gradient, 95), PictureDecoder::Format::Jpeg, 40},
        {"progressive jpeg", TestPictures::EncodeProgressiveJpeg(gradient), PictureDecoder::Format::Jpeg, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EncodeInterlacedPng returns an empty string when encoding fails; stopping here keeps
        // that apart from a decoder failure.
        ASSERT_FALSE(c.bytes.empty());
        EXPECT_EQ(PictureDecoder::Sniff(c.bytes), c.format);
        Picture picture;
        std::string error;
        ASSERT_TRUE(PictureDecoder::Decode(c.bytes, kWhole, picture, error)) << error;
        // A tolerance above zero also marks the JPEG cases, whose alpha is expected to be 255.
        ExpectNear(picture, gradient, c.tolerance, c.tolerance > 0);
    }
}

// The longer side relative to the box sets the scale: 1000x250 into 140 shrinks by 0.14, giving
// 140x35. The other side is rounded, so 200 * 100 / 300 = 66.7 becomes 67, but it stays at least
// 1: 2000x3 would give 0.21. A picture that already fits, such as 100x50, is not enlarged.
TEST(PictureDecoder, LargePicturesShrinkToTheirBoxKeepingTheAspect) {
    struct Case {
        int width, height;
        PictureBox box;
        int expectedWidth, expectedHeight;
    };
    for (const Case& c :
         {Case{1000, 250, kIcon, 140, 35}, Case{250, 1000, kIcon, 35, 140}, Case{100, 50, kIcon, 100, 50},
          Case{300, 300, {0, 100}, 100, 100}, Case{300, 200, {100, 0}, 100, 67}, Case{141, 1, kIcon, 140, 1},
          Case{1, 141, kIcon, 1, 140}, Case{2000, 3, kIcon, 140, 1}, Case{500, 400, kWhole, 500, 400}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Picture source = TestPictures::Gradient(c.width, c.height);
        // Both formats must arrive at the same size, so the rounding may not depend on how a
        // format is decoded.
        for (const std::string& bytes : {TestPictures::EncodePng(source), TestPictures::EncodeJpeg(source)}) {
            Picture picture;
            std::string error;
            ASSERT_TRUE(PictureDecoder::Decode(bytes, c.box, picture, error)) << error;
            EXPECT_TRUE(picture.valid());
            EXPECT_EQ(picture.width, c.expectedWidth);
            EXPECT_EQ(picture.height, c.expectedHeight);
        }
    }
}

TEST(PictureDecoder, ShrinkingAveragesTheAreaEachPixelCovers) {
    const std::uint8_t red[4] = {255, 0, 0, 255};
    const std::uint8_t blue[4] = {0, 0, 255, 255};
    Picture picture;
    std::string error;
    // Two to one: the halves stay apart, pixel for pixel.
    ASSERT_TRUE(PictureDecoder::Decode(TestPictures::EncodePng(TestPictures::Halves(280, 100, red, blue)),
                                       kIcon, picture, error))
        << error;
    ASSERT_EQ(picture.width, 140);
    ASSERT_EQ(picture.height, 50);
    // Column 69 covers source columns 138 and 139, the last red ones, and column 70 covers 140 and
    // 141, the first blue ones. Any bleeding across the edge would change these exact values.
    EXPECT_EQ(std::vector<std::uint8_t>(picture.Pixel(69, 25), picture.Pixel(69, 25) + 4),
              std::vector<std::uint8_t>(red, red + 4));
    EXPECT_EQ(std::vector<std::uint8_t>(picture.Pixel(70, 49), picture.Pixel(70, 49) + 4),
              std::vector<std::uint8_t>(blue, blue + 4));

    // Three to two: the middle pixel is shared half and half.
    Picture ramp(3, 1);
    // The three greys are 0, 100 and 200, so each output pixel covers one and a half source
    // pixels.
    for (int x = 0; x < 3; ++x) {
        std::uint8_t* p = ramp.Pixel(x, 0);
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(x * 100);
        p[3] = 255;
    }
    ASSERT_TRUE(PictureDecoder::Decode(TestPictures::EncodePng(ramp), {2, 2}, picture, error)) << error;
    ASSERT_EQ(picture.width, 2);
    EXPECT_EQ(picture.Pixel(0, 0)[0], 33); // (0 + 100 / 2) / 1.5
    // Half of the middle pixel and the whole last one: (100 / 2 + 200) / 1.5 = 166.7, rounded to
    // 167.
    EXPECT_EQ(picture.Pixel(1, 0)[0], 167);
    EXPECT_EQ(picture.Pixel(1, 0)[3], 255);

    // A transparent pixel lends no colour: transparent red beside opaque blue is half-transparent blue.
    const std::uint8_t clear[4] = {255, 0, 0, 0};
    ASSERT_TRUE(PictureDecoder::Decode(TestPictures::EncodePng(TestPictures::Halves(2, 1, clear, blue)),
                                       {1, 1}, picture, error))
        << error;
    ASSERT_EQ(picture.width, 1);
    // Alpha is the plain mean, (0 + 255) / 2 = 127.5, rounded to 128. Colour is weighted by alpha,
    // so red has weight 0 and blue stays at 255; an unweighted mean would have let red in.
    EXPECT_EQ(std::vector<int>(picture.rgba.begin(), picture.rgba.end()), (std::vector<int>{0, 0, 255, 128}));
}

TEST(PictureDecoder, HostileFilesAreRefusedWithAReason) {
    const Picture gradient = TestPictures::Gradient(6, 4);
    const std::string png = TestPictures::EncodePng(gradient);
    const std::string jpeg = TestPictures::EncodeJpeg(gradient);

    // Byte 29 is the first byte of the IHDR checksum, so the header's fields stay as they were and
    // only the checksum is wrong.
    std::string badHeaderCrc = png;
    badHeaderCrc[29] = static_cast<char>(badHeaderCrc[29] ^ 0x55);
    std::string noisyImageData = png;
    const std::size_t idat = png.find("IDAT");
    // Only the lowest of the four length bytes is read, so the chunk must stay under 256 bytes.
    // The 6x4 picture has just 100 raw bytes: four rows of one filter byte and 24 pixel bytes.
    const std::size_t idatLength = static_cast<unsigned char>(png[idat - 1]);
    // The noise keeps the old length and Chunk gives it a correct CRC, so the fault lies in the
    // compressed stream itself: 0x5a is no valid first byte of zlib data.
    std::string noise(idatLength, '\x5a');
    noisyImageData = png.substr(0, idat - 4) + Chunk("IDAT", noise) + png.substr(idat + 4 + idatLength + 4);
    // Huffman tables whose sixteen code counts add up to more than the 256 symbols a table can hold.
    std::string hugeHuffmanCounts = jpeg;
    // The marker, a two-byte length and one table-id byte come before the counts, which is why
    // they start at offset 5. Sixteen counts of 0x20 add up to 512.
    const std::size_t table = hugeHuffmanCounts.find("\xFF\xC4");
    ASSERT_NE(table, std::string::npos);
    for (std::size_t i = 0; i < 16; ++i) {
        hugeHuffmanCounts[table + 5 + i] = '\x20';
    }

    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // Errors are matched as substrings. Cutting 20 bytes off the PNG removes the 12-byte IEND, the
    // IDAT checksum and the last four bytes of image data, so the header still reads well and the
    // failure comes later. The 4097 case is one past the 4096 limit on a side.
    const std::vector<Case> cases = {
        {"empty", "", "not a PNG or JPEG"},
        {"gif", std::string("GIF89a\x01\x00\x01\x00", 10), "not a PNG or JPEG"},
        {"png signature only", png.substr(0, 8), "unreadable picture"},
        {"truncated png", png.substr(0, png.size() - 20), "undecodable picture"},
        {"truncated jpeg header", jpeg.substr(0, 40), "unreadable picture"},
        {"truncated jpeg data", jpeg.substr(0, jpeg.size() - 30), "undecodable picture"},
        {"png of 8000x8000", WithSize(png, 8000, 8000), "picture too large: 8000x8000"},
        {"png one pixel too wide", WithSize(png, 4097, 1), "picture too large: 4097x1"},
        {"jpeg of 60000x60000", JpegWithSize(jpeg, 60000, 60000), "picture too large: 60000x60000"},
        {"png of width 0", WithSize(png, 0, 4), "unreadable picture"},
        {"png of height 0", WithSize(png, 6, 0), "unreadable picture"},
        {"jpeg of height 0", JpegWithSize(jpeg, 6, 0), "unreadable picture"},
        {"png header with a bad CRC", badHeaderCrc, "invalid chunk checksum"},
        {"png with an unknown critical chunk", BeforeImageData(png, Chunk("ABCD", "1234")), "picture"},
        {"png with noise for image data", noisyImageData, "undecodable picture"},
        {"jpeg with Huffman code counts over 256", hugeHuffmanCounts, "unreadable picture"},
        {"jpeg with 128 scans", TestPictures::EncodeJpegWithManyScans(TestPictures::Gradient(16, 16)),
         "more than 64 scans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        std::string error;
        EXPECT_FALSE(PictureDecoder::Decode(c.bytes, kIcon, picture, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(picture.empty() && picture.rgba.empty()) << "a refused picture leaves the output alone";
    }
}

// Text, colour profiles and metadata are no part of the picture, and the library would inflate compressed
// ones whole: they never reach it, however many or large.
TEST(PictureDecoder, OnlyTheChunksOfThePictureReachTheLibrary) {
    // The dressed file carries several kinds of ancillary chunk before the image data;
    // ImageChunksOf must drop them, keep tRNS and leave the rest byte for byte.
    const Picture gradient = TestPictures::Gradient(6, 4);
    const std::string png = TestPictures::EncodePng(gradient);
    // Zero bytes are built with std::string(n, '\0') because a literal would end at the first one.
    // The lower-case first letter of prVt marks it as ancillary, so it can be dropped, whereas the
    // unknown critical ABCD makes a file fail.
    std::string extras = Chunk("zTXt", "Comment" + std::string(2, '\0') + std::string(4096, '\x78')) +
                         Chunk("iCCP", "icc" + std::string(2, '\0') + "\x78\x9c") + Chunk("eXIf", "MM") +
                         Chunk("prVt", "private") + Chunk("tRNS", std::string(6, '\0'));
    for (int i = 0; i < 300; ++i) {
        extras += Chunk("tEXt", "Comment" + std::string(1, '\0') + std::to_string(i));
    }
    const std::string dressed = BeforeImageData(png, extras);
    const std::string kept = SpngPictureDecoder::ImageChunksOf(dressed);
    for (const char* type : {"zTXt", "iCCP", "eXIf", "prVt", "tEXt"}) {
        EXPECT_EQ(kept.find(type), std::string::npos) << type;
    }
    EXPECT_NE(kept.find("tRNS"), std::string::npos) << "transparency is part of the picture";
    EXPECT_EQ(SpngPictureDecoder::ImageChunksOf(png), png);
    // Forty bytes hold the 33 of signature and IHDR, then the next chunk's length and three
    // letters of its type, so the cut falls inside a chunk header.
    EXPECT_EQ(SpngPictureDecoder::ImageChunksOf(png.substr(0, 40)), png.substr(0, 40)) << "truncation stays";
    // The extras are cut four bytes before the tRNS type, at its length field, so whole chunks
    // remain. PNG forbids tRNS in a picture with an alpha channel, as this one is, so it can't
    // stay for a real decode.
    Picture picture;
    std::string error;
    ASSERT_TRUE(PictureDecoder::Decode(BeforeImageData(png, extras.substr(0, extras.find("tRNS") - 4)),
                                       kWhole, picture, error))
        << error;
    EXPECT_EQ(picture.rgba, gradient.rgba);
}

TEST(PictureDecoder, TheLargestPictureAllowedDecodesIntoItsBox) {
    // 4096x4096 is the limit, not past it; a PNG of one colour is small on the wire.
    Picture picture;
    std::string error;
    const std::uint8_t green[4] = {0, 200, 0, 255};
    // Unboxed, 4096x4096 needs 64 MiB, which a later test sees refused under kMaxHeldBytes. Shrunk
    // to 140x140 the result is 78,400 bytes.
    const std::string largest =
        WithSize(TestPictures::EncodePng(TestPictures::Halves(4096, 4096, green, green)), 4096, 4096);
    ASSERT_TRUE(PictureDecoder::Decode(largest, kIcon, picture, error)) << error;
    EXPECT_EQ(picture.width, 140);
    EXPECT_EQ(picture.height, 140);
    // Each output pixel covers about 29.26 source pixels a side, so fractional weights are in
    // play, yet the average of equal values must still be exactly 200.
    EXPECT_EQ(picture.Pixel(70, 70)[1], 200);
}

// The chunk limits bound metadata, not the picture: a noisy picture in one image-data chunk larger than
// the chunk limit is a picture like any other.
TEST(PictureDecoder, ImageDataLargerThanTheChunkLimitStillDecodes) {
    // Noise hardly compresses, so the file stays near its 1100 * 1100 * 4 = 4,840,000 raw bytes.
    Picture noise(1100, 1100);
    std::uint32_t state = 12345u;
    for (std::uint8_t& byte : noise.rgba) {
        // A linear congruential generator with a fixed seed gives the same picture on each run;
        // unsigned overflow wraps as intended. The top byte is used because the low bits of such a
        // generator repeat quickly.
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    const std::string png = TestPictures::EncodePng(noise);
    // Guards the premise: if the file were smaller than the limit, the decode below would prove
    // nothing.
    ASSERT_GT(png.size(), PictureDecoder::kMaxPngChunkBytes);
    Picture picture;
    std::string error;
    ASSERT_TRUE(PictureDecoder::Decode(png, kWhole, picture, error)) << error;
    EXPECT_EQ(picture.rgba, noise.rgba);
}

// What a decode would hold at once is known from the header: the scaled picture, plus every coefficient
// of a progressive JPEG or the whole of an interlaced PNG at full size, whatever the box. Over the limit
// the picture is refused before anything is allocated for it; a large picture that decodes a row at a
// time is not.
TEST(PictureDecoder, ADecodeThatWouldHoldTooMuchAtOnceIsRefusedFromItsHeader) {
    const Picture gradient = TestPictures::Gradient(256, 256);
    const std::string progressive = TestPictures::EncodeProgressiveJpeg(gradient);
    // 256x256 in three full-resolution components: 32x32 blocks of 128 bytes each, per component.
    const std::size_t coefficients = std::size_t{32} * 32 * 128 * 3;
    // 256 KiB of pixels; with the 384 KiB of coefficients that makes the 640 KiB named in the
    // error below.
    const std::size_t whole = std::size_t{256} * 256 * 4;
    struct Case {
        const char* name;
        std::string bytes;
        PictureBox box;
        // Passing the limit per case lets a small picture test the boundary to the byte.
        std::size_t limit;
        const char* error; // empty: decodes, or fails for a reason other than its size
    };
    // For 2896x2896 there are 362 blocks a side, and 362 * 362 * 128 * 3 = 50,320,896 bytes; the
    // icon's 78,400 come on top. The patched files keep the image data of a much smaller picture,
    // which is enough because the refusal needs only the header.
    const std::vector<Case> cases = {
        {"progressive 2896x2896: 48 MiB of coefficients", JpegWithSize(progressive, 2896, 2896, "\xFF\xC2"),
         kIcon, PictureDecoder::kMaxHeldBytes, "picture too large to decode: 2896x2896 needs"},
        {"interlaced png of 4096x4096: 64 MiB whole",
         WithSize(TestPictures::EncodeInterlacedPng(TestPictures::Gradient(8, 8)), 4096, 4096), kIcon,
         PictureDecoder::kMaxHeldBytes, "picture too large to decode: 4096x4096 needs"},
        {"png of 4096x4096 into no box: 64 MiB of pixels",
         WithSize(TestPictures::EncodePng(TestPictures::Gradient(8, 8)), 4096, 4096), kWhole,
         PictureDecoder::kMaxHeldBytes, "picture too large to decode: 4096x4096 needs 65536 KiB"},
        {"baseline 4096x4096 decodes a row at a time",
         JpegWithSize(TestPictures::EncodeJpeg(gradient), 4096, 4096), kIcon, PictureDecoder::kMaxHeldBytes,
         ""},
        {"progressive within the limit", progressive, kWhole, coefficients + whole, ""},
        {"progressive one byte over the limit", progressive, kWhole, coefficients + whole - 1,
         "picture too large to decode: 256x256 needs 640 KiB at once"},
        {"progressive into the icon box", progressive, kIcon, coefficients + 140 * 140 * 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        std::string error;
        const bool decoded = PictureDecoder::Decode(c.bytes, c.box, picture, error, c.limit);
        if (std::string(c.error).empty()) {
            EXPECT_EQ(error.find("too large"), std::string::npos) << error;
        } else {
            EXPECT_FALSE(decoded);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
    // The ones within their limits decode in full.
    Picture picture;
    std::string error;
    // The loop accepts a failure for another reason, so this repeat insists on success at exactly
    // 655,360 bytes, where one byte less is refused.
    ASSERT_TRUE(PictureDecoder::Decode(progressive, kWhole, picture, error, coefficients + whole)) << error;
    EXPECT_EQ(picture.width, 256);
}

} // namespace
