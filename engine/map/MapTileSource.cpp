/*
 * Serves map tiles from memory and fills the gaps from a disk cache or the network, a little each
 * frame. Get never waits: it returns a loaded tile or records the wish with the current frame, and
 * Pump later turns recent wishes into disk reads or downloads. A view must therefore call Get
 * again each frame while it needs a tile, and Pump must run regularly. Failed tiles rest for a
 * while before they may be asked for again.
 */
#include "engine/map/MapTileSource.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/map/MapServices.hpp"

namespace Engine {

namespace {

// Without a player the frame stays 0, so wishes do not age out: 0 is not below 0 - 1.
long long CurrentFrame() {
    Player* player = Player::Current();
    return player ? player->FrameCount() : 0;
}

double Now() {
    Player* player = Player::Current();
    return player ? player->RealtimeSinceStartup() : 0;
}

}  // namespace

// The cache folder comes from the member, as the parameter has been moved from by then; this needs
// urlTemplate_ to be declared before cache_.
MapTileSource::MapTileSource(std::string urlTemplate, std::uintmax_t diskBytes)
    : urlTemplate_(std::move(urlTemplate)), cache_(TileCache::FolderFor(urlTemplate_), diskBytes) {}

MapTileSource::~MapTileSource() = default;

// Only looks: it neither requests the tile nor marks it as used, so it does not protect the tile
// from eviction.
std::shared_ptr<Texture2D> MapTileSource::Peek(int z, int x, int y) const {
    auto it = memory_.find({z, x, y});
    return it == memory_.end() ? nullptr : it->second.texture;
}

std::shared_ptr<Texture2D> MapTileSource::Get(int z, int x, int y) {
    Key key{z, x, y};
    if (auto it = memory_.find(key); it != memory_.end()) {
        // Loaded tiles are served before the address is checked, and each use makes the tile the
        // youngest for eviction.
        it->second.lastUse = ++useClock_;
        return it->second.texture;
    }
    if (urlTemplate_.empty()) return nullptr;
    if (auto failed = failedUntil_.find(key); failed != failedUntil_.end()) {
        // While the pause lasts the wish is not even recorded, so Pump does not see the tile.
        if (Now() < failed->second) return nullptr;
        failedUntil_.erase(failed);
    }
    wanted_[key] = CurrentFrame();
    return nullptr;
}

bool MapTileSource::InFlight(const Key& key) const {
    return std::any_of(transfers_.begin(), transfers_.end(), [&](const Transfer& t) { return t.key == key; });
}

// Adds at most one tile, so dropping one is enough to return to the limit. The newcomer has the
// highest use count and is not the one chosen. Anyone still holding the dropped texture keeps it
// alive.
void MapTileSource::Remember(const Key& key, std::shared_ptr<Texture2D> texture) {
    memory_[key] = {std::move(texture), ++useClock_};
    ++revision_;
    if (memory_.size() <= MEMORY_TILES) return;
    auto oldest = std::min_element(memory_.begin(), memory_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    memory_.erase(oldest);
}

void MapTileSource::Fail(const Key& key) {
    failedUntil_[key] = Now() + RETRY_SECONDS;
    // Dropping the wish keeps the queue step of the same Pump from requesting the tile again at
    // once.
    wanted_.erase(key);
}

void MapTileSource::Pump() {
    // Shared by both halves of Pump, so downloads and disk reads together stay within one frame's
    // limit. Finished transfers beyond it wait for the next frame and keep their slots.
    int decodes = 0;
    // Finished transfers first: their pictures are what the view waits for.
    for (auto it = transfers_.begin(); it != transfers_.end() && decodes < MAX_DECODES_PER_FRAME;) {
        if (!it->request.IsDone()) {
            ++it;
            continue;
        }
        const auto [z, x, y] = it->key;
        if (it->request.Result() == WebRequestResult::Success) {
            ++decodes;
            ++fetched_;
            const std::vector<unsigned char>& bytes = it->request.Bytes();
            std::string error;
            auto texture = Texture2D::Decode(std::span<const std::uint8_t>(bytes.data(), bytes.size()), &error);
            if (texture) {
                // Written only after decoding succeeded, so an error page sent with a success
                // status does not reach the disk cache.
                cache_.Write(z, x, y, std::span<const std::uint8_t>(bytes.data(), bytes.size()));
                Remember(it->key, std::move(texture));
            } else {
                Log::Warning("Map tile " + std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y) +
                             " is not a picture: " + error);
                Fail(it->key);
            }
        } else {
            Fail(it->key);
        }
        it = transfers_.erase(it);
    }

    // What was asked for in the last frame, newest asks first; older asks are no longer in view.
    long long frame = CurrentFrame();
    std::vector<Key> queue;
    for (auto it = wanted_.begin(); it != wanted_.end();) {
        // In frame 100, wishes from 99 and 100 stay and one from 98 goes. This also clears the
        // wishes for tiles loaded above.
        if (it->second < frame - 1 || memory_.count(it->first)) {
            it = wanted_.erase(it);
            continue;
        }
        if (!InFlight(it->first)) queue.push_back(it->first);
        ++it;
    }
    std::stable_sort(queue.begin(), queue.end(), [&](const Key& a, const Key& b) { return wanted_[a] > wanted_[b]; });
    for (const Key& key : queue) {
        const auto [z, x, y] = key;
        if (cache_.Contains(z, x, y)) {
            // The tile stays wanted and is not downloaded, since the disk has it; a later frame
            // can decode it.
            if (decodes >= MAX_DECODES_PER_FRAME) continue;
            ++decodes;
            auto bytes = cache_.Read(z, x, y);
            std::shared_ptr<Texture2D> texture;
            if (bytes) texture = Texture2D::Decode(std::span<const std::uint8_t>(bytes->data(), bytes->size()));
            wanted_.erase(key);
            if (texture) {
                Remember(key, std::move(texture));
                continue;
            }
            // The stored file could not be read or decoded, so it is removed, the wish is put back
            // and the tile goes on to the download below.
            cache_.Remove(z, x, y);
            wanted_[key] = frame;
        }
        // Goes on instead of stopping, because later tiles in the queue may still come from disk.
        if (static_cast<int>(transfers_.size()) >= MAX_TRANSFERS) continue;
        WebRequest request = WebRequest::Get(MapServices::TileUrl(urlTemplate_, z, x, y));
        TransferLimits limits = request.Limits();
        limits.maxBodyBytes = std::min(limits.maxBodyBytes, MAX_TILE_BYTES);
        limits.connectTimeout = std::min(limits.connectTimeout, 10.0);
        limits.lowSpeedTime = limits.lowSpeedTime > 0 ? std::min(limits.lowSpeedTime, 15.0) : 15.0;
        request.SetLimits(limits);
        request.SetTimeout(30);
        (void)request.Send();
        // Nothing awaits the request; the first loop of a later Pump asks whether it is done.
        transfers_.push_back({key, std::move(request)});
    }
}

}  // namespace Engine
