/*
 * Checks that built navigation meshes are kept on disk and found again by a later builder. A file
 * is named after a hash of the geometry and the build settings, so a changed world looks for a
 * different file instead of loading a stale mesh. The tests write a mesh, read it back through the
 * store or a fresh builder, and count store hits to tell loading from building. A damaged file or
 * an unusable folder must cost only a rebuild, never the mesh.
 */
#include "engine/navigation/NavMeshStore.h"
#include "engine/navigation/RecastNavMeshBuilder.h"

#include "NavTestGeometry.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace {

class NavMeshStoreTest : public testing::Test {
protected:
    void TearDown() override {
        // The overload with an error code does not throw, so a test that failed before writing
        // anything is still cleaned up quietly.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // The process id and the test's name make the folder unique, so tests running at the same time
    // do not delete or load each other's files.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("fe-navmesh-store-" + std::to_string(::getpid()) + "-" +
                                    testing::UnitTest::GetInstance()->current_test_info()->name());
};

void ExpectSameMesh(const RecastNavMeshBuilder::Tiles& a, const RecastNavMeshBuilder::Tiles& b) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.origin[i], b.origin[i]);
    }
    EXPECT_EQ(a.tileWidth, b.tileWidth);
    EXPECT_EQ(a.maxTiles, b.maxTiles);
    EXPECT_EQ(a.maxPolysPerTile, b.maxPolysPerTile);
    EXPECT_EQ(a.tiles, b.tiles);
}

TEST_F(NavMeshStoreTest, ALaterBuilderLoadsWhatAnEarlierOneBuiltAndRebuildsWhenTheWorldChanges) {
    const std::vector<NavGeometry> world = navtest::GroundWithWall();
    RecastNavMeshBuilder first;
    first.SetStoreFolders({folder});
    const auto built = first.Build(world);
    ASSERT_FALSE(built->tiles.empty());
    EXPECT_EQ(first.storeHits(), 0);
    EXPECT_TRUE(std::filesystem::exists(
        nav_mesh_store::FileFor(folder, RecastNavMeshBuilder::Hash(world, first.settings()))));

    // A new run: nothing in memory, the file answers with the very bytes that were built.
    RecastNavMeshBuilder later;
    // The first folder does not exist yet and the file is in the second, so a hit shows that the
    // search goes on past a folder without it.
    later.SetStoreFolders({folder / "missing", folder});
    const auto loaded = later.Build(world);
    EXPECT_EQ(later.storeHits(), 1);
    ExpectSameMesh(*built, *loaded);

    // The wall moved: its mesh is not the kept one.
    std::vector<NavGeometry> moved = {
        navtest::Ground(),
        NavGeometry::Box(NavGeometry::Kind::Obstacle, {0.0f, 1.0f, 6.0f}, {10.0f, 2.0f, 0.5f})};
    const auto rebuilt = later.Build(moved);
    // Still 1, the hit from before: the moved wall changes the hash, and no file exists under the
    // new one.
    EXPECT_EQ(later.storeHits(), 1);
    EXPECT_NE(rebuilt->tiles, built->tiles);
    // ...and was written into the first folder, where the next run finds it.
    RecastNavMeshBuilder third;
    // Only the first folder is given, so a hit here can come from nowhere else than the file
    // `later` wrote.
    third.SetStoreFolders({folder / "missing"});
    third.Build(moved);
    EXPECT_EQ(third.storeHits(), 1);
}

TEST_F(NavMeshStoreTest, AFileThatDoesNotReadBackWholeCountsAsMissing) {
    RecastNavMeshBuilder builder;
    const std::vector<NavGeometry> world = navtest::GroundWithWall();
    const std::uint64_t key = RecastNavMeshBuilder::Hash(world, builder.settings());
    const auto built = builder.Build(world);
    // Saved by hand because this builder was given no store folders and wrote nothing itself.
    ASSERT_TRUE(nav_mesh_store::Save(folder, key, *built));
    const std::filesystem::path file = nav_mesh_store::FileFor(folder, key);
    std::vector<char> good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Makes sure the file is long enough for the edits below, which write to byte 7 and to the
    // middle.
    ASSERT_GT(good.size(), 100u);
    const auto loaded = nav_mesh_store::Load(folder, key);
    ASSERT_NE(loaded, nullptr);
    ExpectSameMesh(*built, *loaded);
    EXPECT_EQ(nav_mesh_store::Load(folder, key + 1), nullptr) << "another key's file is not there";

    struct Case {
        const char* what;
        std::function<void(std::vector<char>&)> spoil;
    };
    const Case cases[] = {
        {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
        {"empty", [](std::vector<char>& b) { b.clear(); }},
        {"one byte of a tile changed", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x40; }},
        {"an older format", [](std::vector<char>& b) { b[7] = '0'; }},
        {"a byte too many", [](std::vector<char>& b) { b.push_back(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils a fresh copy of the good bytes, so the damage does not add up from case
        // to case.
        std::vector<char> bytes = good;
        c.spoil(bytes);
        {
            // The inner block closes the stream, so the spoiled bytes are on disk before Load
            // opens the file.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        EXPECT_EQ(nav_mesh_store::Load(folder, key), nullptr);
        // A builder reading it builds the mesh instead, and keeps the good one again.
        RecastNavMeshBuilder fresh;
        fresh.SetStoreFolders({folder});
        ExpectSameMesh(*built, *fresh.Build(world));
        EXPECT_EQ(fresh.storeHits(), 0);
        // The file loads again, so the rebuild has replaced the spoiled one under the same key.
        EXPECT_NE(nav_mesh_store::Load(folder, key), nullptr);
    }
}

TEST_F(NavMeshStoreTest, AFolderThatCannotBeMadeLeavesTheMeshBuiltAndSaysSo) {
    {
        // With a regular file at this path, no directory can be made below it, and saving must
        // fail. TearDown's remove_all deletes a single file just as well as a folder.
        std::ofstream blocker(folder); // a file where the folder would go
    }
    Log::Clear();
    RecastNavMeshBuilder builder;
    builder.SetStoreFolders({folder / "navmesh"});
    const auto built = builder.Build(navtest::GroundWithWall());
    EXPECT_FALSE(built->tiles.empty());
    EXPECT_TRUE(Log::Contains("the navigation mesh could not be kept in"));
}

} // namespace
