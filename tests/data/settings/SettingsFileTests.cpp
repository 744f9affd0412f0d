// The settings file: every key of every saveable with its type and default, a round trip that
// writes every key back as it came, and files that are cut short or hold a wrong type.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "data/settings/SettingsFixture.hpp"

namespace {

using namespace SettingsTesting;
using Orvalis::UI::Views::Catalogs::CatalogCategory;
using Orvalis::User::CatalogsFavoritesManager;
using Orvalis::User::FontSizeGroup;
using Orvalis::User::FontSizeManager;
using Orvalis::User::InvoicesDataManager;
using Orvalis::User::OffersFavoritesManager;
using Orvalis::User::TagsManager;
using Orvalis::UI::Views::Promotions::PromotionsFavoritesManager;
using Orvalis::WorkingHours::WorkingHoursFavoritesManager;

using SettingsFileTests = SettingsFixture;

// A file as another installation wrote it: every key of the table with a value that is not its
// default, plus a key of a direct user of the file that no saveable owns.
const char* kEveryKey = R"({
	"Version" : {"__type" : "string", "value" : "1.9.0"},
	"favorites" : {"__type" : "System.Collections.Generic.List`1[[System.String, mscorlib]],Orvalis", "value" : ["p-7", "p-2"]},
	"runningTagCollections" : {"__type" : "x", "value" : {
		"a1" : {"id" : "a1", "name" : "Vikend", "dateTimeUTC" : "2024-03-01T08:30:00.0000000Z", "tags" : [{"text" : "Kava", "quantity" : 2}, {"text" : null, "quantity" : 0}]},
		"default" : {"id" : "default", "name" : "Kupovna lista", "dateTimeUTC" : "2023-12-24T18:00:00.0000000Z", "tags" : []}
	}},
	"activeRunningTagCollectionId" : {"__type" : "string", "value" : "a1"},
	"DaySearchFilters" : {"__type" : "x", "value" : {3 : {"Id" : 3, "Show" : false}, 0 : {"Id" : 0, "Show" : true}}},
	"RetailerSearchFilters" : {"__type" : "x", "value" : {12 : {"Id" : 12, "Show" : false}}},
	"ProductCategorySearchFilters" : {"__type" : "x", "value" : {7 : {"Id" : 7, "Show" : true}, 2 : {"Id" : 2, "Show" : false}}},
	"SortBySalePercentage" : {"__type" : "bool", "value" : true},
	"Promotions_RadiusFilterEnabled" : {"__type" : "bool", "value" : true},
	"offerFavorites" : {"__type" : "x", "value" : [9, 4]},
	"Offers_AssortmentFilters" : {"__type" : "x", "value" : {2 : {"Id" : 2, "Show" : true}}},
	"Offers_RadiusFilter" : {"__type" : "bool", "value" : false},
	"Offers_SortBySalePercentageFilter" : {"__type" : "bool", "value" : true},
	"Offers_RetailerFilters" : {"__type" : "x", "value" : {15 : {"Id" : 15, "Show" : false}}},
	"Offers_ExpiresSoonFilter" : {"__type" : "bool", "value" : true},
	"FontSizeGroup" : {"__type" : "_Orvalis.User.FontSizeGroup,Orvalis", "value" : 0},
	"SavedSeenOnboardingIDList" : {"__type" : "x", "value" : [1, 3]},
	"catalogFavorites" : {"__type" : "x", "value" : [21]},
	"SelectedCatalogCategories" : {"__type" : "x", "value" : [20, 7]},
	"SelectedLoyaltyProviderCategories" : {"__type" : "x", "value" : [13]},
	"allSavedCards" : {"__type" : "x", "value" : {"card-1" : {"IsUserDefined" : true, "UserDefinedName" : "Moja", "Code" : "123", "QRCode" : "", "IsFavorite" : true, "Clicks" : 4}}},
	"loyaltyAppDataCollection" : {"__type" : "x", "value" : {"app-1" : {"IsFavorite" : true, "Clicks" : 2}}},
	"Map_RetailerStoreTypesFilter" : {"__type" : "x", "value" : {5 : {"Id" : 5, "Show" : true}}},
	"Map_RetailersFilter" : {"__type" : "x", "value" : {8 : {"Id" : 8, "Show" : false}}},
	"Map_RadiusIndex" : {"__type" : "int", "value" : 6},
	"Map_SavedLocations" : {"__type" : "x", "value" : {[15.98,45.81] : {"position" : {"x" : 15.98, "y" : 45.81}, "name" : "Posao"}}},
	"Map_FavoriteStoreHandles" : {"__type" : "x", "value" : ["s-1"]},
	"Map_FavoriteLocations" : {"__type" : "x", "value" : ["Zagreb"]},
	"Invoices" : {"__type" : "x", "value" : {"inv-1" : {"Id" : "inv-1", "ImageIds" : ["i1"], "Title" : "Hladnjak", "Store" : null, "Brand" : "B", "PurchaseDateAndTimeFormat" : "1.3.2024.", "GuaranteeLengthFormat" : "2", "PriceFormat" : "499,99", "ContentType" : 2}}},
	"ES3KEY_MONTHLY_LIMIT" : {"__type" : "float", "value" : 250.5},
	"ES3KEY_SPENDING_TIMELINE_VALUE" : {"__type" : "int", "value" : 2},
	"ES3KEY_ORDER_FILTER_TYPE" : {"__type" : "int", "value" : 2},
	"ES3KEY_ORDER_FILTER_STATE" : {"__type" : "int", "value" : 1},
	"messageStates" : {"__type" : "x", "value" : {31 : {"MessageId" : 31, "IsRead" : true, "IsDeleted" : false}}},
	"receivedMessagesIDList" : {"__type" : "x", "value" : [31, 32]}
})";

TEST_F(SettingsFileTests, FirstStartCreatesTheFileWithOnlyTheVersionAndEverySaveableHasItsDefaults) {
    Build();
    EXPECT_TRUE(log.Contains("A: LoadSettings", Engine::LogLevel::Info));
    // Values gives the top-level keys, each with its value in a compact form without the type
    // name; texts keep their quotes. One entry shows that a first start writes the version and
    // nothing else.
    auto values = Values(FileText());
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"Version", "\"2.0.0\""}));

    // What the first save pass writes: every key with its default, in the file's own form.
    controller->SaveSettings();
    struct Default {
        const char* key;
        const char* value;
    };
    // The expected texts are in the compact form that ValueOf gives. Among the flags
    // Offers_RadiusFilter alone starts as true, and the two category lists start with entries
    // instead of empty. The float is written as 0.0, with its point, while whole numbers have
    // none. A default changed in a saveable has to be changed here too.
    const Default defaults[] = {
        {"Version", "\"2.0.0\""},
        {"favorites", "[]"},
        {"activeRunningTagCollectionId", "\"default\""},
        {"DaySearchFilters", "{}"},
        {"RetailerSearchFilters", "{}"},
        {"ProductCategorySearchFilters", "{}"},
        {"SortBySalePercentage", "false"},
        {"Promotions_RadiusFilterEnabled", "false"},
        {"offerFavorites", "[]"},
        {"Offers_AssortmentFilters", "{}"},
        {"Offers_RadiusFilter", "true"},
        {"Offers_SortBySalePercentageFilter", "false"},
        {"Offers_RetailerFilters", "{}"},
        {"Offers_ExpiresSoonFilter", "false"},
        {"FontSizeGroup", "2"},
        {"catalogFavorites", "[]"},
        {"SelectedCatalogCategories", "[0,1,2,5,7,8,9,12,20]"},
        {"SelectedLoyaltyProviderCategories", "[0,1,2,5,8,9,12,13,14,15,16,20,30,99]"},
        {"allSavedCards", "{}"},
        {"loyaltyAppDataCollection", "{}"},
        {"Map_RetailerStoreTypesFilter", "{}"},
        {"Map_RetailersFilter", "{}"},
        {"Map_RadiusIndex", "2"},
        {"Map_SavedLocations", "{}"},
        {"Map_FavoriteStoreHandles", "[]"},
        {"Map_FavoriteLocations", "[]"},
        {"Invoices", "{}"},
        {"ES3KEY_MONTHLY_LIMIT", "0.0"},
        {"ES3KEY_SPENDING_TIMELINE_VALUE", "1"},
        {"ES3KEY_ORDER_FILTER_TYPE", "0"},
        {"ES3KEY_ORDER_FILTER_STATE", "0"},
        {"messageStates", "{}"},
        {"receivedMessagesIDList", "[]"},
    };
    std::string text = FileText();
    for (const Default& d : defaults) EXPECT_EQ(ValueOf(text, d.key), d.value) << d.key;
    // The built-in shopping list appears when there is none.
    auto lists = ValueOf(text, "runningTagCollections");
    ASSERT_TRUE(lists);
    // The compact form drops spaces, even inside texts, so "Kupovna lista" is looked for as
    // "Kupovnalista"; keys lose their quotes. The list is matched in two pieces because a date
    // stands between name and tags, which the test cannot know.
    EXPECT_NE(lists->find(R"(default:{id:"default",name:"Kupovnalista")"), std::string::npos) << *lists;
    EXPECT_NE(lists->find(R"(tags:[{text:"Kruh",quantity:1},{text:"Mlijeko",quantity:1},{text:"Ulje",quantity:1}])"),
              std::string::npos)
        << *lists;
    // Signed out: nothing remembers an account, nothing went up.
    EXPECT_FALSE(ValueOf(text, UserSettingsController::ACCOUNT_ID_KEY));
    EXPECT_TRUE(Uploads().empty());
}

TEST_F(SettingsFileTests, EveryKeyLoadsAndIsWrittenBackAsItCame) {
    WriteFile(kEveryKey);
    Build();

    // What the saveables read.
    auto* promotions = PromotionsFavoritesManager::Instance.Get();
    ASSERT_TRUE(promotions);
    std::vector<int> dayOrder;
    for (const auto& [id, filter] : promotions->DaySearchFilters) dayOrder.push_back(id);
    // The file lists filter 3 before filter 0, and the map has to keep that order: a container
    // sorted by id would give 0, 3 and the file would come back changed.
    EXPECT_EQ(dayOrder, (std::vector<int>{3, 0}));
    EXPECT_TRUE(promotions->SortBySalePercentage);
    EXPECT_EQ(favorites->favorites, (std::vector<std::string>{"p-7", "p-2"}));
    EXPECT_EQ(TagsManager::Instance->activeRunningTagCollectionId, "a1");
    EXPECT_EQ(TagsManager::Instance->runningTagCollections["a1"].tags.at(0).quantity, 2);
    EXPECT_FALSE(OffersFavoritesManager::Instance->Offers_RadiusFilter);
    EXPECT_EQ(FontSizeManager::Instance->FontSizeGroup, FontSizeGroup::Small);
    // The file holds [20,7], so this also fixes the numbers behind the names: Fashion is 20 and
    // Tech is 7, and they must not be renumbered while saved files use them.
    EXPECT_EQ(CatalogsFavoritesManager::Instance->SelectedCatalogCategories,
              (std::vector<CatalogCategory>{CatalogCategory::Fashion, CatalogCategory::Tech}));
    EXPECT_EQ(WorkingHoursFavoritesManager::Instance->GetRadiusIndex(), 6);
    // The key stands in the file as [15.98,45.81] and has to become a position that matches these
    // float literals; otherwise the lookup misses the entry and the name comparison fails.
    EXPECT_EQ(WorkingHoursFavoritesManager::Instance->Map_SavedLocations[Engine::Vector2(15.98f, 45.81f)].name, "Posao");
    // The file has null for Store, which stays apart from an empty text: no value is loaded, and
    // null is written back.
    EXPECT_FALSE(InvoicesDataManager::Instance->Invoices["inv-1"].Store.has_value());
    EXPECT_EQ(InvoicesDataManager::Instance->CurrentMonthlyLimit(), 250.5f);
    EXPECT_EQ(InvoicesDataManager::Instance->CurrentSpendingsTimelineValue(), 2);

    controller->SaveSettings();
    std::string saved = FileText();
    // The loop also covers SavedSeenOnboardingIDList, which no saveable owns: a save pass has to
    // leave such keys in place. Version is the exception, since it is rewritten from 1.9.0 to
    // 2.0.0.
    for (const auto& [key, value] : Values(kEveryKey)) {
        if (key == "Version") continue;
        EXPECT_EQ(ValueOf(saved, key), value) << key;
    }
    EXPECT_EQ(ValueOf(saved, "Version"), "\"2.0.0\"");
    EXPECT_EQ(Values(saved).size(), Values(kEveryKey).size());
    EXPECT_TRUE(UserSettingsController::IsSettingsText(saved));
}

TEST_F(SettingsFileTests, ValuesCarryTheirTypeNames) {
    Build();
    controller->SaveSettings();
    // ValueOf and Values leave the type names out, so the raw members are split and the record of
    // the wanted key is parsed here.
    auto members = Engine::SettingsText::SplitTopLevel(FileText());
    ASSERT_TRUE(members);
    auto typeOf = [&](const std::string& key) -> std::string {
        for (const auto& m : *members)
            if (m.key == key) return (*Engine::SettingsText::Parse(m.valueText))["__type"].get<std::string>();
        return "";
    };
    EXPECT_EQ(typeOf("Version"), "string");
    EXPECT_EQ(typeOf("Map_RadiusIndex"), "int");
    EXPECT_EQ(typeOf("ES3KEY_MONTHLY_LIMIT"), "float");
    EXPECT_EQ(typeOf("Offers_RadiusFilter"), "bool");
    EXPECT_EQ(typeOf("FontSizeGroup"), "_Orvalis.User.FontSizeGroup,Orvalis");
    EXPECT_EQ(typeOf("favorites"), "System.Collections.Generic.List`1[[System.String, mscorlib]],mscorlib");
    // The type of a collection is spelled out from its parts: the element types stand in brackets
    // with their assembly, and the container's own assembly follows. The enum above is stored as a
    // number but still carries its own type name, so the name cannot be told from the value.
    EXPECT_EQ(typeOf("DaySearchFilters"),
              "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[_Orvalis.UI.Views.Promotions.SearchFilter, "
              "Orvalis]],mscorlib");
}

TEST_F(SettingsFileTests, AWrongTypeForOneKeyLeavesThatKeyAndTheOnesAfterItAsTheyWere) {
    std::string text = kEveryKey;
    // This text has to match its line in kEveryKey to the letter. If that line is edited and this
    // one is not, find returns npos and replace throws.
    const std::string radius = R"("Map_RadiusIndex" : {"__type" : "int", "value" : 6})";
    text.replace(text.find(radius), radius.size(), R"("Map_RadiusIndex" : {"__type" : "int", "value" : "far"})");
    WriteFile(text);
    Build();

    auto* workingHours = WorkingHoursFavoritesManager::Instance.Get();
    // The radius is read after the filters and favourites, and before the saved locations.
    EXPECT_EQ(workingHours->Map_RetailersFilter.size(), 1u);     // before the failing key
    // In the file Map_FavoriteLocations stands after the radius, yet it has been loaded: the order
    // that counts is that of the reads in the code, not that of the keys in the file.
    EXPECT_EQ(workingHours->Map_FavoriteLocations, std::vector<std::string>{"Zagreb"});
    EXPECT_TRUE(workingHours->Map_SavedLocations.empty());       // after it: not reached
    EXPECT_TRUE(log.Contains("Map_RadiusIndex", Engine::LogLevel::Error));
    EXPECT_EQ(favorites->favorites.size(), 2u);  // the other saveables go on

    // A change in another saveable shows that the save pass still writes, while the failed owner's
    // keys keep what the file had. Writing the untouched defaults would have replaced "far" with 2
    // and emptied the saved locations.
    favorites->favorites.push_back("p-9");
    controller->SaveSettings();
    std::string saved = FileText();
    EXPECT_EQ(ValueOf(saved, "Map_RadiusIndex"), "\"far\"");
    EXPECT_EQ(ValueOf(saved, "Map_SavedLocations"), ValueOf(kEveryKey, "Map_SavedLocations"));
    EXPECT_EQ(ValueOf(saved, "Map_FavoriteLocations"), "[\"Zagreb\"]");
    EXPECT_EQ(ValueOf(saved, "favorites"), "[\"p-7\",\"p-2\",\"p-9\"]");
}

TEST_F(SettingsFileTests, AFileCutShortIsKeptAsideAndANewOneBegins) {
    // Half of the text ends somewhere inside the table, so the outer object is never closed and
    // the file fails as a whole, not for a single key. That is why favorites is empty below
    // although its key lies well before the cut.
    std::string cut = std::string(kEveryKey).substr(0, std::string(kEveryKey).size() / 2);
    WriteFile(cut);
    Build();

    std::filesystem::path aside = FilePath();
    aside += ".bad-1";
    EXPECT_EQ(Engine::AtomicFile::Read(aside), cut);
    EXPECT_TRUE(log.Contains("the settings file is damaged", Engine::LogLevel::Warning));
    auto values = Values(FileText());
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].first, "Version");
    EXPECT_TRUE(favorites->favorites.empty());
    EXPECT_EQ(WorkingHoursFavoritesManager::Instance->GetRadiusIndex(), 2);
}

TEST_F(SettingsFileTests, TheFileIsReadableByItsOwnerOnly) {
    Build();
    controller->SaveSettings();
    // Both ways of writing run before the check, the full pass and the save of a single key, since
    // either could leave the file with other permissions.
    UserSettingsController::Save("SavedSeenOnboardingIDList", std::vector<int>{4});
    struct stat info {};
    ASSERT_EQ(::stat(FilePath().c_str(), &info), 0);
    // The mask removes the file type bits from st_mode; 0600 leaves read and write for the owner
    // and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Records what the file on disk holds while the save pass is under way.
class FileProbe : public Engine::Component, public Orvalis::User::IUserSaveable {
public:
    std::filesystem::path path;
    std::optional<std::string> seenDuringSave;
    void Initialize() override {}
    bool OnSaveUserSettings() override {
        // Reads the disk directly, past anything the store holds in memory, and before the probe
        // saves its own key. What comes back is the file as the pass has left it so far.
        seenDuringSave = Engine::AtomicFile::Read(path);
        UserSettingsController::Save("probe", 1);
        return true;
    }
    bool OnLoadUserSettings() override { return true; }
};

TEST_F(SettingsFileTests, ASavePassWritesTheFileOnceAtItsEndWhileSingleSavesAreDurableAtOnce) {
    FileProbe* probe = nullptr;
    // The probe joins the settings object while the scene is built, so that the controller calls
    // it in a pass like the other saveables. Its path is filled in afterwards, before the first
    // save pass.
    Build([&](Engine::SceneObject& settings) { probe = settings.AddComponent<FileProbe>(); });
    probe->path = FilePath();
    const std::string before = FileText();

    favorites->favorites = {"p-1"};
    controller->SaveSettings();
    // Mid-pass nothing had been written yet; afterwards every key is there.
    EXPECT_EQ(probe->seenDuringSave, before);
    // The probe's own key was saved in the middle of the pass, where a single save is held back;
    // it reaches the disk with the rest at the end.
    EXPECT_EQ(FileValue("probe"), "1");
    EXPECT_EQ(FileValue("favorites"), "[\"p-1\"]");

    // A direct save of one key is on disk as soon as it returns, the others untouched.
    UserSettingsController::Save("SavedSeenOnboardingIDList", std::vector<int>{1, 2});
    EXPECT_EQ(FileValue("SavedSeenOnboardingIDList"), "[1,2]");
    EXPECT_EQ(FileValue("favorites"), "[\"p-1\"]");
}

TEST_F(SettingsFileTests, PauseSavesQuitSavesResumeDoesNothing) {
    Build();
    favorites->favorites = {"p-3"};
    // A resume comes through the same call with false and must not save: the file still has no
    // favorites key, so there is no value to return.
    player->Pause(false);
    EXPECT_EQ(FileValue("favorites"), std::nullopt);
    player->Pause(true);
    EXPECT_EQ(FileValue("favorites"), "[\"p-3\"]");
    // Signed out: nothing is uploaded.
    Settle();
    EXPECT_TRUE(Uploads().empty());

    // A second value, so that the p-3 left in the file by the pause cannot pass for the save at
    // the quit.
    favorites->favorites = {"p-4"};
    player->Shutdown();
    EXPECT_EQ(FileValue("favorites"), "[\"p-4\"]");
}

// Every key of every saveable, holding a value of another type: its owner's load fails naming
// the owner and the key, and the save pass leaves that value in the file.
struct KeyOwner {
    // Also the name of the generated test, so it may hold only letters, digits and underscores,
    // and must not occur twice in the table.
    const char* key;
    const char* owner;
};
// SavedSeenOnboardingIDList is left out because no saveable owns it. A new saveable key needs a
// row here as well as a line in kEveryKey, or neither its round trip nor its failed load is
// covered.
const KeyOwner kSaveableKeys[] = {
    {"favorites", "FavoritesManager"},
    {"runningTagCollections", "TagsManager"},
    {"activeRunningTagCollectionId", "TagsManager"},
    {"DaySearchFilters", "PromotionsFavoritesManager"},
    {"RetailerSearchFilters", "PromotionsFavoritesManager"},
    {"ProductCategorySearchFilters", "PromotionsFavoritesManager"},
    {"SortBySalePercentage", "PromotionsFavoritesManager"},
    {"Promotions_RadiusFilterEnabled", "PromotionsFavoritesManager"},
    {"offerFavorites", "OffersFavoritesManager"},
    {"Offers_AssortmentFilters", "OffersFavoritesManager"},
    {"Offers_RadiusFilter", "OffersFavoritesManager"},
    {"Offers_SortBySalePercentageFilter", "OffersFavoritesManager"},
    {"Offers_RetailerFilters", "OffersFavoritesManager"},
    {"Offers_ExpiresSoonFilter", "OffersFavoritesManager"},
    {"FontSizeGroup", "FontSizeManager"},
    {"catalogFavorites", "CatalogsFavoritesManager"},
    {"SelectedCatalogCategories", "CatalogsFavoritesManager"},
    {"SelectedLoyaltyProviderCategories", "LoyaltyFavoritesManager"},
    {"allSavedCards", "LoyaltyFavoritesManager"},
    {"loyaltyAppDataCollection", "LoyaltyFavoritesManager"},
    {"Map_RetailerStoreTypesFilter", "WorkingHoursFavoritesManager"},
    {"Map_RetailersFilter", "WorkingHoursFavoritesManager"},
    {"Map_RadiusIndex", "WorkingHoursFavoritesManager"},
    {"Map_SavedLocations", "WorkingHoursFavoritesManager"},
    {"Map_FavoriteStoreHandles", "WorkingHoursFavoritesManager"},
    {"Map_FavoriteLocations", "WorkingHoursFavoritesManager"},
    {"Invoices", "InvoicesDataManager"},
    {"ES3KEY_MONTHLY_LIMIT", "InvoicesDataManager"},
    {"ES3KEY_SPENDING_TIMELINE_VALUE", "InvoicesDataManager"},
    {"ES3KEY_ORDER_FILTER_TYPE", "InvoicesDataManager"},
    {"ES3KEY_ORDER_FILTER_STATE", "InvoicesDataManager"},
    {"messageStates", "ApplicationFavoritesManager"},
    {"receivedMessagesIDList", "ApplicationFavoritesManager"},
};

class WrongTypeTests : public SettingsFixture, public ::testing::WithParamInterface<KeyOwner> {};

TEST_P(WrongTypeTests, TheOwnerReportsTheKeyAndLeavesItsValueInTheFile) {
    const KeyOwner& c = GetParam();
    // A value no key of the table can be read as: a text where a number, list or record is
    // wanted, a list of texts where a text is.
    const bool isText = std::string(c.key) == "activeRunningTagCollectionId";
    const std::string wrong = isText ? R"(["a", "b"])" : R"("written by a later version")";
    // The file has just the version and this one key, so the other keys are missing, not wrong,
    // and cannot be the cause of the error.
    WriteFile(std::string(R"({
	"Version" : {"__type" : "string", "value" : "1.9.0"},
	")") + c.key + R"(" : {"__type" : "x", "value" : )" + wrong + "}\n}");
    Build();

    bool reported = false;
    // The error must name both sides: the line begins with the owner and mentions the key. Other
    // lines may stand around it, so one match is enough.
    for (const auto& line : log.Lines())
        if (line.level == Engine::LogLevel::Error && line.text.starts_with(std::string(c.owner) + ": ") &&
            line.text.find(c.key) != std::string::npos)
            reported = true;
    EXPECT_TRUE(reported);

    controller->SaveSettings();
    // The compact form takes the spaces out, which turns "written by a later version" into
    // "writtenbyalaterversion". What matters is that the value is still there: a save after a
    // failed load must not put the default in its place.
    EXPECT_EQ(FileValue(c.key), isText ? R"(["a","b"])" : R"("writtenbyalaterversion")");
}

INSTANTIATE_TEST_SUITE_P(EverySaveableKey, WrongTypeTests, ::testing::ValuesIn(kSaveableKeys),
                         [](const auto& info) { return std::string(info.param.key); });

}  // namespace
