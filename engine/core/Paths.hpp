#pragma once
// Where the app keeps its files. The persistent data folder follows the XDG base
// directories ($XDG_DATA_HOME/orvalis, else ~/.local/share/orvalis); ORVALIS_DATA_DIR or
// SetPersistentDataPath points it elsewhere (tests use a temporary folder). Resources
// (string tables, textures, fonts) are read from the source tree's resources/ folder unless
// ORVALIS_RESOURCES_DIR says otherwise; streaming assets live in its streaming/ folder.
#include <filesystem>

namespace Engine {

class Paths {
public:
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);
    static std::filesystem::path ResourcesPath();
    static void SetResourcesPath(const std::filesystem::path& path);
    static std::filesystem::path StreamingAssetsPath();
};

}  // namespace Engine
