#include "engine/core/Paths.hpp"

#include <cstdlib>
#include <mutex>

#ifndef ORVALIS_SOURCE_RESOURCES
#define ORVALIS_SOURCE_RESOURCES "resources"
#endif

namespace Engine {

namespace fs = std::filesystem;

namespace {
std::mutex gMutex;
fs::path gData;
fs::path gResources;

fs::path DefaultDataPath() {
    if (const char* dir = std::getenv("ORVALIS_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "orvalis";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/orvalis";
    return fs::temp_directory_path() / "orvalis";
}
}  // namespace

fs::path Paths::PersistentDataPath() {
    std::lock_guard lock(gMutex);
    if (gData.empty()) gData = DefaultDataPath();
    return gData;
}

void Paths::SetPersistentDataPath(const fs::path& path) {
    std::lock_guard lock(gMutex);
    gData = path;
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

fs::path Paths::StreamingAssetsPath() { return ResourcesPath() / "streaming"; }

}  // namespace Engine
