/*
 * Checks a folder cache that keeps synthesised clips as files and reads them back instead of
 * making them again. Load takes a book, a folder and a list of names and returns clips in the
 * order of the names. It looks in the data folder first, then in an optional second folder, and
 * otherwise calls the book's maker and keeps the result in the data folder. The tests put swapped,
 * damaged or odd files in a clip's place and compare what comes back with a freshly made clip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/Synth.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A small book of its own: a long 16-bit tune (as music is kept) and two short float effects.
constexpr std::string_view kTune = "Tune";
constexpr std::string_view kTick = "Tick";
constexpr std::string_view kChirp = "Chirp";
// Tests pick results by position in this list: 0 is the tune, 1 the tick and 2 the chirp.
constexpr std::array<std::string_view, 3> kSome = {kTune, kTick, kChirp};

// Serves both as the book's maker and as the reference for the checks, so it must give the same
// samples on every call.
std::shared_ptr<const AudioClip> MakeTestClip(std::string_view name) {
    if (name == kTune) {
        synth::Track track(22050, 1.0);
        synth::AddLine(track, {{60, 1}, {64, 1}, {67, 2}}, 0.25, {.wave = synth::Wave::Triangle});
        return synth::Int16Clip(name, track, 0.7f);
    }
    // The two effects differ in length, 0.03 against 0.12, so the frame count alone tells which of
    // them a file held. The tests that copy Tick over Chirp rely on that.
    if (name == kTick || name == kChirp) {
        synth::Track track(22050, name == kTick ? 0.03 : 0.12);
        track.Add({.duration = name == kTick ? 0.03 : 0.12,
                   .frequency = name == kTick ? 1800.0 : 900.0,
                   .endFrequency = name == kTick ? 0.0 : 1500.0});
        return synth::FloatClip(name, track, 0.9f);
    }
    Log::Error("TestSounds: no clip named \"" + std::string(name) + "\"");
    return nullptr;
}

const ClipBook kBook{kSome, "test-sounds-1", &MakeTestClip};

// Samples are compared exactly, since a clip read from a file must equal the one that was made.
// Both sample lists are compared, so neither format needs a case of its own.
bool SameSound(const AudioClip& a, const AudioClip& b) {
    return a.name() == b.name() && a.format() == b.format() && a.channels() == b.channels() &&
           a.sampleRate() == b.sampleRate() && std::ranges::equal(a.int16Samples(), b.int16Samples()) &&
           std::ranges::equal(a.floatSamples(), b.floatSamples());
}

// A file that cannot be opened gives an empty string, which then fails the comparison with the
// good bytes.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement, before
// the next Load opens it.
void Overwrite(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class ClipCacheTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    // Expects one clip for each name in kSome, in that order. A failed ASSERT leaves only this
    // helper; the calling test carries on.
    void ExpectWhole(std::span<const std::shared_ptr<const AudioClip>> clips) {
        ASSERT_EQ(clips.size(), kSome.size());
        for (std::size_t i = 0; i < kSome.size(); ++i) {
            ASSERT_NE(clips[i], nullptr) << kSome[i];
            EXPECT_TRUE(SameSound(*clips[i], *MakeTestClip(kSome[i]))) << kSome[i];
        }
    }

    // Must stay above `folder`, whose initialiser reads its path.
    TempFolder temp{"fe-clips"};
    fs::path folder = temp.path() / "clip-cache";
};

TEST_F(ClipCacheTest, AFirstLoadMakesAndKeepsTheClipsALaterOneReadsThem) {
    ExpectWhole(ClipCache::Load(kBook, folder, kSome));
    for (std::string_view name : kSome) {
        EXPECT_TRUE(fs::is_regular_file(ClipCache::FileOf(kBook, folder, name))) << name;
    }
    // A later start reads the files: a whole clip put in another clip's place is what comes back.
    fs::copy_file(ClipCache::FileOf(kBook, folder, kTick), ClipCache::FileOf(kBook, folder, kChirp),
                  fs::copy_options::overwrite_existing);
    const auto read = ClipCache::Load(kBook, folder, kSome);
    ASSERT_NE(read[2], nullptr);
    EXPECT_EQ(read[2]->frameNumber(), MakeTestClip(kTick)->frameNumber());
    EXPECT_TRUE(SameSound(*read[0], *MakeTestClip(kTune)));
    EXPECT_FALSE(Log::Contains("ClipCache"));
}

// The clips made with the game's build: read where the data folder has none, never written, and
// behind the data folder's own.
TEST_F(ClipCacheTest, TheBuildsClipsAreReadWhereTheDataFolderHasNone) {
    const fs::path made = temp.path() / "made";
    ClipCache::Load(kBook, made, kSome);
    // Marks which folder a clip came from: the made folder's Chirp is a Tick.
    fs::copy_file(ClipCache::FileOf(kBook, made, kTick), ClipCache::FileOf(kBook, made, kChirp),
                  fs::copy_options::overwrite_existing);
    // With Tune gone from here and the data folder still empty, the next load has to make it,
    // while the other two can be read.
    fs::remove(ClipCache::FileOf(kBook, made, kTune));

    auto clips = ClipCache::Load(kBook, folder, kSome, made);
    ASSERT_NE(clips[2], nullptr);
    EXPECT_EQ(clips[2]->frameNumber(), MakeTestClip(kTick)->frameNumber())
        << "Chirp was read from the made folder";
    EXPECT_TRUE(SameSound(*clips[0], *MakeTestClip(kTune))) << "missing from both: made";
    struct Case {
        std::string_view name;
        bool inDataFolder;
        bool inMadeFolder;
    };
    const Case cases[] = {
        {kTune, true, false}, // made now, kept in the data folder only
        {kTick, false, true},
        {kChirp, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs::is_regular_file(ClipCache::FileOf(kBook, folder, c.name)), c.inDataFolder);
        EXPECT_EQ(fs::is_regular_file(ClipCache::FileOf(kBook, made, c.name)), c.inMadeFolder);
    }

    // The data folder's own clip comes first.
    ClipCache::Load(kBook, folder, std::array<std::string_view, 1>{kChirp});
    // The load above was given no second folder, so it made a real Chirp and kept it in the data
    // folder. Now both folders hold one, and only the data folder's is not a Tick.
    clips = ClipCache::Load(kBook, folder, kSome, made);
    EXPECT_TRUE(SameSound(*clips[2], *MakeTestClip(kChirp)));
    EXPECT_FALSE(Log::Contains("ClipCache"));
}

TEST_F(ClipCacheTest, ADamagedFileIsNeverPlayedButMadeAgain) {
    ClipCache::Load(kBook, folder, kSome);
    const fs::path file = ClipCache::FileOf(kBook, folder, kTune);
    const std::string good = Contents(file);
    // Keeps the edits below inside the file: its middle lies beyond byte 500, well past the
    // header, and cutting 100 bytes from the end removes samples.
    ASSERT_GT(good.size(), 1000u);
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x40);
    std::string badCount = good;
    // Byte 24 is where the count starts: 8 bytes of magic and four fields of 4 bytes come before
    // it.
    badCount[24] = static_cast<char>(0x7F); // the sample count
    // The header: magic (8 bytes), layout, format, channels, sample rate (4 each), sample count, checksum.
    const auto changed = [&good](std::size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // These two checks tie the byte offsets used below to the real layout. If the header changes,
    // they stop the test before a case edits the wrong field. They also show that the low byte of
    // a field comes first.
    ASSERT_EQ(good[8], 3) << "the layout";
    ASSERT_EQ(good[16], 1) << "the tune is mono";
    // The edits reach each part of the file, from magic to samples. Byte 21 is the second byte of
    // the sample rate, so flipping its lowest bit turns 22050 (0x5622) into 22306 (0x5722).
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the header", good.substr(0, 10)},
        {"cut in the samples", good.substr(0, good.size() - 100)},
        {"a sample changed", flipped},
        {"a wrong sample count", badCount},
        {"two channels for one", changed(16, 2)},
        {"another sample rate", changed(21, static_cast<char>(good[21] ^ 0x01))},
        {"float samples for 16-bit ones", changed(12, 1)},
        {"a file of the older layout", changed(8, 2)},
        {"longer than its samples", good + "x"},
        {"not a clip", std::string(4096, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the tune's file is spoiled; the log is cleared after that, so the message found
        // must come from this case's load.
        Overwrite(file, c.bytes);
        Log::Clear();
        ExpectWhole(ClipCache::Load(kBook, folder, kSome));
        EXPECT_TRUE(Log::Contains("ClipCache: " + file.filename().string() + " is damaged"));
        EXPECT_EQ(Contents(file), good) << "made again and kept";
    }
}

// A pipe in a clip's place would block the open until someone writes to it: it is refused without
// waiting and the clip is made again in its place. (A helper opens the pipe's other end whenever a reader
// waits on it, so that a blocking open shows as a wrong result instead of a hang.)
TEST_F(ClipCacheTest, APipeInAClipsPlaceIsRefusedWithoutWaiting) {
    ClipCache::Load(kBook, folder, kSome);
    const fs::path file = ClipCache::FileOf(kBook, folder, kTick);
    const std::string good = Contents(file);
    // mkfifo fails on a name that exists, so the clip's file has to go first.
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    std::atomic<bool> done{false};
    std::thread helper([&] {
        while (!done) {
            // A non-blocking open for writing fails on a pipe that has no reader, so the loop
            // keeps trying. Once a regular file has taken the pipe's place the open succeeds, but
            // without O_TRUNC it leaves the bytes alone.
            const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
            }
            std::this_thread::yield();
        }
    });
    Log::Clear();
    const auto clips = ClipCache::Load(kBook, folder, kSome);
    // The helper loops until `done` is set, and destroying a thread that was not joined ends the
    // process. Both steps therefore come before the checks.
    done = true;
    helper.join();
    ExpectWhole(clips);
    EXPECT_TRUE(Log::Contains("ClipCache: " + file.filename().string() +
                              " is not a regular file; making the clip again"));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(Contents(file), good);
}

TEST_F(ClipCacheTest, WithoutAWritableFolderTheClipsAreStillMade) {
    // A plain file where the folder should go stops it from being created whatever rights the user
    // has. Three clips fail to be kept, yet one line is logged.
    Overwrite(temp.path() / "taken", "a file where the folder would be");
    ExpectWhole(ClipCache::Load(kBook, temp.path() / "taken", kSome));
    EXPECT_EQ(std::ranges::count_if(Log::Lines(),
                                    [](const Log::Line& line) {
                                        return line.text.starts_with("ClipCache: cannot write the clips to");
                                    }),
              1);
    Log::Clear();
    // An empty path turns keeping off: the clips are made and nothing is logged.
    ExpectWhole(ClipCache::Load(kBook, fs::path(), kSome));
    EXPECT_FALSE(Log::Contains("ClipCache"));
}

TEST_F(ClipCacheTest, AClipOfAnotherSynthesiserIsReplacedAndAnUnknownNameGivesNothing) {
    fs::create_directories(folder);
    // A file with the clip's name but another tag counts as left over, and loading Tick removes
    // it.
    const fs::path old = folder / "Tick-0123456789abcdef.clip";
    Overwrite(old, "made by an older synthesiser");
    // The unknown name keeps its place in the result as a null pointer and does not stop the clip
    // before it.
    const std::array<std::string_view, 2> names = {kTick, "Trumpet"};
    const auto clips = ClipCache::Load(kBook, folder, names);
    ASSERT_NE(clips[0], nullptr);
    EXPECT_TRUE(SameSound(*clips[0], *MakeTestClip(kTick)));
    EXPECT_EQ(clips[1], nullptr);
    EXPECT_TRUE(Log::Contains("TestSounds: no clip named \"Trumpet\""));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_NE(ClipCache::FileOf(kBook, folder, kTick), old);
    // A book made from other sources keeps its clips under other names.
    const ClipBook changed{kSome, "test-sounds-2", &MakeTestClip};
    EXPECT_NE(ClipCache::FileOf(changed, folder, kTick), ClipCache::FileOf(kBook, folder, kTick));
}

} // namespace
