#pragma once
// An exclusive hold on a data folder for the life of the object, so that two instances of the
// app never write the same files and lose each other's updates. The lock is an advisory lock
// on "<folder>/.lock"; the system lets it go when the holder ends in any way (a kill too), so a
// crashed instance never blocks the next start.
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

class DataFolderLock {
public:
    static constexpr const char* LOCK_FILE_NAME = ".lock";

    // Takes the lock, making the folder when it does not exist. Nothing when another holder has
    // it or it cannot be taken; `error` then says which.
    static std::optional<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& error);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    const std::filesystem::path& Folder() const { return folder_; }

private:
    DataFolderLock(std::filesystem::path folder, int fd) : folder_(std::move(folder)), fd_(fd) {}
    void Release();

    std::filesystem::path folder_;
    int fd_ = -1;
};

}  // namespace Engine
