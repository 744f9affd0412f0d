/*
 * Checks the tile source without a map view: downloading, the memory and disk caches, the pause
 * after a failure and the dropping of stale requests. Load plays the part of the view by pumping
 * the source and asking for one tile each frame. The number of requests the server has seen tells
 * whether a tile came from the network or from a cache.
 */
#include <gtest/gtest.h>

#include "engine/map/MapTileSource.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/map/MapFixture.hpp"

using Engine::MapTileSource;

namespace {

class MapTileSourceTest : public Testing::MapFixture {
protected:
    // Asks for the tile every frame, as a view that shows it does, until it is there.
    std::shared_ptr<Engine::Texture2D> Load(MapTileSource& source, int z, int x, int y, int frames = 600) {
        std::shared_ptr<Engine::Texture2D> texture;
        driver->RunUntil(
            [&] {
                source.Pump();
                texture = source.Get(z, x, y);
                return texture != nullptr;
            },
            frames);
        // Still null when the frames run out, which the tests of failing tiles rely on.
        return texture;
    }
};

}  // namespace

TEST_F(MapTileSourceTest, ATileIsFetchedOnceThenServedFromMemoryAndFromDiskNextRun) {
    ServeTile(3, 4, 2, {200, 10, 10, 255});
    {
        // The scope ends this source's life, so the next one cannot draw on its memory and has to
        // find the tile on disk.
        MapTileSource source(TileTemplate());
        EXPECT_EQ(source.Get(3, 4, 2), nullptr);
        auto texture = Load(source, 3, 4, 2);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetPixel32(10, 10).r, 200);
        // The same pointer shows that the tile was kept in memory and not decoded anew.
        EXPECT_EQ(source.Get(3, 4, 2), texture);
        EXPECT_EQ(source.TilesFetched(), 1);
        EXPECT_TRUE(source.Cache().Contains(3, 4, 2));
    }
    EXPECT_EQ(server.RequestsTo("GET", "/tiles/3/4/2.png").size(), 1u);
    MapTileSource next(TileTemplate());
    ASSERT_NE(Load(next, 3, 4, 2), nullptr);
    EXPECT_EQ(next.TilesFetched(), 0);
    EXPECT_EQ(server.RequestsTo("GET", "/tiles/3/4/2.png").size(), 1u);
}

TEST_F(MapTileSourceTest, AFailedTileIsAskedForAgainOnlyAfterAWhile) {
    server.SetText("GET", "/tiles/5/1/1.png", "gone", 404);
    // This reply succeeds but its body is no picture. It must count as a failure and stay out of
    // the disk cache, or later runs would read it back from there.
    server.SetText("GET", "/tiles/5/1/2.png", "<html>not a picture</html>");
    MapTileSource source(TileTemplate());
    // The tile is asked for in each of 120 frames, yet the server may see one request only.
    EXPECT_EQ(Load(source, 5, 1, 1, 120), nullptr);
    EXPECT_EQ(Load(source, 5, 1, 2, 120), nullptr);
    EXPECT_EQ(server.RequestsTo("GET", "/tiles/5/1/1.png").size(), 1u);
    EXPECT_EQ(server.RequestsTo("GET", "/tiles/5/1/2.png").size(), 1u);
    EXPECT_FALSE(source.Cache().Contains(5, 1, 2));
    ServeTile(5, 1, 1, {0, 200, 0, 255});
    // Turns the pause into frames at 60 a second and adds 200 more for the download itself.
    EXPECT_NE(Load(source, 5, 1, 1, static_cast<int>(MapTileSource::RETRY_SECONDS * 60) + 200), nullptr);
    EXPECT_EQ(server.RequestsTo("GET", "/tiles/5/1/1.png").size(), 2u);
}

TEST_F(MapTileSourceTest, TilesNoLongerAskedForAreNotFetched) {
    for (int x = 0; x < 20; ++x) ServeTile(6, x, 0, {1, 2, 3, 255});
    MapTileSource source(TileTemplate());
    // A pan asks for twenty tiles in one frame, then only for the last one.
    for (int x = 0; x < 20; ++x) source.Get(6, x, 0);
    ASSERT_NE(Load(source, 6, 19, 0), nullptr);
    // Transfers already under way are allowed to end, so that the count below includes them.
    driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 600);
    // What started in the first two frames, and the one still in view.
    EXPECT_LE(server.RequestCount(), 2 * MapTileSource::MAX_TRANSFERS + 1);
}

TEST_F(MapTileSourceTest, WithoutAnAddressNothingIsAskedFor) {
    MapTileSource source("");
    // Ten frames are enough, as no transfer may start at all.
    EXPECT_EQ(Load(source, 1, 0, 0, 10), nullptr);
    EXPECT_EQ(source.TransfersInFlight(), 0);
}
