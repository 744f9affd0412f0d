/*
 * Reads, replaces and removes the one file that holds the token pair. Load takes the pair through
 * ReadFile, then lets MoveLeftovers bring in older copies, so a plain load can also write the file
 * and delete old keys. Save turns the pair into JSON and hands it to WriteAtomically, which
 * prepares the folder and swaps in a finished file. Nothing is cached here: each call works on the
 * disk again.
 */
#include "account/manager/TokenStore.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/json/JsonRecord.hpp"
#include "engine/settings/SettingsStore.hpp"

namespace Orvalis::ApplicationManagement {

namespace fs = std::filesystem;

namespace {

// The file's own JSON form.
struct TokenFile {
    std::optional<std::string> AccessToken;
    std::optional<std::string> RefreshToken;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("AccessToken", &TokenFile::AccessToken),
                          Engine::Field("RefreshToken", &TokenFile::RefreshToken)};
    }
};

constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

// Creates the folders that are missing, each for its owner only.
bool MakeFolder(const fs::path& folder, std::string* error) {
    // Climbs to the nearest folder that exists and creates the missing ones on the way back down.
    // A root folder is its own parent, which is what ends the climb there.
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    if (folder.has_parent_path() && folder.parent_path() != folder && !MakeFolder(folder.parent_path(), error))
        return false;
    // EEXIST is accepted because another process may create the folder between the check above and
    // this call.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot create " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// A rename or unlink is only sure to survive a power loss once the folder itself is flushed. This
// is best effort: a folder that cannot be opened is passed over without an error.
void FlushFolder(const fs::path& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

// Returns nothing on success and an error text otherwise. The content is flushed before the
// rename, so the final name never points to a half-written file, and up to the rename a failure
// leaves the old file in place.
std::optional<std::string> WriteAtomically(const fs::path& path, const std::string& content) {
    std::string error;
    if (!MakeFolder(path.parent_path(), &error)) return error;
    // The temporary file sits in the same folder because rename is atomic only within one file
    // system. The process id keeps two processes apart, but not two threads of one process.
    fs::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    // A leftover of a killed writer, or a link someone planted there, goes first; the new file
    // is made afresh and never through a link.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create " + temp.string() + ": " + std::strerror(errno);
    ::fchmod(fd, 0600);
    const char* data = content.data();
    std::size_t left = content.size();
    // write may take fewer bytes than offered: of 200 bytes it may take 150, and the next round
    // then starts at byte 150 with 50 left.
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The text is built before close and unlink, since either could overwrite errno.
            error = "cannot write " + temp.string() + ": " + std::strerror(errno);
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
    // rename replaces a link at the target itself, not what it points to.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return error;
    }
    FlushFolder(path.parent_path());
    return std::nullopt;
}

}  // namespace

fs::path TokenStore::FilePath() {
    fs::path folder = Engine::Paths::StatePath();
    return folder.empty() ? fs::path() : folder / FILE_NAME;
}

std::optional<TokenStore::Tokens> TokenStore::ReadFile(const fs::path& path, std::string* error) {
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from hanging on a
    // pipe before the file type is checked below.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing file is the normal signed-out state, so it returns nothing and leaves the
        // error empty.
        if (errno != ENOENT) *error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    // The checks use the open descriptor, not the path, so the file examined is the same one that
    // is read even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(fd);
        *error = path.string() + " is not a plain file of this user";
        return std::nullopt;
    }
    // Anyone else allowed in loses that right now.
    if ((info.st_mode & 077) != 0) ::fchmod(fd, 0600);
    std::string content;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
        // Stops one buffer past the limit at the latest, so an oversized file is never loaded
        // whole. Exactly 65536 bytes still pass.
        if (content.size() > MAX_FILE_BYTES) break;
    }
    ::close(fd);
    if (content.size() > MAX_FILE_BYTES) {
        *error = path.string() + " is too large";
        return std::nullopt;
    }
    auto decoded = Engine::JsonRecord::Decode<TokenFile>(content);
    if (!decoded) {
        // The reason could quote the file; the tokens stay out of the log.
        *error = path.string() + " cannot be read";
        return std::nullopt;
    }
    return Tokens{decoded->AccessToken.value_or(""), decoded->RefreshToken.value_or("")};
}

void TokenStore::MoveLeftovers(std::optional<Tokens>& stored) {
    std::optional<Tokens> found;
    if (Engine::Prefs::HasKey(LEGACY_ACCESS_KEY) || Engine::Prefs::HasKey(LEGACY_REFRESH_KEY)) {
        found = Tokens{Engine::Prefs::GetString(LEGACY_ACCESS_KEY), Engine::Prefs::GetString(LEGACY_REFRESH_KEY)};
        Engine::Prefs::DeleteKey(LEGACY_ACCESS_KEY);
        Engine::Prefs::DeleteKey(LEGACY_REFRESH_KEY);
        Engine::Prefs::Save();
    }
    Engine::SettingsStore& settings = Engine::SettingsStore::Default();
    // During a batch the settings file is left alone; its keys stay there for a later Load to pick
    // up.
    if (settings.FileExists() && !settings.InBatch()) {
        for (const char* key : {LEGACY_ACCESS_KEY, LEGACY_REFRESH_KEY}) {
            if (!settings.KeyExists(key)) continue;
            auto value = settings.Load<std::string>(key, std::string());
            if (!found) found = Tokens{};
            // A value from the settings file replaces the one from the preferences, token by
            // token. Comparing pointers is enough here because the loop runs over these very
            // constants.
            if (value) (key == LEGACY_ACCESS_KEY ? found->AccessToken : found->RefreshToken) = *value;
            if (auto error = settings.DeleteKey(key))
                Engine::Log::Error("Account tokens: an old copy could not be removed from the settings file");
        }
    }
    if (!found) return;
    if (stored && !stored->AccessToken.empty()) return;  // the file's pair is the newer one
    // Keys that held only empty texts must not create a file.
    if (found->AccessToken.empty() && found->RefreshToken.empty()) return;
    if (auto error = Save(*found)) {
        Engine::Log::Error("Account tokens: " + *error);
        return;
    }
    Engine::Log::Info("Account tokens: moved to the state folder");
    // Updated only after the save succeeded, so Load returns the moved pair in the same call.
    stored = std::move(found);
}

TokenStore::Tokens TokenStore::Load() {
    fs::path path = FilePath();
    std::optional<Tokens> stored;
    if (!path.empty()) {
        std::string error;
        stored = ReadFile(path, &error);
        if (!error.empty()) Engine::Log::Warning("Account tokens: " + error);
    }
    MoveLeftovers(stored);
    return stored.value_or(Tokens{});
}

std::optional<std::string> TokenStore::Save(const Tokens& tokens) {
    fs::path path = FilePath();
    if (path.empty()) return std::string("no state folder for the account's tokens");
    TokenFile file{tokens.AccessToken, tokens.RefreshToken};
    return WriteAtomically(path, Engine::JsonRecord::ToText(file));
}

std::optional<std::string> TokenStore::Clear() {
    fs::path path = FilePath();
    if (path.empty()) return std::nullopt;
    // A file that is already gone counts as cleared, so calling this twice is harmless.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return "cannot remove " + path.string() + ": " + std::strerror(errno);
    FlushFolder(path.parent_path());
    return std::nullopt;
}

}  // namespace Orvalis::ApplicationManagement
