/*
 * Checks the loading, lookup and logging of StringTables against small JSON files in a temporary
 * folder. The fixture writes two locales, hr and en, before each test. A test then starts the load
 * itself and steps frames through Ready until the tables report readiness, because lookups made
 * earlier give only the entry name. Many checks count lines in the log the tables write to, so a
 * warning raised during the load and one raised by a lookup are told apart by their text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/core/Component.hpp"
#include "engine/core/Paths.hpp"
#include "engine/localization/StringTables.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The folders are made first because a file stream does not create them. Binary mode keeps the
// UTF-8 bytes and line ends as given, and the temporary stream closes the file at the end of the
// statement, so it is complete on return.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class Waiter : public Component {
public:
    StringTables* tables = nullptr;
    int resumed = 0;
    // Set tables before starting this routine, as it is dereferenced straight away. The counter
    // goes up only after the wait has let go, so it counts finished waits and not started ones.
    Routine Wait() {
        co_await tables->WhenReady();
        ++resumed;
    }
};

class StringTablesTest : public Testing::PlayerFixture {
protected:
    // The member tables is built before the body writes the files, which is fine as long as
    // construction reads nothing and Initialize comes later. The gaps in the data are wanted:
    // Close exists only in hr, and Count is a number instead of a text.
    StringTablesTest() : tables(temp.Path() / "strings") {
        WriteFile(temp.Path() / "strings/hr/General.json", R"({"Sponsored": "Sponzorirano", "Close": "Zatvori"})");
        WriteFile(temp.Path() / "strings/en/General.json", R"({"Sponsored": "Sponsored"})");
        WriteFile(temp.Path() / "strings/hr/Onboarding.json", R"({"General.Welcome": "Dobro došli"})");
        WriteFile(temp.Path() / "strings/en/Onboarding.json", R"({"General.Welcome": "Welcome", "Count": 3})");
    }
    // The limit of 600 frames turns a load that never finishes into a failed assertion instead of
    // an endless test.
    bool Ready() { return driver->RunUntil([&] { return tables.IsReady(); }, 600); }

    StringTables tables;
};

}  // namespace

TEST_F(StringTablesTest, ReadinessArrivesLaterOnTheMainThreadOnce) {
    int raised = 0;
    std::thread::id raisedOn;
    tables.OnReady.Subscribe([&] {
        ++raised;
        raisedOn = std::this_thread::get_id();
    });
    tables.Initialize();
    // A second call while the first load is still running must not lead to a second announcement,
    // which the count of 1 below checks.
    tables.Initialize();
    EXPECT_FALSE(tables.IsReady()) << "loading is not done on the caller's stack";
    // The selected locale is hr, whose text is Sponzorirano, so getting Sponsored here proves the
    // fallback to the entry name.
    EXPECT_EQ(tables.GetLocalizedString("General", "Sponsored"), "Sponsored") << "nothing loaded yet: the entry name";
    EXPECT_EQ(log.Count("Missing localised string"), 0) << "misses before readiness are not reported";
    ASSERT_TRUE(Ready());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
    tables.Initialize();
    // A few frames give a wrongly repeated event the time to arrive before the count is read
    // again.
    driver->Step(3);
    EXPECT_EQ(raised, 1);
}

TEST_F(StringTablesTest, LooksUpByTableEntryAndSelectedLocale) {
    tables.Initialize();
    ASSERT_TRUE(Ready());
    // Locale numbers are positions in this list, so 0 is hr and 1 is en; the order is not
    // alphabetical.
    EXPECT_EQ(tables.AvailableLocales(), (std::vector<std::string>{"hr", "en"}));
    EXPECT_EQ(tables.SelectedLocale(), 0);
    EXPECT_EQ(tables.GetLocalizedString("General", "Sponsored"), "Sponzorirano");
    // The dot belongs to the entry name. The table is Onboarding, and General is not looked at.
    EXPECT_EQ(tables.GetLocalizedString("Onboarding", "General.Welcome"), "Dobro došli");
    tables.SelectLocale(1);
    EXPECT_EQ(tables.GetLocalizedString("General", "Sponsored"), "Sponsored");
    EXPECT_EQ(tables.GetLocalizedString("General", "Sponsored", 0), "Sponzorirano");
    // Only 0 and 1 exist, so 5 is refused with an error and the earlier choice of 1 stays.
    tables.SelectLocale(5);
    EXPECT_EQ(tables.SelectedLocale(), 1);
    EXPECT_EQ(log.Count("no locale number 5", LogLevel::Error), 1);
    // No lookup here asks for Count, so this warning comes from the load itself.
    EXPECT_EQ(log.Count("\"Count\" is not a text", LogLevel::Warning), 1);
}

TEST_F(StringTablesTest, MissingEntryShowsItsNameAndIsLoggedOnce) {
    tables.Initialize();
    ASSERT_TRUE(Ready());
    tables.SelectLocale(1);
    // Six lookups of two missing entries must leave two warnings, one for each distinct entry.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tables.GetLocalizedString("General", "Close"), "Close");
        EXPECT_EQ(tables.GetLocalizedString("NoSuchTable", "Entry"), "Entry");
    }
    EXPECT_EQ(log.Count("Missing localised string: table \"General\", entry \"Close\", locale \"en\"", LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("table \"NoSuchTable\"", LogLevel::Warning), 1);
    // Unlike GetLocalizedString, Find gives nothing for a missing entry. An explicit locale number
    // also overrides the selected one: 0 reads hr while en is selected.
    EXPECT_FALSE(tables.Find("General", "Close", 1));
    EXPECT_EQ(tables.Find("General", "Close", 0), "Zatvori");
}

TEST_F(StringTablesTest, BrokenFilesAreSkippedAndTheRestLoads) {
    // The closing brace is left out, so the text is not valid JSON.
    WriteFile(temp.Path() / "strings/en/Account.json", R"({"SignIn": "Sign in")");
    tables.Initialize();
    ASSERT_TRUE(Ready());
    EXPECT_EQ(log.Count("Account.json is not a JSON object", LogLevel::Warning), 1);
    EXPECT_EQ(tables.GetLocalizedString("General", "Sponsored", 1), "Sponsored");
    // The fixture writes only General and Onboarding, so other expected tables are absent. The
    // check is for at least one warning because the exact number depends on the list of tables.
    EXPECT_GE(log.Count("missing for locale", LogLevel::Warning), 1) << "tables the app expects are named when absent";
}

TEST_F(StringTablesTest, RoutinesWaitForReadiness) {
    SceneObject* object = MakeObject("waiter");
    auto* waiter = object->AddComponent<Waiter>();
    waiter->tables = &tables;
    waiter->StartRoutine(waiter->Wait(), "wait");
    // Initialize is not called in this test: the routine's wait is what asks for the tables, so it
    // has to run before Ready.
    driver->Step();
    ASSERT_TRUE(Ready());
    driver->Step(2);
    EXPECT_EQ(waiter->resumed, 1);
    waiter->StartRoutine(waiter->Wait(), "again");
    driver->Step();
    EXPECT_EQ(waiter->resumed, 2) << "once ready, waiting is immediate";
}

TEST_F(StringTablesTest, ResetDropsALoadInFlight) {
    int raised = 0;
    tables.OnReady.Subscribe([&] { ++raised; });
    tables.Initialize();
    tables.Reset();
    // Thirty frames give the dropped load time to finish, and its result must still not be taken
    // up.
    driver->Step(30);
    EXPECT_FALSE(tables.IsReady());
    EXPECT_EQ(raised, 0);
    tables.Initialize();
    ASSERT_TRUE(Ready());
    // The subscription made before Reset is still there, and it hears only the second load.
    EXPECT_EQ(raised, 1);
}

TEST_F(StringTablesTest, ShippedTablesAreComplete) {
    StringTables shipped;
    shipped.Initialize();
    ASSERT_TRUE(driver->RunUntil([&] { return shipped.IsReady(); }, 600));
    EXPECT_EQ(log.Count("missing for locale"), 0);
    EXPECT_EQ(log.Count("skipped"), 0);
    // Looks at the files directly as well, so that a failure names the table that has no English
    // file.
    for (const char* table : StringTables::TABLE_NAMES)
        EXPECT_TRUE(fs::exists(Paths::ResourcesPath() / "strings" / "en" / (std::string(table) + ".json"))) << table;
    EXPECT_EQ(shipped.GetLocalizedString("General", "Sponsored", 1), "Sponsored");
}
