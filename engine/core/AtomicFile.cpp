/*
 * Replaces files whole: content goes to a temporary beside the target, is flushed, then renamed
 * over it, so a reader opening the path finds the old content or the new. Temporaries left by
 * interrupted writes are recognised by name and swept from a folder tree. A file can also be moved
 * aside under a numbered name.
 */
#include "engine/core/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Engine {

namespace fs = std::filesystem;

std::optional<std::string> AtomicFile::Write(const fs::path& path, std::string_view content, unsigned mode) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // Staying in the same folder keeps the rename within one file system. With process id 412,
    // a.json is written as a.json.tmp-412.
    fs::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    // The umask can trim this mode and an existing file keeps its own, so fchmod sets it
    // afterwards.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return "cannot create " + temp.string() + ": " + std::strerror(errno);
    ::fchmod(fd, mode);
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string error = "cannot write " + temp.string() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return error;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temp.c_str());
        return "cannot flush " + temp.string() + ": " + std::strerror(errno);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string error = "cannot replace " + path.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return error;
    }
    // The rename lives in the folder: until the folder is flushed a crash can bring back the
    // old file (or none).
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

bool AtomicFile::IsTemporaryName(const std::string& name) {
    auto at = name.rfind(".tmp-");
    // Needs something before the marker and digits after it: a.json.tmp-412 passes, .tmp-412 and
    // a.json.tmp- do not.
    if (at == std::string::npos || at == 0 || at + 5 == name.size()) return false;
    return name.find_first_not_of("0123456789", at + 5) == std::string::npos;
}

int AtomicFile::RemoveStaleTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    auto options = fs::directory_options::skip_permission_denied;
    for (fs::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // is_regular_file follows links, so links need their own test.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        if (!IsTemporaryName(it->path().filename().string())) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

std::optional<std::string> AtomicFile::Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    // An empty file gives an empty string, not nullopt: inserting nothing marks out as failed, not
    // in.
    return out.str();
}

fs::path AtomicFile::KeepAside(const fs::path& path, std::string_view tag) {
    std::error_code ec;
    // Takes the first free number up to 999: with tag "bad" and a.json.bad-1 present, a.json
    // becomes a.json.bad-2. An empty path means nothing was moved.
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = path;
        aside += "." + std::string(tag) + "-" + std::to_string(n);
        if (!fs::exists(aside, ec)) {
            fs::rename(path, aside, ec);
            return ec ? fs::path() : aside;
        }
    }
    return {};
}

}  // namespace Engine
