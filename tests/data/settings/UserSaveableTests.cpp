// A saveable written as a table of keys: every key round-trips through the settings file,
// an absent key gives its default, and a key of the wrong type fails the pass with the
// component's name, leaving that key and the ones after it in the file as they were.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/settings/UserSaveable.hpp"
#include "data/settings/UserSettingsController.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::User::Saved;
using Orvalis::User::UserSettingsController;

// Holds one field for each kind of value the table is tested with. The base class gets this type
// as its parameter and works from SavedKeys, so the load and save passes need no code here; the
// remaining members record what the passes did.
class SampleSaveable : public Orvalis::User::UserSaveable<SampleSaveable> {
public:
    // Nothing in this class sets it; the first test expects it to hold the component once Make has
    // run.
    static inline Engine::Ref<SampleSaveable> Instance;

    // These starting values differ from the table's defaults for the first four keys (0 against 3,
    // false against true), so a load that skipped a default would show. The list and the map start
    // empty either way.
    int count = 0;
    bool enabled = false;
    float ratio = 0;
    std::string label;
    std::vector<int> ids;
    std::map<std::string, int> clicks;

    // What the after-load operations saw, in order.
    std::vector<std::string> seen;
    // A counter and not a flag, so a second call within one load would be noticed.
    int loadsCompleted = 0;

    static auto SavedKeys() {
        using M = SampleSaveable;
        // The order of the entries is the order of loading, and the tests rely on it. The third
        // argument is the default and the fourth an operation run once that key is read.
        // Sample_Ids passes {} only to reach the fourth place; Sample_Clicks names no default and
        // falls back to an empty map.
        return std::tuple{Saved("Sample_Count", &M::count, 3), Saved("Sample_Enabled", &M::enabled, true),
                          Saved("Sample_Ratio", &M::ratio, 0.5f), Saved("Sample_Label", &M::label, std::string("none")),
                          Saved("Sample_Ids", &M::ids, {}, &M::IdsLoaded), Saved("Sample_Clicks", &M::clicks)};
    }

protected:
    // Comes once the whole table has been read; a pass that stops at a bad key never gets here.
    void OnLoaded() override { ++loadsCompleted; }

private:
    // Runs between the keys: the ones before are read, the ones after are not yet.
    void IdsLoaded() { seen.push_back("ids after label=" + label + ", clicks=" + std::to_string(clicks.size())); }
};

class UserSaveableTest : public Testing::PlayerFixture {
protected:
    // The default store outlives a single test, so what it remembers of an earlier file is dropped
    // before this one begins.
    UserSaveableTest() { Engine::SettingsStore::Default().Invalidate(); }

    // There is no controller in these tests, so Initialize is called by hand and each test runs
    // the load and save passes itself. Every call makes a new component with its starting values.
    SampleSaveable* Make() {
        auto* saveable = MakeObject("Settings")->AddComponent<SampleSaveable>();
        saveable->Initialize();
        return saveable;
    }
};

TEST_F(UserSaveableTest, AbsentKeysGiveTheirDefaultsAndTheSaveWritesThem) {
    SampleSaveable* saveable = Make();
    EXPECT_EQ(SampleSaveable::Instance.Get(), saveable);
    saveable->clicks["stale"] = 1;  // a load replaces what the component held
    EXPECT_TRUE(saveable->OnLoadUserSettings());
    EXPECT_EQ(saveable->count, 3);
    EXPECT_TRUE(saveable->enabled);
    EXPECT_EQ(saveable->ratio, 0.5f);
    EXPECT_EQ(saveable->label, "none");
    EXPECT_TRUE(saveable->ids.empty());
    EXPECT_TRUE(saveable->clicks.empty());
    EXPECT_EQ(saveable->loadsCompleted, 1);

    EXPECT_TRUE(saveable->OnSaveUserSettings());
    // The fallbacks passed here differ from the expected values, so a key the save left out would
    // fail: without Sample_Count this would give 0, not 3.
    EXPECT_EQ(UserSettingsController::Load("Sample_Count", 0), 3);
    EXPECT_EQ(UserSettingsController::Load("Sample_Enabled", false), true);
    EXPECT_EQ(UserSettingsController::Load("Sample_Ratio", 0.f), 0.5f);
    EXPECT_EQ(UserSettingsController::Load<std::string>("Sample_Label", ""), "none");
    // An empty list or map would equal its fallback, so these two are checked by the presence of
    // the key.
    EXPECT_TRUE(Engine::SettingsStore::Default().KeyExists("Sample_Ids"));
    EXPECT_TRUE(Engine::SettingsStore::Default().KeyExists("Sample_Clicks"));
}

// Each value set here differs from both the default and the starting value, except enabled, which
// goes back to false while its default is true. The quotes in the label also put the escaping to
// the test.
TEST_F(UserSaveableTest, EveryKeyRoundTripsThroughTheFile) {
    SampleSaveable* saveable = Make();
    ASSERT_TRUE(saveable->OnLoadUserSettings());
    saveable->count = 7;
    saveable->enabled = false;
    saveable->ratio = 2.25f;
    saveable->label = "Kupovina \"vikend\"";
    saveable->ids = {4, 1, 9};
    // The entry with 0 has to come back as an entry and not be dropped as if it were empty.
    saveable->clicks = {{"a", 2}, {"b", 0}};
    ASSERT_TRUE(saveable->OnSaveUserSettings());

    // Forces the second load to read the file; otherwise it could be served from memory and prove
    // nothing about the disk.
    Engine::SettingsStore::Default().Invalidate();
    SampleSaveable* again = Make();
    ASSERT_TRUE(again->OnLoadUserSettings());
    EXPECT_EQ(again->count, 7);
    EXPECT_FALSE(again->enabled);
    EXPECT_EQ(again->ratio, 2.25f);
    EXPECT_EQ(again->label, "Kupovina \"vikend\"");
    EXPECT_EQ(again->ids, (std::vector<int>{4, 1, 9}));
    EXPECT_EQ(again->clicks, (std::map<std::string, int>{{"a", 2}, {"b", 0}}));
    // The label is already the loaded one while clicks is still empty, though the file holds two
    // entries for it. That pins the operation to its place between the keys.
    EXPECT_EQ(again->seen, (std::vector<std::string>{"ids after label=Kupovina \"vikend\", clicks=0"}));
}

// Breaks one key per round and checks all six after a load and a save. With Sample_Ratio broken
// (failing = 2), count and enabled were read and are saved as 11 and true, the ratio keeps its
// wrong text, and label, ids and clicks keep the file's values.
TEST_F(UserSaveableTest, AKeyOfTheWrongTypeFailsThePassAndStaysInTheFileWithTheKeysAfterIt) {
    using Controller = UserSettingsController;
    // Per key, in table order: a value of another type, and the file's own and the changed
    // value of the right type.
    struct Row {
        const char* key;
        std::function<void()> writeWrong;
        std::function<bool()> stillWrong;
        std::function<bool()> holdsFileValue;
        std::function<bool()> holdsChangedValue;
    };
    // The inner lambda copies the key, because it runs long after this call's parameter is gone.
    auto text = [](const char* key) { return [key] { Controller::Save<std::string>(key, "written elsewhere"); }; };
    auto textStays = [](const char* key) { return [key] { return Controller::Load<std::string>(key, "") == "written elsewhere"; }; };
    // The rows must stand in the order of SavedKeys, since the checks compare row numbers with the
    // failing one. Each fallback differs from the value it is compared with, so a missing key
    // fails too. The label needs a list as its wrong value, as text would be its right type.
    const Row rows[] = {
        {"Sample_Count", text("Sample_Count"), textStays("Sample_Count"),
         [] { return Controller::Load("Sample_Count", 0) == 5; }, [] { return Controller::Load("Sample_Count", 0) == 11; }},
        {"Sample_Enabled", text("Sample_Enabled"), textStays("Sample_Enabled"),
         [] { return Controller::Load("Sample_Enabled", true) == false; },
         [] { return Controller::Load("Sample_Enabled", false) == true; }},
        {"Sample_Ratio", text("Sample_Ratio"), textStays("Sample_Ratio"),
         [] { return Controller::Load("Sample_Ratio", 0.f) == 1.5f; }, [] { return Controller::Load("Sample_Ratio", 0.f) == 8.f; }},
        {"Sample_Label", [] { Controller::Save("Sample_Label", std::vector<int>{1, 2}); },
         [] { return Controller::Load("Sample_Label", std::vector<int>{}) == std::vector<int>{1, 2}; },
         [] { return Controller::Load<std::string>("Sample_Label", "") == "file"; },
         [] { return Controller::Load<std::string>("Sample_Label", "") == "changed"; }},
        {"Sample_Ids", text("Sample_Ids"), textStays("Sample_Ids"),
         [] { return Controller::Load("Sample_Ids", std::vector<int>{}) == std::vector<int>{8}; },
         [] { return Controller::Load("Sample_Ids", std::vector<int>{}) == std::vector<int>{8, 9}; }},
        {"Sample_Clicks", [] { Controller::Save("Sample_Clicks", std::vector<int>{1, 2}); },
         [] { return Controller::Load("Sample_Clicks", std::vector<int>{}) == std::vector<int>{1, 2}; },
         [] { return Controller::Load("Sample_Clicks", std::map<std::string, int>{}).size() == 1; },
         [] { return Controller::Load("Sample_Clicks", std::map<std::string, int>{}).size() == 2; }},
    };
    for (std::size_t failing = 0; failing < std::size(rows); ++failing) {
        SCOPED_TRACE(rows[failing].key);
        // Deleting the file is not enough: the store must also forget the last round's values
        // before the new ones are saved.
        Engine::SettingsStore::Default().DeleteFile();
        Engine::SettingsStore::Default().Invalidate();
        // Every value here differs from the table's default, so a key reset to its default cannot
        // pass for one left alone.
        Controller::Save("Sample_Count", 5);
        Controller::Save("Sample_Enabled", false);
        Controller::Save("Sample_Ratio", 1.5f);
        Controller::Save<std::string>("Sample_Label", "file");
        Controller::Save("Sample_Ids", std::vector<int>{8});
        Controller::Save("Sample_Clicks", std::map<std::string, int>{{"f", 1}});
        rows[failing].writeWrong();
        // Drops the previous round's errors, which also name the component and would satisfy the
        // checks below.
        log.Clear();

        SampleSaveable* saveable = Make();
        EXPECT_FALSE(saveable->OnLoadUserSettings());
        EXPECT_EQ(saveable->loadsCompleted, 0);
        EXPECT_TRUE(log.Contains("SampleSaveable: ", Engine::LogLevel::Error));
        EXPECT_TRUE(log.Contains(rows[failing].key, Engine::LogLevel::Error));

        // All six fields are changed, even those whose keys were not read. The save has to leave
        // those out, or it would overwrite settings the component never saw.
        saveable->count = 11;
        saveable->enabled = true;
        saveable->ratio = 8;
        saveable->label = "changed";
        saveable->ids = {8, 9};
        saveable->clicks = {{"a", 1}, {"b", 2}};
        // Skipping the unread keys does not count as a failure of the save.
        EXPECT_TRUE(saveable->OnSaveUserSettings());
        Engine::SettingsStore::Default().Invalidate();
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            // With failing = 0 no key counts as loaded; with failing = 5 all but the last do.
            EXPECT_EQ(saveable->WasLoaded(row.key), i < failing) << row.key;
            if (i < failing) EXPECT_TRUE(row.holdsChangedValue()) << row.key << " was read, so it is written";
            else if (i == failing) EXPECT_TRUE(row.stillWrong()) << row.key << " is left as it was";
            else EXPECT_TRUE(row.holdsFileValue()) << row.key << " was not reached";
        }
        // The component goes, and a frame passes, before the next round makes its own.
        Engine::Destroy(saveable->Object());
        driver->Step();
    }
}

}  // namespace
