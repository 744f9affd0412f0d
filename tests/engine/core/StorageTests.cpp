#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Prefs.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class StorageTest : public Testing::PlayerFixture {};

TEST_F(StorageTest, PrefsKeepTypedValuesAcrossReload) {
    Prefs::SetInt("Haptics", 0);
    Prefs::SetFloat("Scale", 1.25f);
    Prefs::SetString("Name", "Čćđšž €");
    Prefs::Save();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Haptics", 1), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Scale"), 1.25f);
    EXPECT_EQ(Prefs::GetString("Name"), "Čćđšž €");
    EXPECT_EQ(Prefs::GetInt("Name", 9), 9) << "a key of another type reads as the default";
    EXPECT_TRUE(Prefs::HasKey("Scale"));
    Prefs::DeleteKey("Scale");
    EXPECT_FALSE(Prefs::HasKey("Scale"));
    EXPECT_EQ(Prefs::GetInt("Missing", 4), 4);
}

TEST_F(StorageTest, UnreadablePrefsFileIsKeptAsideAndReplacedByEmpty) {
    fs::path file = Paths::PersistentDataPath() / "prefs.json";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{ not json";
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("x"));
    EXPECT_TRUE(log.Contains("Preferences file could not be read", LogLevel::Error));
    EXPECT_TRUE(fs::exists(fs::path(file.string() + ".bad-1")));
    Prefs::SetInt("x", 1);
    Prefs::Save();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("x"), 1);
}

TEST_F(StorageTest, PrefsAreSavedAtQuit) {
    Prefs::SetInt("Locale", 1);
    player->Shutdown();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Locale"), 1);
}

TEST_F(StorageTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    fs::path file = temp.Path() / "sub" / "file.txt";
    ASSERT_FALSE(AtomicFile::Write(file, "old", 0600));
    ASSERT_FALSE(AtomicFile::Write(file, "new content", 0600));
    EXPECT_EQ(AtomicFile::Read(file).value_or(""), "new content");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    int entries = 0;
    for (auto& e : fs::directory_iterator(file.parent_path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(StorageTest, FailedAtomicWriteKeepsTheOldFile) {
    fs::path file = temp.Path() / "settings";
    ASSERT_FALSE(AtomicFile::Write(file, "old"));
    // A folder where the temporary file would go makes the write fail even for root.
    fs::create_directories(fs::path(file.string() + ".tmp-" + std::to_string(::getpid())));
    auto error = AtomicFile::Write(file, "new");
    EXPECT_TRUE(error);
    EXPECT_EQ(AtomicFile::Read(file).value_or(""), "old");
}

TEST_F(StorageTest, MissingFileReadsAsNothing) { EXPECT_FALSE(AtomicFile::Read(temp.Path() / "none")); }

}  // namespace
