// Saved cards and apps: one entry per provider for both cards, codes re-read from and written
// to the settings file at once, app data and categories only at the save pass, the events and
// the analytics values of every change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/settings/UserSettingsController.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::Database::Models::LoyaltyGeneralType;
using Orvalis::Database::Models::LoyaltyProvider;
using Orvalis::EventLogging::AnalyticsEvent;
using Orvalis::EventLogging::AnalyticsEventRecord;
using Orvalis::User::LoyaltyFavoritesManager;
using Orvalis::User::UserSettingsController;
using CardData = LoyaltyFavoritesManager::LoyaltyCardData;
using Cards = LoyaltyFavoritesManager::CardDictionary;
constexpr auto Physical = LoyaltyGeneralType::PhysicalCard;
constexpr auto Digital = LoyaltyGeneralType::DigitalCard;

std::shared_ptr<LoyaltyProvider> Provider(int id, const std::string& name, int clientId = 0) {
    auto provider = std::make_shared<LoyaltyProvider>();
    provider->Id = id;
    provider->Name = name;
    provider->ClientId = clientId;
    return provider;
}

// The id and client id stay at their defaults, which show up as "c0 l0" in the analytics values.
// The manager finds such a card by its name.
std::shared_ptr<LoyaltyProvider> OwnCard(const std::string& name) {
    auto provider = std::make_shared<LoyaltyProvider>();
    provider->IsUserDefined = true;
    provider->Name = name;
    return provider;
}

// "key[code|qr|F|clicks]" per entry, in order.
std::string Describe(const Cards& cards) {
    // A bar code, a QR code, the favourite mark and the clicks are joined in a fixed order, for
    // example "12[385123|QR-1|F|3]". Codes are printed as stored, so a code of two spaces stays
    // visible, and the own name is added just for user-defined cards.
    std::string text;
    for (const auto& [key, card] : cards) {
        if (!text.empty()) text += " ";
        text += key + "[" + card.Code + "|" + card.QRCode + "|" + (card.IsFavorite ? "F" : "-") + "|" +
                std::to_string(card.Clicks) + (card.IsUserDefined ? "|own:" + card.UserDefinedName : "") + "]";
    }
    return text;
}

class LoyaltyFavoritesManagerTest : public Testing::PlayerFixture {
protected:
    LoyaltyFavoritesManagerTest() {
        // The shared settings store is invalidated before the manager is made and initialized, so
        // the manager starts from the store in its invalidated state.
        Engine::SettingsStore::Default().Invalidate();
        manager = MakeObject("Settings")->AddComponent<LoyaltyFavoritesManager>();
        manager->Initialize();
        analytics = AnalyticsEvent::OnLogged().Subscribe([this](const AnalyticsEventRecord& r) {
            std::string ids = " c" + std::to_string(r.details.clientId.value_or(-1)) + " l" +
                              std::to_string(r.details.loyaltyProviderId.value_or(-1)) + " " +
                              r.details.loyaltyProviderName.value_or("<none>");
            logged.push_back(r.moduleName + " " + r.eventName + " " + r.value + ids);
        });
        // All five events of the manager go into one list, so a test checks their order as well as
        // their content.
        manager->OnSavedCardStateUpdated.Subscribe(
            [this](const std::string& key, bool saved) { events.push_back("saved " + key + " " + (saved ? "1" : "0")); });
        manager->OnCardFavoriteStateUpdated.Subscribe(
            [this](const std::string& key, bool on) { events.push_back("favorite " + key + " " + (on ? "1" : "0")); });
        manager->OnCardClicksChanged.Subscribe(
            [this](const std::string& key, int clicks) { events.push_back("clicks " + key + " " + std::to_string(clicks)); });
        manager->OnAppFavoriteStateUpdated.Subscribe(
            [this](const std::string& key, bool on) { events.push_back("app " + key + " " + (on ? "1" : "0")); });
        manager->OnAppClicksChanged.Subscribe(
            [this](const std::string& key, int clicks) { events.push_back("appclicks " + key + " " + std::to_string(clicks)); });
    }
    // The handler captures this fixture, so it has to leave the static event before the fixture's
    // members are gone.
    ~LoyaltyFavoritesManagerTest() override { AnalyticsEvent::OnLogged().Unsubscribe(analytics); }

    // Reads the cards through the settings controller and not from the manager, so a change the
    // manager kept in memory does not show. With nothing stored the text is empty.
    static std::string FileCards() { return Describe(UserSettingsController::Load<Cards>("allSavedCards", {})); }

    LoyaltyFavoritesManager* manager = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> logged;
    Engine::Connection analytics = 0;
};

// Each row puts cards in the file, runs one step and then compares file, memory, events and
// analytics. A "saved" event with 1 means an entry was made, not that a code was written, and one
// with 0 means a code was cleared, even though the entry itself stays.
TEST_F(LoyaltyFavoritesManagerTest, CardOperations) {
    struct Case {
        const char* name;
        // The fields of a card are, in order: user-defined, name, bar code, QR code, favourite,
        // clicks. So {false, "Dućan", "385123", "QR-1", true, 3} under key "12" reads
        // "12[385123|QR-1|F|3]".
        Cards stored;  // the settings file's cards before the step
        std::function<void(LoyaltyFavoritesManager&)> step;
        std::string fileAfter;
        std::vector<std::string> events;
        std::vector<std::string> analytics;
    };
    auto shop = Provider(12, "Dućan", 7);
    auto gym = OwnCard("Teretana");
    // Blank codes are stored as given: clearing with two spaces leaves two spaces in the entry.
    // Whether a code counts as added or removed depends on its being blank, so the analytics say
    // card_removed even when the entry was made in the same call.
    const Case cases[] = {
        {"a first code makes the entry from the provider, saves it and says so",
         {},
         [&](LoyaltyFavoritesManager& m) { m.SetCardBarcode(*shop, Physical, "385123"); },
         "12[385123||-|0]",
         {"saved 12 1"},
         {"loyalty_module card_added [Dućan] c7 l12 Dućan"}},
        {"a blank code on a card with both codes clears only that kind and keeps the entry",
         {{"12", CardData{false, "Dućan", "385123", "QR-1", true, 3}}},
         [&](LoyaltyFavoritesManager& m) { m.SetCardBarcode(*shop, Physical, "  "); },
         "12[  |QR-1|F|3]",
         {"saved 12 0"},
         {"loyalty_module card_removed [Dućan] c7 l12 Dućan"}},
        {"clearing the digital code keeps the physical one",
         {{"12", CardData{false, "Dućan", "385123", "QR-1", false, 0}}},
         [&](LoyaltyFavoritesManager& m) { m.SetCardBarcode(*shop, Digital, ""); },
         "12[385123||-|0]",
         {"saved 12 0"},
         {"loyalty_module card_removed [Dućan] c7 l12 Dućan"}},
        {"a blank code on a provider without an entry: made, then removed, in that order",
         {},
         [&](LoyaltyFavoritesManager& m) { m.SetCardBarcode(*shop, Digital, ""); },
         "12[||-|0]",
         {"saved 12 1", "saved 12 0"},
         {"loyalty_module card_removed [Dućan] c7 l12 Dućan"}},
        {"a kind that is no card changes no code but still saves the new entry",
         {},
         [&](LoyaltyFavoritesManager& m) { m.SetCardBarcode(*shop, LoyaltyGeneralType::App, "999"); },
         "12[||-|0]",
         {"saved 12 1"},
         {"loyalty_module card_added [Dućan] c7 l12 Dućan"}},
        {"own cards are keyed by name; the same name twice is one entry, the second code wins",
         {},
         [&](LoyaltyFavoritesManager& m) {
             m.SetCardBarcode(*gym, Physical, "AB-12");
             // A separate object with the same name must reach the same entry, since the key is
             // "USER_" and the name. The entry exists by now, so no second "saved" event follows,
             // but the analytics record both codes.
             m.SetCardBarcode(*OwnCard("Teretana"), Physical, "CD-34");
         },
         "USER_Teretana[CD-34||-|0|own:Teretana]",
         {"saved USER_Teretana 1"},
         {"loyalty_module card_added [USER_Teretana] c0 l0 Teretana",
          "loyalty_module card_added [USER_Teretana] c0 l0 Teretana"}},
        {"favouriting the physical card favours the provider's one entry",
         {{"12", CardData{false, "Dućan", "", "QR-1", false, 0}}},
         [&](LoyaltyFavoritesManager& m) {
             // The entry holds just a QR code, yet favouriting the physical card works, because
             // the favourite mark belongs to the entry and not to a kind. The digital copy of the
             // provider therefore finds it too, as entry present and favourite.
             m.SetCardFavoriteState(*shop, Physical, true);
             EXPECT_EQ(m.ContainsCardInFavoritesList(*LoyaltyProvider::FromDigitalCard(*shop)), std::make_pair(true, true));
         },
         "12[|QR-1|F|0]",
         {"favorite 12 1"},
         {"loyalty_module card_favorited [Dućan] c7 l12 Dućan"}},
        {"unfavouriting an own card",
         {{"USER_Teretana", CardData{true, "Teretana", "AB-12", "", true, 2}}},
         [&](LoyaltyFavoritesManager& m) { m.SetCardFavoriteState(*gym, Digital, false); },
         "USER_Teretana[AB-12||-|2|own:Teretana]",
         {"favorite USER_Teretana 0"},
         {"loyalty_module card_unfavorited [USER_Teretana] c0 l0 Teretana"}},
        {"clicks count on existing entries only, by id or by own name",
         {{"12", CardData{false, "Dućan", "1", "", false, 4}}, {"USER_Teretana", CardData{true, "Teretana", "2", "", false, 0}}},
         [&](LoyaltyFavoritesManager& m) {
             // Ids 13 and Bazen have no entry: their clicks make none and raise no event.
             // AddCustomClick takes the bare name and finds it under "USER_Teretana".
             m.AddClick("12");
             m.AddClick("13");
             m.AddCustomClick("Teretana");
             m.AddCustomClick("Bazen");
         },
         "12[1||-|5] USER_Teretana[2||-|1|own:Teretana]",
         {"clicks 12 5", "clicks USER_Teretana 1"},
         {}},
        {"the file's copy is what every operation starts from",
         {{"12", CardData{false, "Dućan", "from file", "", false, 9}}},
         [&](LoyaltyFavoritesManager& m) {
             // Memory is made to disagree with the file: another code, 0 clicks and an extra entry
             // 40. The look-up must give the file's code, and the click must count from the file's
             // 9 to 10. Entry 40 disappears because the file's cards replace those in memory.
             m.allSavedCards.insert_or_assign("12", CardData{false, "Dućan", "in memory only", "", false, 0});
             m.allSavedCards.insert_or_assign("40", CardData{});
             EXPECT_EQ(m.GetCode(*shop, Physical), std::optional<std::string>("from file"));
             m.AddClick("12");
         },
         "12[from file||-|10]",
         {"clicks 12 10"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserSettingsController::Save("allSavedCards", c.stored);
        // Memory is emptied after the file is written, so whatever the step finds must have been
        // read from the file. The two logs are cleared last, which leaves just the step's own
        // events in them.
        manager->allSavedCards = {};
        events.clear();
        logged.clear();
        c.step(*manager);
        EXPECT_EQ(FileCards(), c.fileAfter);
        EXPECT_EQ(Describe(manager->allSavedCards), c.fileAfter) << "memory and file agree after a card operation";
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(logged, c.analytics);
    }
}

TEST_F(LoyaltyFavoritesManagerTest, LookUpsReadTheFileAndNeverMakeEntries) {
    UserSettingsController::Save("allSavedCards",
                                 Cards{{"12", CardData{false, "Dućan", "385123", " ", true, 1}}});
    auto shop = Provider(12, "Dućan");
    auto other = Provider(13, "Pekara");
    // The first value says that the provider has an entry, the second that the card asked for has
    // a code or, for favourites, that the entry is marked. A kind that is no card gives false for
    // both, even though provider 12 has an entry.
    EXPECT_EQ(manager->ContainsCardInMyList(*shop, Physical), std::make_pair(true, true));
    EXPECT_EQ(manager->ContainsCardInMyList(*shop, Digital), std::make_pair(true, false)) << "a blank code is none";
    EXPECT_EQ(manager->ContainsCardInMyList(*shop, LoyaltyGeneralType::App), std::make_pair(false, false));
    EXPECT_EQ(manager->ContainsCardInMyList(*other, Physical), std::make_pair(false, false));
    EXPECT_EQ(manager->ContainsCardInFavoritesList(*shop), std::make_pair(true, true));
    EXPECT_EQ(manager->ContainsCardInFavoritesList(*other), std::make_pair(false, false));
    // GetCode hands back the stored text unchanged, so a blank code comes out as " " although the
    // check above counts it as none. An empty optional means that there is no entry or that the
    // kind is no card.
    EXPECT_EQ(manager->GetCode(*shop, Digital), std::optional<std::string>(" "));
    EXPECT_EQ(manager->GetCode(*shop, LoyaltyGeneralType::Undefined), std::nullopt);
    EXPECT_EQ(manager->GetCode(*other, Physical), std::nullopt);

    // Making an entry raises "saved" but writes neither the file nor the analytics, which
    // SetCardBarcode does. The provider's name is kept in UserDefinedName here too, although this
    // is not an own card. Since this is the one event in the list, the look-ups before it raised
    // none.
    auto [key, entry] = manager->AddCardToSavedList(*other);
    EXPECT_EQ(key, "13");
    EXPECT_EQ(entry.UserDefinedName, "Pekara");
    EXPECT_EQ(events, std::vector<std::string>{"saved 13 1"});
    EXPECT_EQ(FileCards(), "12[385123| |F|1]") << "adding to the list alone does not save";
    EXPECT_TRUE(logged.empty());
}

TEST_F(LoyaltyFavoritesManagerTest, SavedCardStubsKeepEntryOrderAndFilter) {
    // The four entries cover no code, a QR code alone, a bar code alone and a code of spaces.
    // Their keys are out of numeric order, so a list sorted by key would fail the name checks.
    UserSettingsController::Save("allSavedCards", Cards{{"30", CardData{false, "Zeleni", "", "", true, 1}},
                                                        {"USER_Moja", CardData{true, "Moja", "", "QR-M", false, 2}},
                                                        {"4", CardData{false, "Auto", "44", "", true, 3}},
                                                        {"USER_Prazna", CardData{true, "Prazna", " ", "", true, 0}}});
    struct Case {
        bool physical, digital, favourite;
        std::vector<std::string> names;
    };
    // The code filter works when both flags are set and then keeps an entry with either code: Moja
    // has just a QR code and Auto just a bar code, and both stay. The favourite filter applies on
    // top, which leaves Auto alone in the last row.
    const Case cases[] = {
        {false, false, false, {"Zeleni", "Moja", "Auto", "Prazna"}},
        {true, false, false, {"Zeleni", "Moja", "Auto", "Prazna"}},  // one code flag alone filters nothing
        {true, true, false, {"Moja", "Auto"}},
        {false, false, true, {"Zeleni", "Auto", "Prazna"}},
        {true, true, true, {"Auto"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const auto& stub : manager->GetCardsFromSavedList(c.physical, c.digital, c.favourite)) names.push_back(stub->Name);
        EXPECT_EQ(names, c.names) << c.physical << c.digital << c.favourite;
    }
    auto stubs = manager->GetCardsFromSavedList(false, false, false);
    ASSERT_EQ(stubs.size(), 4u);
    // A numeric key becomes the id, while a "USER_" key goes whole into CustomId and leaves the id
    // at 0. For own cards no provider record can supply the card flags, so they are worked out
    // from the codes: Moja has a digital card and no physical one.
    EXPECT_EQ(stubs[0]->Id, 30);
    EXPECT_FALSE(stubs[0]->IsUserDefined);
    EXPECT_FALSE(stubs[0]->HasLoyaltyCard) << "provider stubs leave the card flags to the provider record";
    EXPECT_EQ(stubs[1]->CustomId, "USER_Moja");
    EXPECT_EQ(stubs[1]->Id, 0);
    EXPECT_TRUE(stubs[1]->IsUserDefined);
    EXPECT_FALSE(stubs[1]->HasLoyaltyCard);
    EXPECT_TRUE(stubs[1]->HasDigitalCard);
    EXPECT_EQ(stubs[1]->QRCode, "QR-M");
    EXPECT_EQ(stubs[1]->Clicks, 2);
    EXPECT_EQ(stubs[2]->BarCode, "44");
    EXPECT_FALSE(stubs[3]->HasLoyaltyCard) << "a code of spaces is no card";
}

TEST_F(LoyaltyFavoritesManagerTest, AppsStayInMemoryUntilTheSavePass) {
    ASSERT_TRUE(manager->OnLoadUserSettings());
    auto shop = Provider(12, "Dućan", 7);
    auto bakery = Provider(3, "Pekara", 8);
    // Asking about an app makes no entry. The order checked further down depends on this: bakery
    // comes first, though shop was asked about earlier.
    EXPECT_FALSE(manager->ContainsAppInFavoritesList(*shop));
    // Adding the entry alone is silent and leaves it unmarked; the event for app 3 comes later,
    // from SetAppToMyList.
    auto [key, entry] = manager->AddAppToSavedList(*bakery);
    EXPECT_EQ(key, "3");
    EXPECT_FALSE(entry.IsFavorite);
    manager->SetAppToFavoriteList(*shop, true);
    manager->AddAppClick("12");
    // App 99 has no entry, so the click is dropped without an event or a new entry.
    manager->AddAppClick("99");
    manager->SetAppToMyList(*bakery, true);
    // Taking the app off the list clears its mark but keeps the entry and its click, so two
    // entries are still there when the apps are saved.
    manager->SetAppToMyList(*shop, false);
    EXPECT_FALSE(manager->ContainsAppInMyList(*shop));
    EXPECT_TRUE(manager->ContainsAppInFavoritesList(*bakery)) << "my apps and favourite apps are one set";
    EXPECT_EQ(events, (std::vector<std::string>{"app 12 1", "appclicks 12 1", "app 3 1", "app 12 0"}));
    // Both setters raise the same "app" event, but the analytics tell them apart: app_favorited
    // from one, app_added and app_removed from the other. Clicks are not logged.
    EXPECT_EQ(logged, (std::vector<std::string>{"loyalty_module app_favorited [Dućan] c7 l12 Dućan",
                                                "loyalty_module app_added [Pekara] c8 l3 Pekara",
                                                "loyalty_module app_removed [Dućan] c7 l12 Dućan"}));
    std::vector<int> ids;
    // Id and clicks are packed into one number: 3 * 100 + 0 = 300 for bakery and 12 * 100 + 1 =
    // 1201 for shop.
    for (const auto& stub : manager->GetAppsFromSavedList(false)) ids.push_back(stub->Id * 100 + stub->Clicks);
    EXPECT_EQ(ids, (std::vector<int>{300, 1201})) << "in the order the entries were made";
    ASSERT_EQ(manager->GetAppsFromSavedList(true).size(), 1u);

    using Apps = LoyaltyFavoritesManager::AppDictionary;
    // Nothing of the apps is in the settings yet, unlike cards, which are written with each code
    // change. The save pass below writes the apps and the selected categories together.
    EXPECT_TRUE(UserSettingsController::Load<Apps>("loyaltyAppDataCollection", {}).empty());
    manager->AddToSelected({5, 99});
    ASSERT_TRUE(manager->OnSaveUserSettings());
    EXPECT_EQ(UserSettingsController::Load<Apps>("loyaltyAppDataCollection", {}).size(), 2u);
    EXPECT_EQ(UserSettingsController::Load<std::vector<int>>("SelectedLoyaltyProviderCategories", {}),
              (std::vector<int>{5, 99}));
}

// An empty selection is never handed out: GetSelected gives the single value -1 both before the
// first choice and after an empty one.
TEST_F(LoyaltyFavoritesManagerTest, CategorySelection) {
    EXPECT_EQ(manager->GetSelected(), std::vector<int>{-1});
    manager->AddToSelected({8, 2});
    manager->AddToSelected({20, 1});
    EXPECT_EQ(manager->GetSelected(), (std::vector<int>{20, 1})) << "a selection replaces the earlier one";
    manager->AddToSelected({});
    EXPECT_EQ(manager->GetSelected(), std::vector<int>{-1}) << "the next query asks for category -1";
}

TEST_F(LoyaltyFavoritesManagerTest, UnreadableStoredCardsAreNeitherUsedNorReplaced) {
    // A list of numbers is stored under the cards' key, so it cannot be read as a card dictionary.
    // If the manager took that for an empty collection, setting a code would overwrite it; the
    // operation must leave the stored value as it was and log at least one error.
    UserSettingsController::Save("allSavedCards", std::vector<int>{1, 2, 3});
    auto shop = Provider(12, "Dućan");
    manager->SetCardBarcode(*shop, Physical, "385123");
    // The value is read back with its own type and an empty default, so a replaced or lost list
    // would come out different from 1, 2, 3.
    EXPECT_EQ(UserSettingsController::Load("allSavedCards", std::vector<int>{}), (std::vector<int>{1, 2, 3}));
    EXPECT_GE(log.Count("LoyaltyFavoritesManager", Engine::LogLevel::Error), 1);
}

}  // namespace
