/*
 * Checks what the engine keeps on disk: preferences, atomically written files, the lock on a data
 * folder and the choice of that folder. Preference tests write, then reload, so that the values
 * read back come from the file and not from memory. Two tests fork a child, wait for one byte from
 * it through a pipe and kill it with SIGKILL, to see what is left by a process that had no chance
 * to clean up. The data path is shared by the whole process, so the test that changes it has to
 * set it again before it returns.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/DataFolderLock.hpp"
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
    // The default differs from the stored 0, so a lost key would read as 1 and fail.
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
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // Reload reads it.
    std::ofstream(file) << "{ not json";
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("x"));
    EXPECT_TRUE(log.Contains("Preferences file could not be read", LogLevel::Error));
    EXPECT_TRUE(fs::exists(fs::path(file.string() + ".bad-1")));
    // The broken file has been moved aside, so a new one can be saved and read under the usual
    // name.
    Prefs::SetInt("x", 1);
    Prefs::Save();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("x"), 1);
}

TEST_F(StorageTest, PrefsAreSavedAtQuit) {
    Prefs::SetInt("Locale", 1);
    // No explicit Save comes before this, so the value can reach the file only through the
    // shutdown.
    player->Shutdown();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Locale"), 1);
}

TEST_F(StorageTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    fs::path file = temp.Path() / "sub" / "file.txt";
    // Write returns an error that tests true on failure, so false means success. It also has to
    // create the missing folder "sub".
    ASSERT_FALSE(AtomicFile::Write(file, "old", 0600));
    ASSERT_FALSE(AtomicFile::Write(file, "new content", 0600));
    EXPECT_EQ(AtomicFile::Read(file).value_or(""), "new content");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode carries beside the permissions.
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
    // The temporary name holds the process id, so this write runs into the folder made above and
    // fails before it touches the old file.
    auto error = AtomicFile::Write(file, "new");
    EXPECT_TRUE(error);
    EXPECT_EQ(AtomicFile::Read(file).value_or(""), "old");
}

TEST_F(StorageTest, MissingFileReadsAsNothing) { EXPECT_FALSE(AtomicFile::Read(temp.Path() / "none")); }

TEST_F(StorageTest, OneHolderOfADataFolderAtATime) {
    const fs::path folder = temp.Path() / "shared";
    std::string error;
    auto first = DataFolderLock::Acquire(folder, error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(fs::is_directory(folder)) << "made when missing";

    // A second attempt is refused even within the same process, and the message names the folder
    // in use.
    auto second = DataFolderLock::Acquire(folder, error);
    EXPECT_FALSE(second);
    EXPECT_EQ(error, "the app is already running with the data folder " + folder.string());
    EXPECT_TRUE(DataFolderLock::Acquire(temp.Path() / "other", error)) << "another folder is free";

    first.reset();
    // The lock returned here is a temporary and is released at the end of the statement, which
    // leaves the folder free for the child below.
    EXPECT_TRUE(DataFolderLock::Acquire(folder, error)) << "free again once released";

    // A holder killed outright leaves the folder free for the next start.
    int ready[2];
    // Made before the fork so that both processes share it. The child's byte tells the parent that
    // the lock attempt is over, and whether it succeeded.
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        std::string childError;
        auto held = DataFolderLock::Acquire(folder, childError);
        char c = held ? 1 : 0;
        // _exit skips the cleanup of the test program that the child inherited from its parent.
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    // Blocks until the child reports. If the child dies first, its end of the pipe closes and read
    // returns 0, so the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(c, 1);
    EXPECT_FALSE(DataFolderLock::Acquire(folder, error)) << "held by the child";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for, so it has fully exited and its files are closed.
    EXPECT_TRUE(DataFolderLock::Acquire(folder, error)) << error;
}

TEST_F(StorageTest, StaleTemporaryFilesOfOursAreRemoved) {
    struct Case {
        const char* name;
        bool ours;
    };
    // One of ours has a name, then ".tmp-", then digits up to the end. So ".tmp-12" fails for lack
    // of a name, "prefs.json.tmp-" for lack of digits, and "prefs.json.tmp-12.bak" for what
    // follows them.
    const Case cases[] = {
        {"prefs.json.tmp-4711", true},   {"UserPrefs.orvalis.tmp-1", true}, {"sub/katalog.pdf.tmp-99", true},
        {"prefs.json", false},           {"prefs.json.tmp-", false},        {"notes.tmp-x1", false},
        {".tmp-12", false},              {"prefs.json.tmp-12.bak", false},  {"UserPrefs.orvalis.bad-1", false},
    };
    const fs::path folder = temp.Path() / "data";
    for (const Case& c : cases) {
        EXPECT_EQ(AtomicFile::IsTemporaryName(fs::path(c.name).filename().string()), c.ours) << c.name;
        fs::create_directories((folder / c.name).parent_path());
        std::ofstream(folder / c.name) << "partial";
    }
    // A folder with such a name is not a file we wrote.
    fs::create_directories(folder / "cache.tmp-5");
    int expected = 0;
    for (const Case& c : cases) expected += c.ours;
    // Expects 3, including the file inside "sub", so the search must go into subfolders.
    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(folder), expected);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.ours) << c.name;
    EXPECT_TRUE(fs::is_directory(folder / "cache.tmp-5"));
    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(temp.Path() / "missing"), 0);
}

TEST_F(StorageTest, WithoutHomeVariablesTheDataGoesUnderTheAccountsHome) {
    // Saved and restored around the test: the variables that choose the folder.
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    Saved saved[] = {{"ORVALIS_DATA_DIR", {}}, {"XDG_DATA_HOME", {}}, {"HOME", {}}};
    for (Saved& v : saved) {
        if (const char* value = std::getenv(v.name)) v.value = value;
        ::unsetenv(v.name);
    }
    // An empty path drops the folder set before, so the next call has to choose one from the
    // environment and the account.
    Paths::SetPersistentDataPath({});
    // Results are stored now and checked only after the variables are restored, so a failed check
    // cannot leave the environment changed for later tests.
    fs::path chosen = Paths::PersistentDataPath();
    auto problem = Paths::DataPathProblem();
    for (Saved& v : saved)
        if (v.value) ::setenv(v.name, v.value->c_str(), 1);
    Paths::SetPersistentDataPath(temp.Path() / "data");

    passwd* entry = ::getpwuid(::getuid());
    // An account without a home folder leaves nothing to choose; the path must then be empty and
    // the problem reported.
    if (!entry || !entry->pw_dir || !*entry->pw_dir) {
        EXPECT_TRUE(chosen.empty());
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find("no folder for the app's data"), std::string::npos);
        return;
    }
    EXPECT_EQ(chosen, fs::path(entry->pw_dir) / ".local/share/orvalis");
    EXPECT_FALSE(problem);
    // rfind with position 0 can match only at the start, so it gives 0 exactly when the path
    // begins with the temporary folder.
    EXPECT_NE(chosen.string().rfind(fs::temp_directory_path().string(), 0), 0u) << "never the shared temporary folder";
}

// Sets a preference from its Update, as the shell does when the user sees a gallery.
class PrefWriter : public Component {
public:
    int frames = 0;
    void Update() override {
        ++frames;
        // Written in one frame only, so a later frame does not set it again.
        if (frames == 1) Prefs::SetInt("SeenGallery", 7);
    }
};

TEST_F(StorageTest, APreferenceSetInAFrameSurvivesAKillBeforeTheNext) {
    // A child runs frames and is killed right after the first; the parent then reads the
    // file it left. No quit and no pause ever ran.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        MakeObject("Writer")->AddComponent<PrefWriter>();
        driver->Step(1);  // Start
        driver->Step(1);  // the first Update sets the preference
        char c = 1;
        // Sent after the second Step has returned, so the save must already have happened within
        // that frame.
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    // The child worked on its own copy of memory, so the parent can learn the value only from the
    // file.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("SeenGallery", 0), 7);
}

}  // namespace
