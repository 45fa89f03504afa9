#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/ClipSynth.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 3> kSome = {ClipSynth::kMenuMusic, ClipSynth::kClick,
                                                   ClipSynth::kBite};

bool SameSound(const AudioClip& a, const AudioClip& b) {
    return a.name() == b.name() && a.format() == b.format() && a.channels() == b.channels() &&
           a.sampleRate() == b.sampleRate() && std::ranges::equal(a.int16Samples(), b.int16Samples()) &&
           std::ranges::equal(a.floatSamples(), b.floatSamples());
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Overwrite(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class ClipCacheTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    void ExpectWhole(std::span<const std::shared_ptr<const AudioClip>> clips) {
        ASSERT_EQ(clips.size(), kSome.size());
        for (std::size_t i = 0; i < kSome.size(); ++i) {
            ASSERT_NE(clips[i], nullptr) << kSome[i];
            EXPECT_TRUE(SameSound(*clips[i], *ClipSynth::Make(kSome[i]))) << kSome[i];
        }
    }

    TempFolder temp{"fe-clips"};
    fs::path folder = temp.path() / "clip-cache";
};

TEST_F(ClipCacheTest, AFirstLoadMakesAndKeepsTheClipsALaterOneReadsThem) {
    ExpectWhole(ClipCache::Load(folder, kSome));
    for (std::string_view name : kSome) {
        EXPECT_TRUE(fs::is_regular_file(ClipCache::FileOf(folder, name))) << name;
    }
    // A later start reads the files: a whole clip put in another clip's place is what comes back.
    fs::copy_file(ClipCache::FileOf(folder, ClipSynth::kClick), ClipCache::FileOf(folder, ClipSynth::kBite),
                  fs::copy_options::overwrite_existing);
    const auto read = ClipCache::Load(folder, kSome);
    ASSERT_NE(read[2], nullptr);
    EXPECT_EQ(read[2]->frameNumber(), ClipSynth::Click()->frameNumber());
    EXPECT_TRUE(SameSound(*read[0], *ClipSynth::MenuMusic()));
    EXPECT_FALSE(Log::Contains("ClipCache"));
}

TEST_F(ClipCacheTest, ADamagedFileIsNeverPlayedButMadeAgain) {
    ClipCache::Load(folder, kSome);
    const fs::path file = ClipCache::FileOf(folder, ClipSynth::kMenuMusic);
    const std::string good = Contents(file);
    ASSERT_GT(good.size(), 1000u);
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x40);
    std::string badCount = good;
    badCount[24] = static_cast<char>(0x7F); // the sample count
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the header", good.substr(0, 10)},
        {"cut in the samples", good.substr(0, good.size() - 100)},
        {"a sample changed", flipped},
        {"a wrong sample count", badCount},
        {"longer than its samples", good + "x"},
        {"not a clip", std::string(4096, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Overwrite(file, c.bytes);
        Log::Clear();
        ExpectWhole(ClipCache::Load(folder, kSome));
        EXPECT_TRUE(Log::Contains("ClipCache: " + file.filename().string() + " is damaged"));
        EXPECT_EQ(Contents(file), good) << "made again and kept";
    }
}

TEST_F(ClipCacheTest, WithoutAWritableFolderTheClipsAreStillMade) {
    Overwrite(temp.path() / "taken", "a file where the folder would be");
    ExpectWhole(ClipCache::Load(temp.path() / "taken", kSome));
    EXPECT_EQ(std::ranges::count_if(Log::Lines(),
                                    [](const Log::Line& line) {
                                        return line.text.starts_with("ClipCache: cannot write the clips to");
                                    }),
              1);
    Log::Clear();
    ExpectWhole(ClipCache::Load(fs::path(), kSome));
    EXPECT_FALSE(Log::Contains("ClipCache"));
}

TEST_F(ClipCacheTest, AClipOfAnotherSynthesiserIsReplacedAndAnUnknownNameGivesNothing) {
    fs::create_directories(folder);
    const fs::path old = folder / "Click-0123456789abcdef.clip";
    Overwrite(old, "made by an older synthesiser");
    const std::array<std::string_view, 2> names = {ClipSynth::kClick, "Trumpet"};
    const auto clips = ClipCache::Load(folder, names);
    ASSERT_NE(clips[0], nullptr);
    EXPECT_TRUE(SameSound(*clips[0], *ClipSynth::Click()));
    EXPECT_EQ(clips[1], nullptr);
    EXPECT_TRUE(Log::Contains("ClipSynth: no clip named \"Trumpet\""));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_NE(ClipCache::FileOf(folder, ClipSynth::kClick), old);
}

} // namespace
