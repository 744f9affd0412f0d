// The token pair's file: its place, who may read it, links and damaged files, and tokens
// moved out of the places older versions kept them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "account/manager/TokenStore.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "support/PlayerFixture.hpp"

namespace {

namespace fs = std::filesystem;
using Orvalis::ApplicationManagement::TokenStore;

// Looks at the path itself, not at what a link points to, and keeps just the permission bits: a
// regular file's 0100600 becomes 0600. A path that cannot be examined gives 0, which equals none
// of the modes expected here.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

class TokenStoreTest : public Testing::PlayerFixture {
protected:
    // Asked anew at each call, because the place follows the state folder in force, which one test
    // changes on the way.
    fs::path File() const { return TokenStore::FilePath(); }
};

TEST_F(TokenStoreTest, BothTokensLiveInOneFileOfTheStateFolderForItsOwnerOnly) {
    // A data folder of its own brings its own state folder.
    EXPECT_EQ(File(), temp.Path() / "data" / "state" / TokenStore::FILE_NAME);
    EXPECT_EQ(TokenStore::Load(), TokenStore::Tokens{});
    EXPECT_FALSE(TokenStore::HasAccessToken());

    ASSERT_FALSE(TokenStore::Save({"access-1", "refresh-1"}));
    EXPECT_EQ(TokenStore::Load(), (TokenStore::Tokens{"access-1", "refresh-1"}));
    EXPECT_EQ(ModeOf(File()), 0600u);
    EXPECT_EQ(ModeOf(File().parent_path()), 0700u);
    // Saving over an existing file must replace the pair and leave no temporary file next to it,
    // which the loop below checks.
    ASSERT_FALSE(TokenStore::Save({"access-2", "refresh-2"}));
    EXPECT_EQ(TokenStore::Load(), (TokenStore::Tokens{"access-2", "refresh-2"}));
    for (const auto& entry : fs::directory_iterator(File().parent_path()))
        EXPECT_EQ(entry.path(), File()) << "left behind: " << entry.path();

    // Never in the preferences or the settings file.
    EXPECT_FALSE(Engine::Prefs::HasKey(TokenStore::LEGACY_ACCESS_KEY));
    EXPECT_FALSE(Engine::SettingsStore::Default().FileExists());

    ASSERT_FALSE(TokenStore::Clear());
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(TokenStore::Load(), TokenStore::Tokens{});
    // Clearing when there is no file counts as success, so signing out twice raises no error.
    EXPECT_FALSE(TokenStore::Clear());
}

TEST_F(TokenStoreTest, ALinkInThePlaceOfTheFileIsNeitherReadNorWrittenThrough) {
    fs::create_directories(File().parent_path());
    fs::path elsewhere = temp.Path() / "elsewhere.json";
    // The target is a well-formed pair. If the link were followed, Load would return "planted", so
    // an empty result shows that it was not.
    ASSERT_FALSE(Engine::AtomicFile::Write(elsewhere, R"({"AccessToken":"planted","RefreshToken":"planted"})"));
    fs::create_symlink(elsewhere, File());

    EXPECT_EQ(TokenStore::Load(), TokenStore::Tokens{});
    EXPECT_TRUE(log.Contains("Account tokens:", Engine::LogLevel::Warning));
    EXPECT_FALSE(log.Contains("planted"));

    ASSERT_FALSE(TokenStore::Save({"access-1", "refresh-1"}));
    // Saving puts a regular file where the link was. Writing through the link would have kept the
    // link and changed the target, which the next check rules out.
    EXPECT_FALSE(fs::is_symlink(File()));
    EXPECT_EQ(Engine::AtomicFile::Read(elsewhere), R"({"AccessToken":"planted","RefreshToken":"planted"})");
    EXPECT_EQ(TokenStore::Load().AccessToken, "access-1");

    // A link left where the new file is made first is not followed either.
    fs::path temporary = File();
    // The name has to match the one the write uses in this process: the token file's path, then
    // ".tmp-" and the process id, so process 123 gives an ending of ".tmp-123". With any other
    // name the link would not be in the way and the checks below would prove nothing.
    temporary += ".tmp-" + std::to_string(::getpid());
    fs::create_symlink(elsewhere, temporary);
    ASSERT_FALSE(TokenStore::Save({"access-2", "refresh-2"}));
    EXPECT_EQ(Engine::AtomicFile::Read(elsewhere), R"({"AccessToken":"planted","RefreshToken":"planted"})");
    EXPECT_EQ(TokenStore::Load().AccessToken, "access-2");
}

TEST_F(TokenStoreTest, OddFilesReadAsNoTokensAndSayNothingOfTheirContent) {
    fs::create_directories(File().parent_path());
    // Cut-off JSON, text that is no JSON, and valid JSON that is no object. Each holds secret-a,
    // so a warning that quoted the content or a parser's message with it would be found.
    const char* damaged[] = {"{\"AccessToken\":\"secret-a", "not json secret-a", "[\"secret-a\"]"};
    for (const char* content : damaged) {
        // Emptied every round, or the warning for the first file would satisfy the check for the
        // others.
        log.Clear();
        ASSERT_FALSE(Engine::AtomicFile::Write(File(), content, 0600));
        EXPECT_EQ(TokenStore::Load(), TokenStore::Tokens{}) << content;
        EXPECT_TRUE(log.Contains("cannot be read", Engine::LogLevel::Warning)) << content;
        EXPECT_FALSE(log.Contains("secret-a")) << content;
    }
    fs::remove(File());
    // A folder under the file's name can be opened on some systems but not read as a file; it must
    // give no tokens either.
    fs::create_directory(File());
    EXPECT_EQ(TokenStore::Load(), TokenStore::Tokens{});
}

TEST_F(TokenStoreTest, AFileOthersMayReadIsClosedToThemWhenRead) {
    fs::create_directories(File().parent_path());
    ASSERT_FALSE(Engine::AtomicFile::Write(File(), R"({"AccessToken":"a","RefreshToken":"r"})", 0644));
    // Makes sure the file really starts out readable for others. Had the mode been narrowed on
    // creation, the last check would hold without Load doing anything.
    ASSERT_EQ(ModeOf(File()), 0644u);
    EXPECT_EQ(TokenStore::Load(), (TokenStore::Tokens{"a", "r"}));
    EXPECT_EQ(ModeOf(File()), 0600u);
}

// Load does the moving. A pair in the file wins; otherwise the old places are searched, the pair
// found is written to the file, and the old entries are removed in either case.
TEST_F(TokenStoreTest, TokensLeftInThePreferencesOrTheSettingsFileMoveOnce) {
    Engine::Prefs::SetString(TokenStore::LEGACY_ACCESS_KEY, "old-access");
    Engine::Prefs::SetString(TokenStore::LEGACY_REFRESH_KEY, "old-refresh");
    EXPECT_EQ(TokenStore::Load(), (TokenStore::Tokens{"old-access", "old-refresh"}));
    EXPECT_FALSE(Engine::Prefs::HasKey(TokenStore::LEGACY_ACCESS_KEY));
    EXPECT_FALSE(Engine::Prefs::HasKey(TokenStore::LEGACY_REFRESH_KEY));
    // The preferences file on disk no longer has them either.
    Engine::Prefs::Reload();
    EXPECT_FALSE(Engine::Prefs::HasKey(TokenStore::LEGACY_ACCESS_KEY));
    EXPECT_EQ(TokenStore::Load(), (TokenStore::Tokens{"old-access", "old-refresh"}));
    EXPECT_TRUE(log.Contains("moved to the state folder"));
    EXPECT_FALSE(log.Contains("old-access"));

    // A pair already in the file is newer than one found elsewhere, which only goes.
    Engine::SettingsStore& settings = Engine::SettingsStore::Default();
    // An unrelated entry, to show that the clean-up takes the token entries out and leaves the
    // rest of the settings file alone.
    ASSERT_FALSE(settings.Save<std::string>("favorites", "kept"));
    ASSERT_FALSE(settings.Save<std::string>(TokenStore::LEGACY_ACCESS_KEY, "settings-access"));
    ASSERT_FALSE(settings.Save<std::string>(TokenStore::LEGACY_REFRESH_KEY, "settings-refresh"));
    // The file still holds the pair moved from the preferences, so settings-access must not
    // replace it.
    EXPECT_EQ(TokenStore::Load(), (TokenStore::Tokens{"old-access", "old-refresh"}));
    EXPECT_FALSE(settings.KeyExists(TokenStore::LEGACY_ACCESS_KEY));
    EXPECT_FALSE(settings.KeyExists(TokenStore::LEGACY_REFRESH_KEY));
    EXPECT_TRUE(settings.KeyExists("favorites"));

    // Without a pair in the file, the settings file's tokens are the ones taken.
    ASSERT_FALSE(TokenStore::Clear());
    ASSERT_FALSE(settings.Save<std::string>(TokenStore::LEGACY_ACCESS_KEY, "settings-access"));
    ASSERT_FALSE(settings.Save<std::string>(TokenStore::LEGACY_REFRESH_KEY, "settings-refresh"));
    EXPECT_EQ(TokenStore::Load(), (TokenStore::Tokens{"settings-access", "settings-refresh"}));
    EXPECT_FALSE(settings.KeyExists(TokenStore::LEGACY_ACCESS_KEY));
    auto text = settings.LoadRawString();
    ASSERT_TRUE(text);
    // Searches the raw text, since a missing key alone would not show that the value has left the
    // file.
    EXPECT_EQ(text->find("settings-access"), std::string::npos);
}

TEST_F(TokenStoreTest, AStateFolderSetExplicitlyWins) {
    Engine::Paths::SetStatePath(temp.Path() / "own-state");
    EXPECT_EQ(File(), temp.Path() / "own-state" / TokenStore::FILE_NAME);
    ASSERT_FALSE(TokenStore::Save({"a", "r"}));
    EXPECT_TRUE(fs::exists(temp.Path() / "own-state" / TokenStore::FILE_NAME));
    // An empty path withdraws the explicit folder, and the place follows the data folder again.
    Engine::Paths::SetStatePath({});
    EXPECT_EQ(File(), temp.Path() / "data" / "state" / TokenStore::FILE_NAME);
}

}  // namespace
