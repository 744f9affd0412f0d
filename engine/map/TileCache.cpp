/*
 * Stores tile pictures as z/x/y.png files within a byte limit and drops the longest unused first.
 * LoadIndex fills an in-memory index from the folder on first use; from then on index_ and total_
 * have to change together whenever a file comes or goes. Reads and writes stamp entries from
 * useClock_, and file times carry that order over to the next run.
 */
#include "engine/map/TileCache.hpp"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// The whole text has to be a number: "12" passes, "12a" and an empty text do not.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

TileCache::TileCache(fs::path folder, std::uintmax_t maxBytes) : folder_(std::move(folder)), maxBytes_(maxBytes) {}

// Each template gets its own folder, so tiles of different servers do not mix. Changing the hash
// would leave tiles already stored out of reach. An empty result means no disk storage: Write then
// refuses.
fs::path TileCache::FolderFor(const std::string& urlTemplate) {
    fs::path cache = Paths::CachePath();
    if (cache.empty()) return {};
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : urlTemplate) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminating zero.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return cache / "tiles" / name;
}

fs::path TileCache::PathOf(int z, int x, int y) const {
    return folder_ / std::to_string(z) / std::to_string(x) / (std::to_string(y) + ".png");
}

void TileCache::LoadIndex() {
    if (indexed_) return;
    // Set before the checks, so a missing folder is not looked for on each call.
    indexed_ = true;
    if (folder_.empty()) return;
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) return;
    // Seed the use order from the file times, oldest first.
    std::vector<std::pair<fs::file_time_type, Key>> found;
    for (auto it = fs::recursive_directory_iterator(folder_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path& path = it->path();
        // Deletes any regular file without this extension, so nothing else may be kept in the
        // folder.
        if (path.extension() != ".png") {
            // A write cut short by a crash.
            fs::remove(path, ec);
            continue;
        }
        fs::path relative = path.lexically_relative(folder_);
        std::vector<std::string> parts;
        for (const auto& part : relative) parts.push_back(part.string());
        int z = 0, x = 0, y = 0;
        // Only number/number/number.png is indexed; other .png files stay on disk and are not
        // counted.
        if (parts.size() != 3 || !ParseInt(parts[0], z) || !ParseInt(parts[1], x) ||
            !ParseInt(fs::path(parts[2]).stem().string(), y))
            continue;
        std::uintmax_t size = it->file_size(ec);
        if (ec) continue;
        Key key{z, x, y};
        index_[key].size = size;
        total_ += size;
        found.emplace_back(it->last_write_time(ec), key);
    }
    std::sort(found.begin(), found.end());
    // Three files get stamps 1 to 3, so the next tile used gets 4 and ranks as newer than all of
    // them.
    for (const auto& [time, key] : found) index_[key].lastUse = ++useClock_;
    // The limit may be lower than the folder's present size.
    Trim();
}

std::uintmax_t TileCache::TotalBytes() {
    LoadIndex();
    return total_;
}

std::size_t TileCache::Count() {
    LoadIndex();
    return index_.size();
}

bool TileCache::Contains(int z, int x, int y) {
    LoadIndex();
    return index_.count({z, x, y}) > 0;
}

std::optional<std::vector<std::uint8_t>> TileCache::Read(int z, int x, int y) {
    LoadIndex();
    auto it = index_.find({z, x, y});
    if (it == index_.end()) return std::nullopt;
    fs::path path = PathOf(z, x, y);
    std::ifstream in(path, std::ios::binary);
    // The file vanished behind the index; its entry goes too, and the caller sees an ordinary
    // miss.
    if (!in) {
        total_ -= it->second.size;
        index_.erase(it);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    it->second.lastUse = ++useClock_;
    std::error_code ec;
    // A failure here is ignored, as it only affects the order rebuilt by the next run.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    return bytes;
}

bool TileCache::Write(int z, int x, int y, std::span<const std::uint8_t> bytes) {
    LoadIndex();
    if (folder_.empty() || bytes.size() > maxBytes_) return false;
    fs::path path = PathOf(z, x, y);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // Written beside and renamed, so a reader never sees half a tile. A tile can be fetched
    // again, so it is not flushed to disk.
    fs::path temporary = path;
    // The process id keeps two processes from writing the same temporary file. The extension is no
    // longer .png, so LoadIndex clears away leftovers.
    temporary += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            out.close();
            fs::remove(temporary, ec);
            return false;
        }
    }
    // The stream is closed by the end of its block, so its buffer is written out before the file
    // takes its final name.
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    Entry& entry = index_[{z, x, y}];
    // A new entry has size 0; for a replaced tile this takes the old size out before the new one
    // is added.
    total_ -= entry.size;
    entry.size = bytes.size();
    entry.lastUse = ++useClock_;
    total_ += entry.size;
    Trim();
    return true;
}

void TileCache::Remove(int z, int x, int y) {
    LoadIndex();
    auto it = index_.find({z, x, y});
    if (it == index_.end()) return;
    std::error_code ec;
    fs::remove(PathOf(z, x, y), ec);
    total_ -= it->second.size;
    index_.erase(it);
}

// With a limit of 100 MB nothing happens up to 100; above that, tiles go until 90 or less remain.
// A tile just written has the highest stamp and goes last.
void TileCache::Trim() {
    if (total_ <= maxBytes_) return;
    std::vector<std::pair<std::uint64_t, Key>> order;
    order.reserve(index_.size());
    // Works from a copy of the keys, so entries can be erased from index_ during the loop.
    for (const auto& [key, entry] : index_) order.emplace_back(entry.lastUse, key);
    std::sort(order.begin(), order.end());
    // Down to nine tenths, so that the next few tiles do not each trim again.
    std::uintmax_t target = maxBytes_ - maxBytes_ / 10;
    std::error_code ec;
    for (const auto& [use, key] : order) {
        if (total_ <= target) break;
        auto it = index_.find(key);
        fs::remove(PathOf(std::get<0>(key), std::get<1>(key), std::get<2>(key)), ec);
        total_ -= it->second.size;
        index_.erase(it);
    }
}

}  // namespace Engine
