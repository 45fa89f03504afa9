/*
 * Checks the settings store that lives in memory: typed reads and writes, exact keys, removal, and
 * whether a write changed anything. Each test fills a fresh store, so none depends on another. A
 * key holds a single value together with its type, and a read of another type gives the same zero
 * or empty result as an absent key.
 */
#include "platform/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(MemorySettingsStoreTest, AbsentKeysReadAsZeroAndAreNotPresent) {
    MemorySettingsStore store;
    EXPECT_FALSE(store.Stored("Level4Locked"));
    EXPECT_EQ(store.ReadInt("Level4Locked"), 0);
    EXPECT_EQ(store.ReadFloat("Level3Time"), 0.0f);
    EXPECT_EQ(store.ReadText("oldDateTime"), "");
    EXPECT_FALSE(store.Stored("Level4Locked")) << "reading must not create the key";
    EXPECT_TRUE(store.Save());
}

TEST(MemorySettingsStoreTest, EachKeyHoldsOneValueOfOneType) {
    MemorySettingsStore store;
    store.WriteInt("a", 7);
    store.WriteFloat("b", 7.5f);
    store.WriteText("c", "seven");
    struct Read {
        const char* key;
        std::int32_t asInt;
        float asFloat;
        const char* asString;
    };
    const Read reads[] = {{"a", 7, 0.0f, ""}, {"b", 0, 7.5f, ""}, {"c", 0, 0.0f, "seven"}};
    for (const Read& read : reads) {
        SCOPED_TRACE(read.key);
        EXPECT_TRUE(store.Stored(read.key));
        EXPECT_EQ(store.ReadInt(read.key), read.asInt);
        EXPECT_EQ(store.ReadFloat(read.key), read.asFloat);
        EXPECT_EQ(store.ReadText(read.key), read.asString);
    }

    // Writing another type replaces the number under the same key, so the count stays at three.
    store.WriteText("a", "now a string");
    EXPECT_EQ(store.ReadInt("a"), 0);
    EXPECT_EQ(store.ReadText("a"), "now a string");
    EXPECT_EQ(store.Size(), 3u);
}

TEST(MemorySettingsStoreTest, KeysAreExactByteStrings) {
    MemorySettingsStore store;
    // The explicit length of 7 keeps the zero byte and the x after it; a store that stopped at the
    // zero would mix this key up with "Star1".
    const std::string keys[] = {"Star1", "star1", "STAR1", "Star1 ", "", std::string("Star1\0x", 7)};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        // Counting from 1 keeps every value different from the 0 that an absent key reads as. All
        // are written before any is read, so two keys that fell together would show.
        store.WriteInt(keys[i], static_cast<std::int32_t>(i) + 1);
    }
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(store.ReadInt(keys[i]), static_cast<std::int32_t>(i) + 1) << i;
    }
}

TEST(MemorySettingsStoreTest, DeleteRemovesKeysAndTheirTypes) {
    MemorySettingsStore store;
    store.WriteInt("a", 1);
    store.WriteInt("b", 2);
    store.Forget("a");
    // Forgetting a key that was never stored is allowed and leaves the others alone.
    store.Forget("absent");
    EXPECT_FALSE(store.Stored("a"));
    EXPECT_EQ(store.ReadInt("b"), 2);
    store.ForgetAll();
    EXPECT_FALSE(store.Stored("b"));
    EXPECT_EQ(store.Size(), 0u);
}

TEST(MemorySettingsStoreTest, PutReportsWhetherAnythingChanged) {
    MemorySettingsStore store;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(store.Put("k", std::int32_t{1}));
    EXPECT_FALSE(store.Put("k", std::int32_t{1}));
    EXPECT_TRUE(store.Put("k", 1.0f)) << "same number, other type";
    // -0 and 0 compare equal, while NaN does not equal itself, so a plain == would give the wrong
    // answer for both in the lines below.
    EXPECT_TRUE(store.Put("k", -0.0f));
    EXPECT_TRUE(store.Put("k", 0.0f)) << "-0 and 0 are stored as themselves";
    EXPECT_TRUE(store.Put("k", nan));
    EXPECT_FALSE(store.Put("k", nan)) << "an unchanged NaN is no change";
    EXPECT_TRUE(store.Erase("k"));
    EXPECT_FALSE(store.Erase("k"));
}

} // namespace
