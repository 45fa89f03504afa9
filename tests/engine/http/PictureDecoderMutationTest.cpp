/*
 * Feeds damaged PNG and JPEG bodies to the picture decoder, first directly and then through the
 * image fetcher with its disk cache, and checks that each ends in a usable picture or a reported
 * failure. Mutate builds a body by copying one intact encoding and applying one of six kinds of
 * damage. Each test draws from a single generator, so a body depends on all the draws before it,
 * and adding or removing a draw changes every later one. A last test decodes an undamaged PNG and
 * compares it pixel for pixel.
 */
#include "TestPictures.h"

#include "TestPump.h"

#include "engine/http/HttpImageFetcher.h"
#include "engine/http/PictureDecoder.h"
#include "engine/http_curl/CurlHttpClient.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Bodies from the web may be anything. Random and damaged files must either decode into a well-formed
// picture inside the limits or fail with a reason; under the sanitizers any read outside the input or
// oversized allocation ends the test. The seed is fixed so a failure reproduces.
std::string Mutate(const std::vector<std::string>& seeds, std::mt19937& random) {
    // The list and each seed in it must be non-empty, because their sizes serve as divisors below.
    const std::string& seed = seeds[random() % seeds.size()];
    std::string bytes = seed;
    switch (random() % 6) {
    case 0: { // flip a few bits
        // One to eight flips; the same bit may be drawn twice and restored, so the result can
        // equal the seed.
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i) {
            char& byte = bytes[random() % bytes.size()];
            byte = static_cast<char>(static_cast<unsigned char>(byte) ^ (1u << (random() % 8)));
        }
        break;
    }
    case 1: // truncate
        // The new size runs from 0 to one less than the old, so at least one byte is lost and the
        // body may be empty.
        bytes.resize(random() % bytes.size());
        break;
    case 2: { // overwrite a run with random bytes
        const std::size_t start = random() % bytes.size();
        // The run is clamped to the end of the body: with 100 bytes, a start of 90 and a drawn
        // length of 32, only 10 are overwritten.
        const std::size_t length = std::min<std::size_t>(bytes.size() - start, 1 + random() % 32);
        for (std::size_t i = 0; i < length; ++i) {
            bytes[start + i] = static_cast<char>(random());
        }
        break;
    }
    case 3: { // keep the signature, randomise everything after it
        // Eight bytes cover the whole PNG signature and more than the JPEG start marker, so the
        // decoder gets past recognising the format. The new size is 8 to 263 bytes, which may be
        // longer than the seed.
        const std::size_t keep = 8;
        bytes.resize(keep + random() % 256);
        for (std::size_t i = keep; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(random());
        }
        break;
    }
    case 4: { // duplicate a slice into another place
        const std::size_t from = random() % bytes.size();
        const std::size_t length = std::min<std::size_t>(bytes.size() - from, random() % 64);
        // Inserting shifts the rest of the body, so offsets and lengths stored in it no longer
        // fit. A drawn length of 0 leaves the body intact.
        bytes.insert(random() % bytes.size(), seed.substr(from, length));
        break;
    }
    default: { // pure noise
        bytes.resize(random() % 512);
        for (char& c : bytes) {
            c = static_cast<char>(random());
        }
        break;
    }
    }
    return bytes;
}

TEST(PictureDecoderMutation, DamagedAndRandomBodiesNeverBreakTheDecoder) {
    const Picture gradient = TestPictures::Gradient(13, 9);
    const std::vector<std::string> seeds = {TestPictures::EncodePng(gradient),
                                            TestPictures::EncodeJpeg(gradient, 90),
                                            TestPictures::EncodeJpeg(TestPictures::Gradient(40, 3), 30)};
    std::mt19937 random(20261229u);
    int decoded = 0;
    int refused = 0;
    for (int iteration = 0; iteration < 4000; ++iteration) {
        const std::string bytes = Mutate(seeds, random);
        // Both are fresh in every round, so the checks below cannot be met by what an earlier
        // decode left behind.
        Picture picture;
        std::string error;
        if (PictureDecoder::Decode(bytes, {}, picture, error)) {
            ++decoded;
            ASSERT_TRUE(picture.valid()) << "iteration " << iteration;
            ASSERT_GT(picture.width, 0);
            ASSERT_GT(picture.height, 0);
            ASSERT_LE(picture.width, PictureDecoder::kMaxSide);
            ASSERT_LE(picture.height, PictureDecoder::kMaxSide);
        } else {
            ++refused;
            ASSERT_FALSE(error.empty()) << "iteration " << iteration;
            ASSERT_TRUE(picture.empty()) << "a failed decode leaves the picture untouched";
        }
    }
    // Both outcomes must occur, or the mutations are not exercising the decoder.
    EXPECT_GT(decoded, 0);
    EXPECT_GT(refused, 0);
}

// The same damage through the whole fetcher: every load ends in exactly one outcome, and only bodies that
// decode are kept in the cache.
TEST(PictureDecoderMutation, DamagedBodiesThroughTheFetcherEndInOneOutcomeEach) {
    const auto folder = std::filesystem::temp_directory_path() / ("fe_fuzz_" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left, since old cache entries
    // would upset the checks on what is kept.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "bodies");
    auto client = std::make_shared<CurlHttpClient>();
    HttpImageFetcher fetcher(client, folder / "cache");
    const Picture gradient = TestPictures::Gradient(5, 5);
    const std::vector<std::string> seeds = {TestPictures::EncodePng(gradient),
                                            TestPictures::EncodeJpeg(gradient)};
    std::mt19937 random(7u);
    struct Outcome {
        int targets = 0;
        int downloaded = 0;
        int failed = 0;
    };
    // Sized up front and never grown, because the callbacks below hold references to its elements.
    std::vector<Outcome> outcomes(60);
    std::vector<std::shared_ptr<ImageRequest>> requests;
    for (std::size_t n = 0; n < outcomes.size(); ++n) {
        const auto path = folder / "bodies" / std::to_string(n);
        // The temporary stream is closed at the end of this statement, so the whole body is on
        // disk before the fetch is started.
        std::ofstream(path, std::ios::binary) << Mutate(seeds, random);
        Outcome& outcome = outcomes[n];
        requests.push_back(fetcher.Fetch(
            "file://" + path.string(), PictureBox{}, [&outcome](const auto&) { ++outcome.targets; },
            [&outcome] { ++outcome.downloaded; }, [&outcome](const std::string&) { ++outcome.failed; }));
    }
    // No runtime is involved here, so the test pumps the fetcher and the client itself until no
    // load is pending.
    ASSERT_TRUE(PumpUntil(
        [&] {
            fetcher.Pump();
            client->Pump();
        },
        [&] { return fetcher.pending() == 0; }));
    int succeeded = 0;
    for (std::size_t n = 0; n < outcomes.size(); ++n) {
        SCOPED_TRACE(n);
        const Outcome& o = outcomes[n];
        // Together with the next check this allows just two results for targets, downloaded and
        // failed: 1, 1, 0 or 0, 0, 1.
        EXPECT_EQ(o.targets, o.downloaded);
        EXPECT_EQ(o.downloaded + o.failed, 1);
        EXPECT_EQ(requests[n]->succeeded(), o.downloaded == 1);
        succeeded += o.downloaded;
        if (o.downloaded == 1) {
            // The cache returns an encoded body and not pixels, so it is decoded again to show
            // that what was kept is usable.
            const auto cached = fetcher.cache().Read(requests[n]->url());
            ASSERT_TRUE(cached.has_value());
            Picture picture;
            std::string error;
            EXPECT_TRUE(PictureDecoder::Decode(*cached, {}, picture, error)) << error;
        } else {
            EXPECT_FALSE(fetcher.cache().Read(requests[n]->url()).has_value());
        }
    }
    // The count must lie strictly between 0 and 60, or one branch of the loop above was never
    // taken.
    EXPECT_GT(succeeded, 0);
    EXPECT_LT(succeeded, static_cast<int>(outcomes.size()));
    std::filesystem::remove_all(folder);
}

TEST(PictureDecoderMutation, IntactSeedsDecodeExactly) {
    const Picture gradient = TestPictures::Gradient(13, 9);
    Picture picture;
    std::string error;
    ASSERT_TRUE(PictureDecoder::Decode(TestPictures::EncodePng(gradient), {}, picture, error)) << error;
    EXPECT_EQ(picture.width, 13);
    EXPECT_EQ(picture.height, 9);
    // Exact equality holds because PNG is lossless; a JPEG of the same gradient could differ
    // slightly.
    EXPECT_EQ(picture.rgba, gradient.rgba);
}

} // namespace
