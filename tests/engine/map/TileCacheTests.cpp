/*
 * Runs a tile cache against real files in a temporary folder, where tile (1, 0, 1) is the file
 * 1/0/1.png. Each test opens its own cache on the fixture's subfolder, and a second cache on the
 * same folder stands for a later run of the program. Byte counts are small and exact, so the
 * budget arithmetic can be followed by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/map/TileCache.hpp"
#include "engine/core/Paths.hpp"
#include "support/PlayerFixture.hpp"

using Engine::TileCache;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t fill) { return std::vector<std::uint8_t>(size, fill); }

class TileCacheTest : public ::testing::Test {
protected:
    Testing::TempFolder temp;
    fs::path Folder() const { return temp.Path() / "tiles"; }
};

}  // namespace

TEST_F(TileCacheTest, StoredTilesAreReadBackAlsoByTheNextRun) {
    {
        TileCache cache(Folder(), 10000);
        ASSERT_TRUE(cache.Write(15, 17838, 11681, Bytes(300, 7)));
        EXPECT_EQ(cache.Read(15, 17838, 11681), Bytes(300, 7));
        EXPECT_FALSE(cache.Read(15, 17838, 11682).has_value());
    }
    // The first cache is destroyed by now, so count, size and content can come only from the
    // folder.
    TileCache next(Folder(), 10000);
    EXPECT_EQ(next.Count(), 1u);
    EXPECT_EQ(next.TotalBytes(), 300u);
    EXPECT_EQ(next.Read(15, 17838, 11681), Bytes(300, 7));
}

TEST_F(TileCacheTest, TheLeastRecentlyUsedTilesGoWhenTheBudgetIsPassed) {
    TileCache cache(Folder(), 1000);
    cache.Write(1, 0, 0, Bytes(300, 1));
    cache.Write(1, 0, 1, Bytes(300, 2));
    cache.Write(1, 1, 0, Bytes(300, 3));
    // Reading the first makes the second the oldest.
    ASSERT_TRUE(cache.Read(1, 0, 0).has_value());
    // Three tiles take 900 bytes and this one would make 1200. Dropping the oldest, (1, 0, 1),
    // brings the total back to 900, so one eviction is enough.
    cache.Write(1, 1, 1, Bytes(300, 4));
    EXPECT_LE(cache.TotalBytes(), 1000u);
    EXPECT_TRUE(cache.Contains(1, 0, 0));
    EXPECT_FALSE(cache.Contains(1, 0, 1));
    EXPECT_FALSE(fs::exists(Folder() / "1" / "0" / "1.png"));
    EXPECT_TRUE(cache.Contains(1, 1, 0));
    EXPECT_TRUE(cache.Contains(1, 1, 1));
    // Replacing a tile counts its new size only.
    cache.Write(1, 1, 1, Bytes(100, 5));
    EXPECT_EQ(cache.TotalBytes(), 700u);
}

TEST_F(TileCacheTest, ATileLargerThanTheBudgetIsNotKept) {
    TileCache cache(Folder(), 100);
    // One byte over the budget: the write reports false and leaves no entry behind.
    EXPECT_FALSE(cache.Write(3, 1, 1, Bytes(101, 0)));
    EXPECT_EQ(cache.Count(), 0u);
}

TEST_F(TileCacheTest, LeftoversOfACutWriteAreClearedAndStrangeFilesIgnored) {
    // The files must be there before the cache is constructed, because its constructor does the
    // scan and the clearing.
    fs::create_directories(Folder() / "2" / "1");
    std::ofstream(Folder() / "2" / "1" / "3.png.tmp-123") << "half";
    std::ofstream(Folder() / "2" / "1" / "x.png") << "not a tile";
    std::ofstream(Folder() / "2" / "1" / "0.png") << "tile";
    TileCache cache(Folder(), 1000);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_TRUE(cache.Contains(2, 1, 0));
    EXPECT_FALSE(fs::exists(Folder() / "2" / "1" / "3.png.tmp-123"));
}

TEST_F(TileCacheTest, FoldersAreKeptApartByAddressUnderTheCacheFolder) {
    // The path is static state and has to be set before FolderFor builds on it.
    Engine::Paths::SetCachePath(temp.Path() / "cache");
    fs::path a = TileCache::FolderFor("https://a.example/{z}/{x}/{y}.png");
    fs::path b = TileCache::FolderFor("https://b.example/{z}/{x}/{y}.png");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), temp.Path() / "cache" / "tiles");
}
