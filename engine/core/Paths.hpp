#pragma once
// Where the app keeps its files. The persistent data folder follows the XDG base
// directories ($XDG_DATA_HOME/orvalis, else ~/.local/share/orvalis with the home from HOME or,
// without it, from the password database); ORVALIS_DATA_DIR or SetPersistentDataPath points
// it elsewhere (tests use a temporary folder). A user with no home has no data folder: the
// path is then empty and DataPathProblem says why (the app refuses to start). Resources
// (string tables, textures, fonts) are read from the source tree's resources/ folder unless
// ORVALIS_RESOURCES_DIR says otherwise; streaming assets live in its streaming/ folder.
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

class Paths {
public:
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);
    // Why there is no persistent data folder; nothing when there is one.
    static std::optional<std::string> DataPathProblem();
    static std::filesystem::path ResourcesPath();
    static void SetResourcesPath(const std::filesystem::path& path);
    static std::filesystem::path StreamingAssetsPath();
};

}  // namespace Engine
