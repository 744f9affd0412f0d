/*
 * Works out the app's folders from a path set by code, then environment variables, then the user's
 * home. Data, resources and cache paths are worked out on first use and then kept, so later
 * changes to the environment don't affect them, while a state path that was not set is worked out
 * on each call. One mutex guards all the stored paths. Passing an empty path to a setter drops the
 * stored one, and the next read starts over.
 */
#include "engine/core/Paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#ifndef ORVALIS_SOURCE_RESOURCES
// Used when the build defines no folder; being relative, it depends on the working directory.
#define ORVALIS_SOURCE_RESOURCES "resources"
#endif

namespace Engine {

namespace fs = std::filesystem;

namespace {
std::mutex gMutex;
fs::path gData;
bool gDataExplicit = false;
fs::path gState;
fs::path gResources;
fs::path gCache;

// The user's home as the password database names it; empty when it names none.
fs::path HomeFromPasswordDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it knows no limit, so a fixed size stands in.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing entry is not an error for getpwuid_r: it returns 0 and leaves found null, so both
    // are checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    // pw_dir points into the local buffer, so it is copied into a path before the function
    // returns.
    fs::path home = found->pw_dir;
    return home.is_absolute() ? home : fs::path();
}

// Never a folder that other users share (the system's temporary folder): the data holds the
// user's tokens. Empty when the user has no home at all.
fs::path DefaultDataPath() {
    // A variable that is set but empty counts as unset, here and below. This one is used as it
    // stands, whereas XDG_DATA_HOME gets "orvalis" appended: "/d" becomes "/d/orvalis".
    if (const char* dir = std::getenv("ORVALIS_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "orvalis";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/orvalis";
    fs::path home = HomeFromPasswordDatabase();
    return home.empty() ? fs::path() : home / ".local/share/orvalis";
}

fs::path DefaultStatePath() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) return fs::path(xdg) / "orvalis";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/state/orvalis";
    fs::path home = HomeFromPasswordDatabase();
    return home.empty() ? fs::path() : home / ".local/state/orvalis";
}
}  // namespace

fs::path Paths::PersistentDataPath() {
    std::lock_guard lock(gMutex);
    // An empty result is not kept as an answer, so the next call tries again.
    if (gData.empty()) gData = DefaultDataPath();
    return gData;
}

std::optional<std::string> Paths::DataPathProblem() {
    if (!PersistentDataPath().empty()) return std::nullopt;
    return "no folder for the app's data: ORVALIS_DATA_DIR, XDG_DATA_HOME and HOME are not set and the user has no "
           "home folder";
}

void Paths::SetPersistentDataPath(const fs::path& path) {
    std::lock_guard lock(gMutex);
    gData = path;
    gDataExplicit = !path.empty();
}

fs::path Paths::StatePath() {
    // Fetched before locking, because PersistentDataPath takes the same non-recursive mutex and
    // would deadlock under it.
    fs::path data = PersistentDataPath();
    std::lock_guard lock(gMutex);
    if (!gState.empty()) return gState;
    if (const char* dir = std::getenv("ORVALIS_STATE_DIR"); dir && *dir) return dir;
    const char* dataDir = std::getenv("ORVALIS_DATA_DIR");
    // A data folder chosen by code or by variable takes the state with it: "/d" gives "/d/state",
    // not the user's usual state folder.
    if (gDataExplicit || (dataDir && *dataDir)) return data.empty() ? fs::path() : data / "state";
    return DefaultStatePath();
}

void Paths::SetStatePath(const fs::path& path) {
    std::lock_guard lock(gMutex);
    gState = path;
}

fs::path Paths::ResourcesPath() {
    std::lock_guard lock(gMutex);
    if (gResources.empty()) {
        if (const char* dir = std::getenv("ORVALIS_RESOURCES_DIR"); dir && *dir) gResources = dir;
        else gResources = ORVALIS_SOURCE_RESOURCES;
    }
    return gResources;
}

void Paths::SetResourcesPath(const fs::path& path) {
    std::lock_guard lock(gMutex);
    gResources = path;
}

// Takes no lock itself, since ResourcesPath does.
fs::path Paths::StreamingAssetsPath() { return ResourcesPath() / "streaming"; }

fs::path Paths::CachePath() {
    std::lock_guard lock(gMutex);
    if (gCache.empty()) {
        if (const char* dir = std::getenv("ORVALIS_CACHE_DIR"); dir && *dir) gCache = dir;
        else if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) gCache = fs::path(xdg) / "orvalis";
        else if (const char* home = std::getenv("HOME"); home && *home) gCache = fs::path(home) / ".cache/orvalis";
        else if (fs::path home = HomeFromPasswordDatabase(); !home.empty()) gCache = home / ".cache/orvalis";
    }
    // Still empty when no variable is set and the user has no home, so callers need to check.
    return gCache;
}

void Paths::SetCachePath(const fs::path& path) {
    std::lock_guard lock(gMutex);
    gCache = path;
}

}  // namespace Engine
