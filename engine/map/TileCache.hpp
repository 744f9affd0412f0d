#pragma once
// Map tiles kept on disk between runs, one file a tile ("<z>/<x>/<y>.png" under the folder of
// one address template), within a byte budget: when a new tile would pass it, the tiles used
// longest ago go first. A tile's use is its file time, so the order survives a restart. Only
// the main thread uses a cache.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace Engine {

class TileCache {
public:
    static constexpr std::uintmax_t DEFAULT_MAX_BYTES = 128ull * 1024 * 1024;

    TileCache(std::filesystem::path folder, std::uintmax_t maxBytes = DEFAULT_MAX_BYTES);

    // The folder for tiles of one address template under the app's cache folder (empty when
    // there is no cache folder): "<cache>/tiles/<hash of the template>".
    static std::filesystem::path FolderFor(const std::string& urlTemplate);

    const std::filesystem::path& Folder() const { return folder_; }
    std::uintmax_t MaxBytes() const { return maxBytes_; }
    std::uintmax_t TotalBytes();
    std::size_t Count();

    // The stored bytes of a tile, marking it used; nothing when it is not stored.
    std::optional<std::vector<std::uint8_t>> Read(int z, int x, int y);
    bool Contains(int z, int x, int y);
    // Stores a tile (replacing an older copy), then trims the cache to its budget. A tile larger
    // than the whole budget is not kept. False when the file could not be written.
    bool Write(int z, int x, int y, std::span<const std::uint8_t> bytes);
    // Drops a stored tile (it did not decode).
    void Remove(int z, int x, int y);

private:
    using Key = std::tuple<int, int, int>;
    struct Entry {
        std::uintmax_t size = 0;
        std::uint64_t lastUse = 0;
    };

    std::filesystem::path PathOf(int z, int x, int y) const;
    void LoadIndex();
    void Trim();

    std::filesystem::path folder_;
    std::uintmax_t maxBytes_;
    bool indexed_ = false;
    std::map<Key, Entry> index_;
    std::uintmax_t total_ = 0;
    std::uint64_t useClock_ = 0;
};

}  // namespace Engine
