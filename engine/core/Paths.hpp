#pragma once
// Where the app keeps its files. The persistent data folder follows the XDG base
// directories ($XDG_DATA_HOME/orvalis, else ~/.local/share/orvalis with the home from HOME or,
// without it, from the password database); ORVALIS_DATA_DIR or SetPersistentDataPath points
// it elsewhere (tests use a temporary folder). A user with no home has no data folder: the
// path is then empty and DataPathProblem says why (the app refuses to start). Resources
// (string tables, textures, fonts) are read from the source tree's resources/ folder unless
// ORVALIS_RESOURCES_DIR says otherwise; streaming assets live in its streaming/ folder.
// The state folder holds what must not travel with the data (the account's tokens): the XDG
// state home ($XDG_STATE_HOME/orvalis, else ~/.local/state/orvalis), or, when the data folder
// was chosen explicitly (ORVALIS_DATA_DIR, SetPersistentDataPath), its "state" subfolder, so
// a data folder of its own never shares another's state; ORVALIS_STATE_DIR or SetStatePath
// override both.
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
    // Empty when there is no place for it (no home, no data folder).
    static std::filesystem::path StatePath();
    // An empty path goes back to the rule above.
    static void SetStatePath(const std::filesystem::path& path);
    static std::filesystem::path ResourcesPath();
    static void SetResourcesPath(const std::filesystem::path& path);
    static std::filesystem::path StreamingAssetsPath();
    // Files the app can fetch again (map tiles): ORVALIS_CACHE_DIR, else $XDG_CACHE_HOME/orvalis,
    // else ~/.cache/orvalis; empty when the user has no home. Tests point it at a temporary folder.
    static std::filesystem::path CachePath();
    static void SetCachePath(const std::filesystem::path& path);
};

}  // namespace Engine
