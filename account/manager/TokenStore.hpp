#pragma once
// Where the account's token pair lives on the device: one file in the state folder
// (Engine::Paths::StatePath), both tokens written together, readable by its owner only. It is
// never in the settings file (which travels with the account) nor in the local preferences:
// tokens an older version left in either are moved here once and removed there.
//
// The file is replaced atomically (a new file beside it, renamed over it), is never followed
// through a symbolic link, and a file that is not a plain file of this user is not read.
// Errors name the file, never what is in it.
#include <filesystem>
#include <optional>
#include <string>

namespace Orvalis::ApplicationManagement {

class TokenStore {
public:
    static constexpr const char* FILE_NAME = "account-tokens.json";
    // Where older versions kept the tokens, in the local preferences and the settings file.
    static constexpr const char* LEGACY_ACCESS_KEY = "UserAccessToken";
    static constexpr const char* LEGACY_REFRESH_KEY = "UserRefreshToken";

    struct Tokens {
        std::string AccessToken;
        std::string RefreshToken;
        bool operator==(const Tokens&) const = default;
    };

    static std::filesystem::path FilePath();
    // The stored pair; both empty when there is none (a missing token reads as empty).
    static Tokens Load();
    // Whether an access token is stored.
    static bool HasAccessToken() { return !Load().AccessToken.empty(); }
    // Replaces the pair; an error text when the file could not be written (it is then as it was).
    static std::optional<std::string> Save(const Tokens& tokens);
    // Forgets the pair (the file goes).
    static std::optional<std::string> Clear();

private:
    static std::optional<Tokens> ReadFile(const std::filesystem::path& path, std::string* error);
    // Tokens left where older versions kept them go into the file (unless it already holds a
    // pair, which is newer) and are removed there.
    static void MoveLeftovers(std::optional<Tokens>& stored);
};

}  // namespace Orvalis::ApplicationManagement
