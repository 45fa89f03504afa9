#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "engine/http/ImageDiskCache.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// What is in a picture's place on disk may be anything a user or another program left there: only a
// regular file is read, and anything else is a miss at once (a folder would throw on reading, a pipe
// would block the open until someone wrote to it).
TEST(ImageDiskCache, AnythingButARegularFileInAPicturesPlaceIsAMiss) {
    TempFolder temp("fe-picture-cache");
    const ImageDiskCache cache(temp.path() / "cache");
    ASSERT_TRUE(cache.enabled());
    const std::string url = "https://example.invalid/icon.png";
    const fs::path place = cache.folder() / ImageDiskCache::FileNameFor(url);
    const struct {
        const char* what;
        void (*make)(const fs::path&);
    } cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(place);
        c.make(place);
        EXPECT_FALSE(cache.Read(url).has_value());
    }
    // A file written in its place afterwards reads back.
    fs::remove_all(place);
    ASSERT_TRUE(cache.Write(url, "picture bytes"));
    EXPECT_EQ(cache.Read(url).value_or(""), "picture bytes");
}

} // namespace
