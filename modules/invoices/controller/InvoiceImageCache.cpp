/*
 * Stores each invoice photograph as a file of its own and reads, compares or removes it by key.
 * The methods build the path with PathOf and do their file work under one process-wide lock, so
 * copies of a cache can be used from several threads. Reading and writing go through AtomicFile,
 * while sizes, removal and existence are asked of the file system with error codes instead of
 * exceptions.
 */
#include "modules/invoices/controller/InvoiceImageCache.hpp"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Paths.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

namespace {

// Two writes of one key at once would share the temporary file's name.
std::mutex& FolderLock() {
    // A function-local static is created once, even when threads race for it. The mutex is not
    // recursive, so a method holding it must not call another one that locks.
    static std::mutex lock;
    return lock;
}

}  // namespace

// A GUID text holds no underscore, so the two ids cannot run into each other.
std::string InvoiceImageCache::Key(std::string_view invoiceId, std::string_view imageId) {
    std::string key(invoiceId);
    key += '_';
    key += imageId;
    return key;
}

InvoiceImageCache InvoiceImageCache::Default() { return InvoiceImageCache(Engine::Paths::PersistentDataPath() / FOLDER_NAME); }

std::filesystem::path InvoiceImageCache::PathOf(std::string_view key) const {
    return folder_ / (std::string(key) + FILE_EXTENSION);
}

std::optional<std::vector<std::uint8_t>> InvoiceImageCache::Read(std::string_view key) const {
    std::optional<std::string> content;
    {
        std::lock_guard lock(FolderLock());
        content = Engine::AtomicFile::Read(PathOf(key));
    }
    // An empty file counts as absent, which lets the caller fetch the photograph again. The copy
    // into bytes happens after the lock is released.
    if (!content || content->empty()) return std::nullopt;
    return std::vector<std::uint8_t>(content->begin(), content->end());
}

std::optional<std::string> InvoiceImageCache::Write(std::string_view key, std::span<const std::uint8_t> bytes) const {
    std::lock_guard lock(FolderLock());
    // Photographs of receipts are the user's own: readable by the user alone.
    return Engine::AtomicFile::Write(PathOf(key),
                                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0600);
}

bool InvoiceImageCache::Holds(std::string_view key, std::span<const std::uint8_t> bytes) const {
    std::lock_guard lock(FolderLock());
    const auto path = PathOf(key);
    std::error_code error;
    // The size is compared first, so a file of another length is not read at all. A missing file
    // sets the error and counts as different.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size != bytes.size()) return false;
    auto content = Engine::AtomicFile::Read(path);
    // char may be signed: a stored byte 0xFF would then be -1 and differ from 255 without the
    // cast.
    return content && std::equal(content->begin(), content->end(), bytes.begin(), bytes.end(),
                                 [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool InvoiceImageCache::Remove(std::string_view key) const {
    std::lock_guard lock(FolderLock());
    std::error_code error;
    // Gives false both when there was no file and when removing it failed.
    return std::filesystem::remove(PathOf(key), error);
}

bool InvoiceImageCache::Contains(std::string_view key) const {
    std::lock_guard lock(FolderLock());
    std::error_code error;
    return std::filesystem::is_regular_file(PathOf(key), error);
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
