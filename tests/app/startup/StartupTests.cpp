// The program's start: its command line, its configuration and its data folder, as a user
// meets them, by running the built program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/scene/AppCommandLine.hpp"
#include "engine/core/DataFolderLock.hpp"
#include "support/PlayerFixture.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Orvalis::App::AppCommandLine;

// The status stays -1 when a pipe or the spawn fails or a signal ends the program, so none of
// these can pass for the exit codes 0, 1 and 2 that the tests expect.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads until every write end of the pipe is closed. The caller must therefore close its own copy
// of the write end first, or the read would wait forever after the program has ended.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// Runs the program with `args` in an environment of our own: no display, the data folder
// and the configuration variable as given.
ProgramRun RunProgram(const std::vector<std::string>& args, const fs::path& dataFolder, const std::string& configVariable = "") {
    // This list is the program's whole environment; nothing is inherited from the test run, so a
    // display or a configuration variable set there cannot change the result.
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "ORVALIS_DATA_DIR=" + dataFolder.string(),
                                    "HOME=" + dataFolder.string()};
    // Left out when empty, so the program sees an unset variable and not an empty one.
    if (!configVariable.empty()) env.push_back("ORVALIS_BACKEND_CONFIG=" + configVariable);
    // The checking build's program reports as its tests do (leak suppressions included).
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    std::vector<std::string> argv = {ORVALIS_APP_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers refer to the characters inside argv and env, so neither vector nor its
    // strings may change from here until the spawn has returned. Both arrays need the closing null
    // pointer.
    std::vector<char*> argp, envp;
    for (auto& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added: the write ends become its standard
    // output and standard error, then it drops the read ends, which belong to the test.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    pid_t pid = 0;
    ProgramRun run;
    // The path is used as it stands, without a search through PATH. The result is an error number,
    // not -1, so only 0 means that there is a child to read from and wait for.
    int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned == 0) {
        // Small outputs: reading one pipe to its end cannot block the other.
        run.out = ReadAll(out[0]);
        run.err = ReadAll(err[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Only a normal exit has an exit code; a program ended by a signal is reported as -1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(out[0]);
    ::close(err[0]);
    return run;
}

class StartupTests : public ::testing::Test {
protected:
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path path = temp.Path() / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program reads it.
        std::ofstream(path) << text;
        return path;
    }
    // Only names the folder and does not create it, so a test can tell whether the program did.
    fs::path Data() const { return temp.Path() / "data"; }

    Testing::TempFolder temp;
};

TEST_F(StartupTests, BadCommandLinesAndConfigurationsStopWithStatusTwo) {
    const std::string missing = (temp.Path() / "missing.json").string();
    const std::string notJson = Write("broken.json", "{ \"environmentMode\": ").string();
    const std::string ftp = Write("ftp.json", R"({"productionBackendUrl": "ftp://files.example"})").string();
    const std::string noHost = Write("nohost.json", R"({"stagingBackendUrl": "http://"})").string();
    const std::string folder = temp.Path().string();
    struct Case {
        std::vector<std::string> args;
        std::string variable;
        std::string error;
        bool usage;  // the usage follows the reason
    };
    // The first six cases are mistakes on the command line and show the usage after the reason.
    // The other six are well-formed command lines with an unusable configuration, where the usage
    // would not help. The last one names its file through the environment variable alone.
    const Case cases[] = {
        {{"--bogus"}, "", "orvalis: unknown option --bogus\n", true},
        {{"stray"}, "", "orvalis: unexpected argument stray\n", true},
        {{"--config"}, "", "orvalis: --config needs a file\n", true},
        {{"--config="}, "", "orvalis: --config needs a file\n", true},
        {{"--frames"}, "", "orvalis: --frames needs a value\n", true},
        {{"--size", "big"}, "", "orvalis: --size needs WIDTHxHEIGHT", true},
        {{"--config", missing}, "", "orvalis: the backend configuration cannot be used: cannot read " + missing, false},
        {{"--config=" + notJson}, "", "orvalis: the backend configuration cannot be used: " + notJson + ": not valid JSON", false},
        {{"--config", folder}, "", "orvalis: the backend configuration " + folder + " is a folder", false},
        {{"--config", ftp}, "", "orvalis: the backend configuration cannot be used: " + ftp +
                                    ": \"productionBackendUrl\" must be an http or https address with a host", false},
        {{"--config", noHost}, "", "orvalis: the backend configuration cannot be used: " + noHost +
                                       ": \"stagingBackendUrl\" must be an http or https address with a host", false},
        {{}, missing, "orvalis: the backend configuration cannot be used: cannot read " + missing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? c.variable : c.args[0]);
        ProgramRun run = RunProgram(c.args, Data(), c.variable);
        EXPECT_EQ(run.status, 2);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The text may go on after it, as with --size, where the expected message stops at
        // WIDTHxHEIGHT.
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find("usage: orvalis") != std::string::npos, c.usage) << run.err;
        EXPECT_TRUE(run.out.empty());
        // All cases share this folder, so once one case creates it the later ones fail here too;
        // the first failing trace is the one to follow.
        EXPECT_FALSE(fs::exists(Data())) << "stopped before touching the data folder";
    }
}

TEST_F(StartupTests, HelpListsEveryOptionAndTheEnvironment) {
    ProgramRun run = RunProgram({"--help"}, Data());
    EXPECT_EQ(run.status, 0);
    for (const char* word : {"usage: orvalis", "--config FILE", "--help", "--headless", "--window", "--frames N", "--size WxH",
                             "--window-size WxH", "--out DIR", "--script FILE", "ORVALIS_BACKEND_CONFIG", "ORVALIS_DATA_DIR"})
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    // The comparison shows that the program prints this text and nothing else. The word list above
    // is still needed, because an option missing from the text itself would be missing on both
    // sides here.
    EXPECT_EQ(run.out, AppCommandLine::Usage());
}

TEST_F(StartupTests, ASecondInstanceOnOneDataFolderIsRefused) {
    std::string error;
    // The test process plays the first instance. The lock stays in scope to the end of the test
    // and so covers the whole run of the program.
    auto held = Engine::DataFolderLock::Acquire(Data(), error);
    ASSERT_TRUE(held) << error;
    ProgramRun run = RunProgram({"--headless", "--frames", "1"}, Data());
    // A folder in use ends with 1, unlike the 2 of a bad command line or configuration.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orvalis: the app is already running with the data folder " + Data().string() + "\n");
}

TEST_F(StartupTests, AStartRemovesWhatAKilledSaveLeftBehind) {
    // An output stream does not create missing folders, so without this the leftovers below would
    // not be written.
    fs::create_directories(Data());
    std::ofstream(Data() / "prefs.json.tmp-4242") << "{\"AccessToken\": {\"string\": \"sec";
    std::ofstream(Data() / "UserPrefs.orvalis.tmp-17") << "{";
    // Has .tmp- in its name as the two leftovers do, but does not start with the name of a saved
    // file, so the clean-up must leave it alone.
    std::ofstream(Data() / "mine.tmp-notes") << "kept";
    // One frame lets the program start and end by itself; the pictures go outside the data folder
    // under test.
    ProgramRun run = RunProgram({"--headless", "--frames", "1", "--out", (temp.Path() / "shots").string()}, Data());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(Data() / "prefs.json.tmp-4242"));
    EXPECT_FALSE(fs::exists(Data() / "UserPrefs.orvalis.tmp-17"));
    EXPECT_TRUE(fs::exists(Data() / "mine.tmp-notes"));
}

}  // namespace
