#pragma once
// Where a map view's tile pictures come from: memory first, then the disk cache, then the
// tile server of an address template, fetched through the engine's web requests. A tile that
// is not in memory yet is asked for and comes some frames later; the view draws what it has.
// Loads asked for in an earlier frame and not since are dropped from the queue, so a fast pan
// fetches only what is still in view. A tile that failed is not asked for again for a while.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/map/TileCache.hpp"
#include "engine/net/WebRequest.hpp"

namespace Engine {

class Texture2D;

class MapTileSource {
public:
    static constexpr int MAX_TRANSFERS = 6;
    // Pictures made per frame from the disk or from answers (each a PNG decode).
    static constexpr int MAX_DECODES_PER_FRAME = 3;
    static constexpr std::size_t MEMORY_TILES = 192;
    static constexpr double RETRY_SECONDS = 15;
    // The largest tile answer taken in.
    static constexpr std::size_t MAX_TILE_BYTES = 1024 * 1024;

    // An empty template gives no tiles at all.
    explicit MapTileSource(std::string urlTemplate, std::uintmax_t diskBytes = TileCache::DEFAULT_MAX_BYTES);
    ~MapTileSource();

    const std::string& UrlTemplate() const { return urlTemplate_; }
    TileCache& Cache() { return cache_; }

    // The tile's picture when it is in memory; otherwise it is asked for and this gives null.
    std::shared_ptr<Texture2D> Get(int z, int x, int y);
    // The picture only when it is in memory already; asks for nothing.
    std::shared_ptr<Texture2D> Peek(int z, int x, int y) const;

    // Frame work: collects finished transfers, makes pictures and starts queued loads.
    void Pump();
    // Grows whenever a tile picture became available; a view redraws when it changed.
    std::uint64_t Revision() const { return revision_; }
    int TransfersInFlight() const { return static_cast<int>(transfers_.size()); }
    std::size_t TilesInMemory() const { return memory_.size(); }
    // Tiles fetched from the network since this source was made.
    int TilesFetched() const { return fetched_; }

private:
    using Key = std::tuple<int, int, int>;
    struct MemoryEntry {
        std::shared_ptr<Texture2D> texture;
        std::uint64_t lastUse = 0;
    };
    struct Transfer {
        Key key;
        WebRequest request;
    };

    void Remember(const Key& key, std::shared_ptr<Texture2D> texture);
    void Fail(const Key& key);
    bool InFlight(const Key& key) const;

    std::string urlTemplate_;
    TileCache cache_;
    std::map<Key, MemoryEntry> memory_;
    // Asked for and not loaded yet, with the frame of the last ask.
    std::map<Key, long long> wanted_;
    std::list<Transfer> transfers_;
    std::map<Key, double> failedUntil_;
    std::uint64_t useClock_ = 0;
    std::uint64_t revision_ = 0;
    int fetched_ = 0;
};

}  // namespace Engine
