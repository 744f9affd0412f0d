/*
 * Ties an flock on a file in the data folder to one open descriptor, which a single object owns at
 * a time. Acquire opens and locks the file, moving hands the descriptor on, and Release unlocks
 * and closes it. The lock file itself stays on disk.
 */
#include "engine/core/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace Engine {

std::optional<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the data folder " + folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    std::filesystem::path file = folder / LOCK_FILE_NAME;
    // O_CLOEXEC keeps the descriptor, and with it the lock, from passing to a program started by
    // exec; O_NOFOLLOW refuses a symbolic link in the file's place.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        int code = errno;
        ::close(fd);
        error = code == EWOULDBLOCK ? "the app is already running with the data folder " + folder.string()
                                    : "cannot lock " + file.string() + ": " + std::strerror(code);
        return std::nullopt;
    }
    return DataFolderLock(folder, fd);
}

// The source is left with -1, so its destructor releases nothing.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : folder_(std::move(other.folder_)), fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        folder_ = std::move(other.folder_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace Engine
