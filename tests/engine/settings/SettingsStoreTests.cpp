/*
 * Exercises the settings store against a real file in a temporary folder, covering value round
 * trips, the exact text written, lenient reading, damaged input and interrupted writes. Most tests
 * save through one store and load through a second one on the same path, so the values must come
 * from disk and not from memory. Save, SaveRaw, the delete calls and EndBatch return an optional
 * error, so a false result means success; Load returns a result that is true on success. Several
 * tests write the file directly, bypassing the store, to present text that it would not produce
 * itself.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <time.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;
namespace fs = std::filesystem;

namespace Orvalis::User {

// Saved as its number, so Large is 2 in the file; renumbering the values would change the meaning
// of stored settings.
enum class FontSizeGroup { Small = 0, Medium = 1, Large = 2 };

// The member defaults matter when reading: a stored object without "Shown" loads as shown.
struct SearchFilter {
    int Id = 0;
    bool Shown = true;
    // Ties each name in the file to a member. The order of the tuple is the order in which the
    // members are written.
    static constexpr auto JsonFields() {
        return std::tuple{Field("Id", &SearchFilter::Id), Field("Shown", &SearchFilter::Shown)};
    }
    bool operator==(const SearchFilter&) const = default;
};

struct Tag {
    std::string Name;
    int Quantity = 1;
    static constexpr auto JsonFields() { return std::tuple{Field("Name", &Tag::Name), Field("Quantity", &Tag::Quantity)}; }
    bool operator==(const Tag&) const = default;
};

// Combines a list of objects, an optional date and a decimal in one value, so saving it covers
// nested conversion.
struct TagCollection {
    std::string Id;
    std::string Name;
    std::vector<Tag> Tags;
    std::optional<DateTime> Created;
    Decimal Limit;
    static constexpr auto JsonFields() {
        return std::tuple{Field("Id", &TagCollection::Id), Field("Name", &TagCollection::Name),
                          Field("Tags", &TagCollection::Tags), Field("Created", &TagCollection::Created),
                          Field("Limit", &TagCollection::Limit)};
    }
    bool operator==(const TagCollection&) const = default;
};

// Holds a vector as a member, which is written as an object with x and y, unlike a vector used as
// a dictionary key.
struct MapLocation {
    std::string Title;
    Vector2 Position;
    static constexpr auto JsonFields() {
        return std::tuple{Field("Title", &MapLocation::Title), Field("Position", &MapLocation::Position)};
    }
    bool operator==(const MapLocation&) const = default;
};

}  // namespace Orvalis::User

namespace {

using namespace Orvalis::User;

// Gives std::map the strict order it needs for vector keys: by x, and by y only when x is equal.
// So (1, 5) comes before (2, 0), and (2, 0) before (2, 3).
struct VectorLess {
    bool operator()(Vector2 a, Vector2 b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};
using LocationMap = std::map<Vector2, MapLocation, VectorLess>;

// Returns an empty string when the file cannot be read, so an absent file and an empty one look
// alike here.
std::string ReadFile(const fs::path& path) { return AtomicFile::Read(path).value_or(""); }

// Puts text on disk without going through the store, creating the folders on the way. Binary mode
// keeps the bytes as given, which the byte for byte comparisons rely on.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Gives each test its own folder and captures the log, so warnings can be counted.
class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStoreTest() { Log::SetEcho(false); }
    fs::path File() const { return temp.Path() / "UserPrefs.orvalis"; }
    // Returns a new store on the shared path at every call; two of them have only the file in
    // common.
    SettingsStore Store() const { return SettingsStore("UserPrefs.orvalis", temp.Path()); }

    Testing::TempFolder temp;
    LogCapture log;
};

// Loads a key that is expected to be readable. An error fails the test but returns the fallback,
// so the remaining checks still run. An absent key is no error, since a fallback is passed; it
// simply yields that fallback.
template <class T>
T LoadOk(SettingsStore& store, const std::string& key, T fallback = T{}) {
    auto r = store.Load<T>(key, fallback);
    EXPECT_TRUE(r) << key << ": " << r.Error();
    return r ? *r : fallback;
}

}  // namespace

TEST_F(SettingsStoreTest, EveryValueKindRoundTripsThroughTheFile) {
    // The quotes, the line break and the letter outside ASCII each have to survive escaping and
    // decoding.
    std::vector<std::string> favourites = {"a1", "b\"2\"", "Šipak\n"};
    // The last number is the largest a 32-bit int can hold.
    std::vector<int> ids = {3, -1, 2147483647};
    std::map<int, SearchFilter> filters = {{1, {1, true}}, {12, {12, false}}};
    std::map<std::string, TagCollection> lists;
    lists["default"] = {"default", "Kupovna lista", {{"Kruh", 1}, {"Mlijeko", 2}}, DateTime(2024, 5, 6, 7, 8, 9), *Decimal::Parse("250.50")};
    LocationMap locations;
    locations[Vector2(15.982f, 45.815f)] = {"Dom", Vector2(15.982f, 45.815f)};
    // Vector keys are turned into text and back, so a float that lost precision on the way would
    // end up under a different key.
    locations[Vector2(-0.1f, 1e-7f)] = {"Drugo", Vector2(-0.1f, 1e-7f)};
    std::vector<FontSizeGroup> groups = {FontSizeGroup::Large, FontSizeGroup::Small};
    {
        SettingsStore store = Store();
        ASSERT_FALSE(store.Save("ES3KEY_ORDER_FILTER_TYPE", 42));
        ASSERT_FALSE(store.Save("ES3KEY_MONTHLY_LIMIT", 0.1f));
        // The smallest normal float and, in the next line, the largest finite one mark the ends of
        // the range that must return exactly.
        ASSERT_FALSE(store.Save("TinyFloat", 1.17549435e-38f));
        ASSERT_FALSE(store.Save("BigFloat", 3.40282347e+38f));
        ASSERT_FALSE(store.Save("SortBySalePercentage", true));
        ASSERT_FALSE(store.Save("Version", std::string("1.2.3")));
        ASSERT_FALSE(store.Save("favorites", favourites));
        ASSERT_FALSE(store.Save("offerFavorites", ids));
        ASSERT_FALSE(store.Save("DaySearchFilters", filters));
        ASSERT_FALSE(store.Save("runningTagCollections", lists));
        ASSERT_FALSE(store.Save("Map_SavedLocations", locations));
        ASSERT_FALSE(store.Save("FontSizeGroup", FontSizeGroup::Medium));
        ASSERT_FALSE(store.Save("SelectedCatalogCategories", groups));
        ASSERT_FALSE(store.Save("Single", lists["default"]));
        // An empty optional is stored as a value of its own, not left out of the file.
        ASSERT_FALSE(store.Save("Maybe", std::optional<int>()));
    }
    SettingsStore fresh = Store();
    EXPECT_EQ(LoadOk<int>(fresh, "ES3KEY_ORDER_FILTER_TYPE"), 42);
    EXPECT_EQ(LoadOk<float>(fresh, "ES3KEY_MONTHLY_LIMIT"), 0.1f);
    EXPECT_EQ(LoadOk<float>(fresh, "TinyFloat"), 1.17549435e-38f);
    EXPECT_EQ(LoadOk<float>(fresh, "BigFloat"), 3.40282347e+38f);
    EXPECT_TRUE(LoadOk<bool>(fresh, "SortBySalePercentage"));
    EXPECT_EQ(LoadOk<std::string>(fresh, "Version"), "1.2.3");
    EXPECT_EQ(LoadOk<std::vector<std::string>>(fresh, "favorites"), favourites);
    EXPECT_EQ(LoadOk<std::vector<int>>(fresh, "offerFavorites"), ids);
    EXPECT_EQ((LoadOk<std::map<int, SearchFilter>>(fresh, "DaySearchFilters")), filters);
    EXPECT_EQ((LoadOk<std::map<std::string, TagCollection>>(fresh, "runningTagCollections")), lists);
    EXPECT_EQ(LoadOk<LocationMap>(fresh, "Map_SavedLocations"), locations);
    EXPECT_EQ(LoadOk<FontSizeGroup>(fresh, "FontSizeGroup"), FontSizeGroup::Medium);
    EXPECT_EQ(LoadOk<std::vector<FontSizeGroup>>(fresh, "SelectedCatalogCategories"), groups);
    EXPECT_EQ(LoadOk<TagCollection>(fresh, "Single"), lists["default"]);
    // The fallback is 5, yet the result is empty: a stored null wins over the fallback, which
    // applies only to absent keys.
    EXPECT_EQ(LoadOk<std::optional<int>>(fresh, "Maybe", 5), std::nullopt);
    EXPECT_EQ(LoadOk<int>(fresh, "Map_RadiusIndex", 2), 2) << "absent keys load their default";
    // Fifteen keys were saved; loading the absent "Map_RadiusIndex" did not add a sixteenth.
    EXPECT_EQ(fresh.Keys().size(), 15u);
}

// Pins the written text completely: tabs, the spaces around colons, the type names and keys in the
// order they were first saved. A change to the writer that alters one byte fails here.
TEST_F(SettingsStoreTest, FileLayout) {
    SettingsStore store = Store();
    ASSERT_FALSE(store.Save("Version", std::string("1.0")));
    // Written as 0.1, the short text that reads back as the same float, without the digits a
    // conversion to double would reveal.
    ASSERT_FALSE(store.Save("ES3KEY_MONTHLY_LIMIT", 0.1f));
    ASSERT_FALSE(store.Save("DaySearchFilters", std::map<int, SearchFilter>{{3, {3, false}}}));
    // The same number looks different by place: 2 is written "2" inside the key [1.5,2] but "2.0"
    // as the member y.
    ASSERT_FALSE(store.Save("Map", LocationMap{{Vector2(1.5f, 2.f), {"A", Vector2(1.5f, 2.f)}}}));
    ASSERT_FALSE(store.Save("FontSizeGroup", FontSizeGroup::Large));
    ASSERT_FALSE(store.Save("favorites", std::vector<std::string>{}));
    EXPECT_EQ(ReadFile(File()),
              "{\n"
              "\t\"Version\" : {\n"
              "\t\t\"__type\" : \"string\",\n"
              "\t\t\"value\" : \"1.0\"\n"
              "\t},\n"
              "\t\"ES3KEY_MONTHLY_LIMIT\" : {\n"
              "\t\t\"__type\" : \"float\",\n"
              "\t\t\"value\" : 0.1\n"
              "\t},\n"
              "\t\"DaySearchFilters\" : {\n"
              "\t\t\"__type\" : \"System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],"
              "[_Orvalis.User.SearchFilter, Orvalis]],mscorlib\",\n"
              "\t\t\"value\" : {\n"
              "\t\t\t3 : {\n"
              "\t\t\t\t\"Id\" : 3,\n"
              "\t\t\t\t\"Shown\" : false\n"
              "\t\t\t}\n"
              "\t\t}\n"
              "\t},\n"
              "\t\"Map\" : {\n"
              "\t\t\"__type\" : \"System.Collections.Generic.Dictionary`2[[Engine.Vector2, Orvalis],"
              "[_Orvalis.User.MapLocation, Orvalis]],mscorlib\",\n"
              "\t\t\"value\" : {\n"
              "\t\t\t[1.5,2] : {\n"
              "\t\t\t\t\"Title\" : \"A\",\n"
              "\t\t\t\t\"Position\" : {\n"
              "\t\t\t\t\t\"x\" : 1.5,\n"
              "\t\t\t\t\t\"y\" : 2.0\n"
              "\t\t\t\t}\n"
              "\t\t\t}\n"
              "\t\t}\n"
              "\t},\n"
              "\t\"FontSizeGroup\" : {\n"
              "\t\t\"__type\" : \"_Orvalis.User.FontSizeGroup,Orvalis\",\n"
              "\t\t\"value\" : 2\n"
              "\t},\n"
              "\t\"favorites\" : {\n"
              "\t\t\"__type\" : \"System.Collections.Generic.List`1[[System.String, mscorlib]],mscorlib\",\n"
              "\t\t\"value\" : []\n"
              "\t}\n"
              "}");
    // Only the owner may read or write the file, whatever rights the process would give new files
    // by default.
    EXPECT_EQ((fs::status(File()).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SettingsStoreTest, ReaderTakesTheAskedTypeWhateverTheFileSays) {
    // Gathers what the reader must tolerate: "value" before "__type", a type name that means
    // nothing, trailing commas, an unquoted number as key, member names in another case, and an
    // unknown member.
    WriteFile(File(), R"({
	"Filters" : { "value" : { "7" : { "id" : 7, "SHOWN" : false, "Extra" : [1, 2,], }, 8: {"Id": 8} }, "__type" : "nonsense" },
	"Radius" : { "__type" : "string", "value" : 3 },
	"Price" : { "__type" : "decimal", "value" : 7.53450 },
	"Name" : { "value" : "\u0160ipak \ud83d\ude00" }
})");
    SettingsStore store = Store();
    auto filters = LoadOk<std::map<int, SearchFilter>>(store, "Filters");
    ASSERT_EQ(filters.size(), 2u);
    // "id" and "SHOWN" matched Id and Shown despite their case, and "Extra" was skipped.
    EXPECT_EQ(filters[7], (SearchFilter{7, false}));
    // The entry has no "Shown", so the member keeps its default of true.
    EXPECT_EQ(filters[8], (SearchFilter{8, true}));
    EXPECT_EQ(LoadOk<int>(store, "Radius"), 3);
    // The closing zero is kept, so the decimal is not passed through a binary floating-point
    // number.
    EXPECT_EQ(LoadOk<Decimal>(store, "Price").ToString(), "7.53450");
    EXPECT_EQ(LoadOk<std::string>(store, "Name"), "Šipak 😀");
}

TEST_F(SettingsStoreTest, WrongTypeIsAnErrorForThatKeyOnly) {
    const std::string original = R"({
	"favorites" : { "__type" : "string", "value" : "not a list" },
	"Map_RadiusIndex" : {
		"__type" : "int",
		"value" : 4
	},
	"Broken" : { "__type" : "int" }
})";
    WriteFile(File(), original);
    SettingsStore store = Store();
    // A string cannot be read as a list. That must be reported and not replaced by the fallback,
    // since the key is present.
    auto wrong = store.Load<std::vector<std::string>>("favorites", {});
    ASSERT_FALSE(wrong);
    EXPECT_NE(wrong.Error().find("\"favorites\""), std::string::npos) << wrong.Error();
    // The entry has a type but no "value", which is an error as well, even with a fallback given.
    EXPECT_FALSE(store.Load<int>("Broken", 0));
    EXPECT_EQ(LoadOk<int>(store, "Map_RadiusIndex"), 4);
    // Existence depends on the key alone, not on whether its value can be loaded.
    EXPECT_TRUE(store.KeyExists("favorites"));

    ASSERT_FALSE(store.Save("Offers_RadiusFilter", true));
    std::string after = ReadFile(File());
    // Saving one key must carry the entries it does not touch over as they were written, even
    // those it cannot interpret. This entry keeps its one-line form, although the store itself
    // would spread it over several lines.
    EXPECT_NE(after.find(R"("favorites" : { "__type" : "string", "value" : "not a list" })"), std::string::npos) << after;
    EXPECT_NE(after.find("\"Broken\" : { \"__type\" : \"int\" }"), std::string::npos) << after;
    SettingsStore fresh = Store();
    EXPECT_EQ(LoadOk<int>(fresh, "Map_RadiusIndex"), 4);
    EXPECT_TRUE(LoadOk<bool>(fresh, "Offers_RadiusFilter"));
    EXPECT_FALSE(fresh.Load<std::vector<std::string>>("favorites", {}));
}

// A save that fails must change neither the file nor what the store returns afterwards, and the
// same store must work again once the obstacle is gone.
TEST_F(SettingsStoreTest, FailedWriteLeavesTheOldFile) {
    SettingsStore store = Store();
    ASSERT_FALSE(store.Save("favorites", std::vector<std::string>{"old"}));
    const std::string before = ReadFile(File());
    // The temporary file's place is taken by a folder, so the write fails before the rename
    // whatever the user's rights.
    fs::path blocker = File();
    // Must match the temporary name the store uses, the file's own name followed by ".tmp-" and
    // the process id. With another name the folder would block nothing and the save would succeed.
    blocker += ".tmp-" + std::to_string(::getpid());
    fs::create_directories(blocker);
    auto error = store.Save("favorites", std::vector<std::string>{"new"});
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("could not be written"), std::string::npos) << *error;
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(LoadOk<std::vector<std::string>>(store, "favorites"), std::vector<std::string>{"old"})
        << "the store forgets the value it could not write";
    {
        // The batch writes when it goes out of scope, where no error can be returned, so the
        // unchanged file is the evidence that this write failed too.
        SettingsStore::Batch batch(store);
        store.Save("a", 1);
        store.Save("b", 2);
    }
    EXPECT_EQ(ReadFile(File()), before);
    // The folder is empty, so a plain remove is enough to free the name.
    fs::remove(blocker);
    ASSERT_FALSE(store.Save("favorites", std::vector<std::string>{"new"}));
    EXPECT_EQ(LoadOk<std::vector<std::string>>(store, "favorites"), std::vector<std::string>{"new"});
}

TEST_F(SettingsStoreTest, KilledWriterLeavesEitherTheOldOrTheNewFile) {
    // Two versions of one big value; a child writes them in turn and is killed at arbitrary
    // moments. Whatever is on disk afterwards must read as one of them.
    std::vector<std::string> a(4000, std::string(40, 'a')), b(4000, std::string(40, 'b'));
    {
        SettingsStore store = Store();
        ASSERT_FALSE(store.Save("list", a));
    }
    for (int round = 0; round < 5; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child reports every finished save with one byte through the pipe. It leaves by
        // _exit, so it does not run the parent's test clean-up, such as removing the shared
        // temporary folder.
        if (child == 0) {
            ::close(pipeFds[0]);
            SettingsStore store("UserPrefs.orvalis", temp.Path());
            for (int i = 0; i < 1000; ++i) {
                // Even steps write b and odd ones a, so every save replaces the whole list with
                // the other version.
                store.Save("list", i % 2 ? a : b);
                char c = 1;
                if (::write(pipeFds[1], &c, 1) != 1) break;
            }
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        char c;
        // Waits for 3 finished saves in the first round and 7 in the last, so the child is killed
        // at a different point each time while it goes on to further saves. Should the child stop
        // early, the read returns 0 once the pipe is closed, and the assertion fails instead of
        // waiting forever.
        for (int i = 0; i < 3 + round; ++i) ASSERT_EQ(::read(pipeFds[0], &c, 1), 1);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(pipeFds[0]);
        SettingsStore reader = Store();
        // The empty fallback equals neither version, so a file that had lost the key would also
        // fail the check below.
        auto value = reader.Load<std::vector<std::string>>("list", {});
        ASSERT_TRUE(value) << value.Error();
        EXPECT_TRUE(*value == a || *value == b) << "round " << round;
    }
}

// Batches nest: saves inside them are visible at once through the same store but reach the disk
// only when the outermost one ends.
TEST_F(SettingsStoreTest, BatchWritesTheFileOnce) {
    SettingsStore store = Store();
    store.BeginBatch();
    store.Save("one", 1);
    store.Save("two", 2);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(LoadOk<int>(store, "two"), 2) << "reads inside a batch see its writes";
    // The raw text also includes the pending saves, although no file exists yet.
    EXPECT_TRUE(store.LoadRawString().value_or("").find("\"two\"") != std::string::npos);
    store.BeginBatch();
    store.Save("three", 3);
    // False means no error here; the inner end only closes its own level.
    EXPECT_FALSE(store.EndBatch());
    EXPECT_FALSE(fs::exists(File())) << "only the outermost batch writes";
    EXPECT_FALSE(store.EndBatch());
    ASSERT_TRUE(fs::exists(File()));
    SettingsStore fresh = Store();
    // The keys keep the order of saving, across both batch levels.
    EXPECT_EQ(fresh.Keys(), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(SettingsStoreTest, HasDeleteAndRawText) {
    SettingsStore store = Store();
    EXPECT_FALSE(store.FileExists());
    EXPECT_FALSE(store.LoadRawString());
    EXPECT_FALSE(store.KeyExists("Version"));
    // Without a fallback an absent key is an error, unlike the loads that pass one.
    EXPECT_FALSE(store.Load<int>("Version"));
    ASSERT_FALSE(store.Save("Version", std::string("1")));
    ASSERT_FALSE(store.Save("favorites", std::vector<std::string>{"x"}));
    EXPECT_TRUE(store.FileExists());
    EXPECT_TRUE(store.KeyExists("Version"));
    ASSERT_FALSE(store.DeleteKey("Version"));
    EXPECT_FALSE(store.KeyExists("Version"));
    // Deleting a key that is not there counts as success.
    EXPECT_FALSE(store.DeleteKey("missing"));

    std::string raw = *store.LoadRawString();
    EXPECT_EQ(raw, ReadFile(File()));
    const std::string account = "{\n\t\"Version\" : {\"__type\" : \"string\", \"value\" : \"account\"}\n}";
    // Replaces the whole content instead of merging, which is why "favorites" is gone afterwards.
    ASSERT_FALSE(store.SaveRaw(account));
    EXPECT_EQ(ReadFile(File()), account) << "the account's copy is the file, byte for byte";
    EXPECT_EQ(LoadOk<std::string>(store, "Version"), "account");
    EXPECT_FALSE(store.KeyExists("favorites"));

    // Text is accepted only if it is a complete object: empty text, plain words, an array at the
    // top and an object cut short are refused before the file is touched.
    for (const char* bad : {"", "not json", "[1, 2]", "{\"a\" : "}) {
        auto error = store.SaveRaw(bad);
        EXPECT_TRUE(error) << bad;
    }
    EXPECT_EQ(ReadFile(File()), account) << "refused text leaves the file alone";
    ASSERT_FALSE(store.DeleteFile());
    EXPECT_FALSE(store.FileExists());
}

TEST_F(SettingsStoreTest, ChangesMadeBehindTheStoreAreSeen) {
    SettingsStore store = Store();
    ASSERT_FALSE(store.Save("n", 1));
    SettingsStore other = Store();
    // A second store changes the file while the first still knows the old value. The new number is
    // longer, so the file differs in size as well as in content.
    ASSERT_FALSE(other.Save("n", 22222));
    EXPECT_EQ(LoadOk<int>(store, "n"), 22222);
}

// Damage is reported on loading, and the next save starts a new file after moving the damaged one
// aside. A user's data can then still be recovered by hand.
TEST_F(SettingsStoreTest, UnreadableFileIsKeptAsideOnTheNextWrite) {
    WriteFile(File(), "{\n\t\"favorites\" : { \"value\" : [\"a\", \n");  // cut off
    SettingsStore store = Store();
    auto r = store.Load<std::vector<std::string>>("favorites", {});
    ASSERT_FALSE(r);
    EXPECT_NE(r.Error().find("damaged"), std::string::npos) << r.Error();
    // Nothing from a damaged file is offered, not even a key that stands before the cut.
    EXPECT_FALSE(store.KeyExists("favorites"));
    ASSERT_FALSE(store.Save("Version", std::string("2")));
    fs::path aside = File();
    // The first file kept aside gets the number 1 after ".bad-".
    aside += ".bad-1";
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadFile(aside), "{\n\t\"favorites\" : { \"value\" : [\"a\", \n");
    EXPECT_EQ(LoadOk<std::string>(store, "Version"), "2");
    // Moving the file is logged once, as a warning.
    EXPECT_EQ(log.Count("kept as", LogLevel::Warning), 1);
}

// The default store is one shared object that takes its folder from Paths at each use, so moving
// the folder moves the store.
TEST_F(SettingsStoreTest, DefaultStoreFollowsThePersistentDataFolder) {
    SettingsStore& store = SettingsStore::Default();
    Paths::SetPersistentDataPath(temp.Path() / "first");
    ASSERT_FALSE(store.Save("k", 1));
    EXPECT_TRUE(fs::exists(temp.Path() / "first" / "UserPrefs.orvalis"));
    Paths::SetPersistentDataPath(temp.Path() / "second");
    // The key was saved in the first folder, so it must not show up after the change to the
    // second.
    EXPECT_FALSE(store.KeyExists("k"));
    // Only the last part of a name is used. "../escape.orvalis" becomes "escape.orvalis" inside
    // the data folder and cannot climb out of it.
    store.SetFileName("../escape.orvalis");
    EXPECT_EQ(store.FilePath(), temp.Path() / "second" / "escape.orvalis");
    // The object outlives this test, so its usual file name is put back for whatever uses it next.
    store.SetFileName(SettingsStore::DEFAULT_FILE_NAME);
}

TEST_F(SettingsStoreTest, KeysThatCannotBeWrittenBackMakeTheFileUnreadable) {
    // Each pair of keys would be written back as the same replacement character, merging two
    // members into one; the file is kept aside untouched instead.
    struct Case {
        const char* name;
        std::string text;
    };
    // The doubled backslashes put JSON escapes into the text, while \xff and its like are raw
    // bytes, so both ways of spelling a malformed key are covered. The last case places the keys
    // inside a value, where they must be checked as well.
    const Case cases[] = {
        {"lone high surrogates", "{ \"\\ud800\" : {\"value\" : 1}, \"\\ud801\" : {\"value\" : 2} }"},
        {"lone low surrogate", "{ \"\\udc00x\" : {\"value\" : 1}, \"\\udc01x\" : {\"value\" : 2} }"},
        {"invalid bytes", "{ \"a\xff\" : {\"value\" : 1}, \"a\xfe\" : {\"value\" : 2} }"},
        {"overlong form", "{ \"\xc0\xaf\" : {\"value\" : 1} }"},
        {"encoded surrogate", "{ \"\xed\xa0\x80\" : {\"value\" : 1} }"},
        {"dictionary key inside a value", "{ \"Filters\" : {\"value\" : { \"\\ud800\" : 1, \"\\ud801\" : 2 }} }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case set aside, so the number starts again at ".bad-1".
        // WriteFile then creates the folder anew.
        fs::remove_all(temp.Path());
        WriteFile(File(), c.text);
        SettingsStore store = Store();
        // Even an absent key with a fallback gives an error here, because the file as a whole is
        // refused.
        auto r = store.Load<int>("Version", 0);
        ASSERT_FALSE(r);
        EXPECT_NE(r.Error().find("damaged"), std::string::npos) << r.Error();
        ASSERT_FALSE(store.Save("Version", 3));
        fs::path aside = File();
        aside += ".bad-1";
        EXPECT_EQ(ReadFile(aside), c.text) << "kept byte for byte";
        // The new file starts empty and takes nothing over from the one set aside.
        EXPECT_EQ(store.Keys(), std::vector<std::string>{"Version"});
    }
    // Escapes that make whole characters are fine in keys.
    WriteFile(File(), "{ \"\\u0160ipak \\ud83d\\ude00\" : {\"value\" : 7} }");
    // The key is looked up by its decoded text, so a file with escapes matches a key given in
    // plain UTF-8.
    SettingsStore store = Store();
    EXPECT_EQ(LoadOk<int>(store, "Šipak 😀"), 7);
}

TEST_F(SettingsStoreTest, ManyMembersReadInLinearTime) {
    // Top-level members, and a dictionary value of as many entries; a reader that looks for
    // repeated keys by scanning grows with the square of the count. Judged by how the time
    // grows from 10,000 to 100,000 members (about 10 times when linear, 100 when quadratic),
    // so that a slow or busy machine, or a sanitizer build, does not decide the result; and
    // by this thread's processor time, which other work on the machine does not stretch.
    auto cpuSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    };
    // Writes a file with `count` top-level members, a dictionary of as many entries and one
    // repeated key, then returns the processor time spent on using it. The count must be above 5
    // for "k5" to be a repetition.
    auto readSeconds = [&](int count) {
        std::string text = "{\n";
        for (int i = 0; i < count; ++i) text += "\t\"k" + std::to_string(i) + "\" : {\"__type\" : \"int\", \"value\" : " + std::to_string(i) + "},\n";
        text += "\t\"big\" : {\"value\" : {";
        // Entry i maps i to -i with unquoted keys, as in 0:0,1:-1,2:-2.
        for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(i) + ":" + std::to_string(-i);
        text += "}},\n\t\"k5\" : {\"value\" : -5}\n}";
        WriteFile(File(), text);

        // Starts after the text is built and written, so only the store's work and the checks on
        // it are timed.
        const double started = cpuSeconds();
        SettingsStore store = Store();
        EXPECT_EQ(LoadOk<int>(store, "k" + std::to_string(count - 1)), count - 1);
        EXPECT_EQ(LoadOk<int>(store, "k5"), -5) << "a repeated key: the last one counts";
        auto big = LoadOk<std::map<int, int>>(store, "big");
        EXPECT_EQ(big.size(), static_cast<std::size_t>(count));
        // The last key is count - 1 and its value the negative of that, which is 1 - count; for
        // 10,000 entries, key 9999 holds -9999.
        EXPECT_EQ(big[count - 1], 1 - count);
        EXPECT_FALSE(store.Save("k0", 10));
        // The members k0 to k(count - 1) and "big" make count + 1. The repeated "k5" counts once,
        // and saving "k0" replaced an existing key.
        EXPECT_EQ(store.Keys().size(), static_cast<std::size_t>(count + 1));
        return cpuSeconds() - started;
    };
    // Best of two runs each, so that one hiccup of the machine does not count.
    double small = std::min(readSeconds(10000), readSeconds(10000));
    double large = std::min(readSeconds(100000), readSeconds(100000));
    // The limit of 40 lies between the growth of about 10 expected of a linear reader and the 100
    // of a quadratic one. The floor of 1 ms keeps a very short first measurement from making the
    // limit too tight: the larger run always has at least 40 ms.
    EXPECT_LT(large, 40 * std::max(small, 1e-3)) << "10,000 members: " << small << " s, 100,000: " << large << " s";
}

TEST_F(SettingsStoreTest, DecimalsAndDatesAreWrittenExactly) {
    // A double holds about 15 to 17 significant digits, so 19 digits survive only if the decimal
    // is written and read as text.
    const Decimal longDecimal = *Decimal::Parse("1234567890.123456789");  // 19 significant digits
    const Decimal places = *Decimal::Parse("7.5300");
    struct DateCase {
        DateTime value;
        const char* text;
    };
    // Seven fractional digits are always written, so 678 milliseconds become .6780000. The closing
    // Z marks UTC; the date created without a kind has no suffix.
    const DateCase dates[] = {
        {DateTime(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc), "\"2024-01-02T03:04:05.0000000Z\""},
        {DateTime(2024, 1, 2, 3, 4, 5, 678, DateTimeKind::Utc), "\"2024-01-02T03:04:05.6780000Z\""},
        {DateTime(2024, 1, 2, 3, 4, 5), "\"2024-01-02T03:04:05.0000000\""},
    };
    {
        SettingsStore store = Store();
        ASSERT_FALSE(store.Save("Long", longDecimal));
        ASSERT_FALSE(store.Save("Places", places));
        // Initialised by position, so the values must follow the order of the members: Id, Name,
        // Tags, Created, Limit.
        TagCollection list{"id", "name", {}, dates[0].value, longDecimal};
        ASSERT_FALSE(store.Save("List", list));
        for (std::size_t i = 0; i < std::size(dates); ++i) ASSERT_FALSE(store.Save("Date" + std::to_string(i), dates[i].value));
    }
    const std::string file = ReadFile(File());
    // The line break in the searched text makes sure that no further digits follow the number.
    EXPECT_NE(file.find("\"value\" : 1234567890.123456789\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"value\" : 7.5300\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Limit\" : 1234567890.123456789"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Created\" : \"2024-01-02T03:04:05.0000000Z\""), std::string::npos) << file;
    for (std::size_t i = 0; i < std::size(dates); ++i)
        EXPECT_NE(file.find(std::string("\"value\" : ") + dates[i].text), std::string::npos) << dates[i].text;

    SettingsStore fresh = Store();
    Decimal read = LoadOk<Decimal>(fresh, "Long");
    EXPECT_EQ(read.ToString(), "1234567890.123456789");
    EXPECT_EQ(LoadOk<Decimal>(fresh, "Places").ToString(), "7.5300");
    EXPECT_EQ(LoadOk<TagCollection>(fresh, "List").Limit.ToString(), "1234567890.123456789");
    for (std::size_t i = 0; i < std::size(dates); ++i) {
        DateTime d = LoadOk<DateTime>(fresh, "Date" + std::to_string(i));
        EXPECT_EQ(d, dates[i].value);
        // The kind is checked separately, as it is carried only by the presence or absence of the
        // Z.
        EXPECT_EQ(d.Kind(), dates[i].value.Kind());
    }
    // Rewriting a stored date keeps its text.
    ASSERT_FALSE(fresh.Save("Date0", LoadOk<DateTime>(fresh, "Date0")));
    EXPECT_NE(ReadFile(File()).find("\"2024-01-02T03:04:05.0000000Z\""), std::string::npos);
}

// Pins how type names are put together. Collections and optionals belong to mscorlib even when
// their elements belong to Orvalis, and a name inside brackets has a space before its assembly
// while the outermost has none.
TEST_F(SettingsStoreTest, GenericTypeNamesNameTheirDeclaringAssembly) {
    struct Case {
        std::string written;
        std::string expected;
    };
    const Case cases[] = {
        {SettingsTypeName<std::vector<int>>::Name(), "System.Collections.Generic.List`1[[System.Int32, mscorlib]],mscorlib"},
        {SettingsTypeName<std::vector<Tag>>::Name(), "System.Collections.Generic.List`1[[_Orvalis.User.Tag, Orvalis]],mscorlib"},
        {SettingsTypeName<std::map<std::string, std::vector<int>>>::Name(),
         "System.Collections.Generic.Dictionary`2[[System.String, mscorlib],"
         "[System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib]],mscorlib"},
        {SettingsTypeName<std::optional<int>>::Name(), "System.Nullable`1[[System.Int32, mscorlib]],mscorlib"},
        {SettingsTypeName<std::optional<FontSizeGroup>>::Name(), "System.Nullable`1[[_Orvalis.User.FontSizeGroup, Orvalis]],mscorlib"},
        {SettingsTypeName<TagCollection>::Name(), "_Orvalis.User.TagCollection,Orvalis"},
        {SettingsTypeName<DateTime>::Name(), "System.DateTime,mscorlib"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);

    // Files of either naming load alike: the older one ended the collections with ",Orvalis".
    WriteFile(File(), R"({
	"Old" : { "__type" : "System.Collections.Generic.List`1[[System.Int32, mscorlib]],Orvalis", "value" : [1, 2] },
	"New" : { "__type" : "System.Collections.Generic.List`1[[System.Int32, mscorlib]],mscorlib", "value" : [3] },
	"OldMap" : { "__type" : "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[_Orvalis.User.SearchFilter, Orvalis]],Orvalis", "value" : { 4 : {"Id" : 4} } },
	"NewMap" : { "__type" : "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[_Orvalis.User.SearchFilter, Orvalis]],mscorlib", "value" : { 5 : {"Id" : 5} } },
	"OldMaybe" : { "__type" : "System.Nullable`1[[System.Int32, mscorlib]],Orvalis", "value" : 6 },
	"NewMaybe" : { "__type" : "System.Nullable`1[[System.Int32, mscorlib]],mscorlib", "value" : null }
})");
    SettingsStore store = Store();
    // The entries load by the type asked for, so the differing endings of the stored names have no
    // influence.
    EXPECT_EQ(LoadOk<std::vector<int>>(store, "Old"), (std::vector<int>{1, 2}));
    EXPECT_EQ(LoadOk<std::vector<int>>(store, "New"), (std::vector<int>{3}));
    EXPECT_EQ((LoadOk<std::map<int, SearchFilter>>(store, "OldMap").at(4).Id), 4);
    EXPECT_EQ((LoadOk<std::map<int, SearchFilter>>(store, "NewMap").at(5).Id), 5);
    EXPECT_EQ(LoadOk<std::optional<int>>(store, "OldMaybe"), 6);
    // The stored null is returned as empty instead of the fallback 1.
    EXPECT_EQ(LoadOk<std::optional<int>>(store, "NewMaybe", 1), std::nullopt);
    // A key written again takes the new name; the others keep their text.
    ASSERT_FALSE(store.Save("Old", std::vector<int>{1, 2}));
    std::string after = ReadFile(File());
    // The searched text spans the type name and the start of the value, which shows that the entry
    // was rewritten in the store's own layout, with one element to a line.
    EXPECT_NE(after.find("\"System.Collections.Generic.List`1[[System.Int32, mscorlib]],mscorlib\",\n\t\t\"value\" : [\n\t\t\t1,"),
              std::string::npos)
        << after;
    EXPECT_NE(after.find("\"OldMaybe\" : { \"__type\" : \"System.Nullable`1[[System.Int32, mscorlib]],Orvalis\""), std::string::npos);
}
