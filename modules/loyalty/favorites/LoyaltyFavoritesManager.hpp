#pragma once
// The user's own loyalty data in the settings file: the codes of saved cards (the providers'
// and the user's own), which cards and apps are favourites, how often each was opened, and
// the selected provider categories (all of them when the selection is empty).
//
// Cards are re-read from the settings file before every card operation and written back at
// once by the changing ones, so the file always holds the latest codes; app data and the
// category selection reach the file with the save pass.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/models/LoyaltyGeneralType.hpp"
#include "data/models/LoyaltyProvider.hpp"
#include "data/models/LoyaltyProviderCategory.hpp"
#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/UserSaveable.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::User {

class LoyaltyFavoritesManager : public UserSaveable<LoyaltyFavoritesManager> {
public:
    using LoyaltyProvider = Database::Models::LoyaltyProvider;
    using LoyaltyGeneralType = Database::Models::LoyaltyGeneralType;
    using ProviderList = std::vector<std::shared_ptr<LoyaltyProvider>>;

    // One provider's saved card entry (both its cards), or one card of the user's own.
    struct LoyaltyCardData {
        bool IsUserDefined = false;
        std::string UserDefinedName;
        std::string Code;    // the physical card's, shown as a barcode
        std::string QRCode;  // the digital card's, shown as a QR code
        bool IsFavorite = false;
        int Clicks = 0;

        bool HasCode() const;
        bool HasQRCode() const;

        bool operator==(const LoyaltyCardData&) const = default;
        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("IsUserDefined", &LoyaltyCardData::IsUserDefined),
                              Engine::Field("UserDefinedName", &LoyaltyCardData::UserDefinedName),
                              Engine::Field("Code", &LoyaltyCardData::Code),
                              Engine::Field("QRCode", &LoyaltyCardData::QRCode),
                              Engine::Field("IsFavorite", &LoyaltyCardData::IsFavorite),
                              Engine::Field("Clicks", &LoyaltyCardData::Clicks)};
        }
    };
    struct LoyaltyAppData {
        bool IsFavorite = false;
        int Clicks = 0;

        bool operator==(const LoyaltyAppData&) const = default;
        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("IsFavorite", &LoyaltyAppData::IsFavorite),
                              Engine::Field("Clicks", &LoyaltyAppData::Clicks)};
        }
    };
    using CardDictionary = OrderedDictionary<std::string, LoyaltyCardData>;
    using AppDictionary = OrderedDictionary<std::string, LoyaltyAppData>;

    static constexpr const char* MODULE_NAME = "loyalty_module";
    static constexpr const char* SAVED_CARDS_KEY = "allSavedCards";
    static constexpr const char* USER_KEY_PREFIX = "USER_";

    static inline Engine::Ref<LoyaltyFavoritesManager> Instance;

    std::vector<Database::Models::LoyaltyProviderCategory> SelectedLoyaltyProviderCategories;
    // In the order the entries were first made; entries are never removed.
    CardDictionary allSavedCards;
    AppDictionary loyaltyAppDataCollection;

    Engine::Event<const std::string&, bool> OnSavedCardStateUpdated;     // key, saved
    Engine::Event<const std::string&, bool> OnCardFavoriteStateUpdated;  // key, isFavorite
    Engine::Event<const std::string&, bool> OnAppFavoriteStateUpdated;   // key, isFavorite
    Engine::Event<const std::string&, int> OnCardClicksChanged;          // key, clicks
    Engine::Event<const std::string&, int> OnAppClicksChanged;           // key, clicks

    // Every category, ascending: what an empty selection becomes after loading.
    static std::vector<Database::Models::LoyaltyProviderCategory> AllCategories();

    // "USER_" + name for a card of the user's own, else the provider's id in decimal.
    static std::string CardKey(const LoyaltyProvider& provider);
    static std::string AppKey(const LoyaltyProvider& provider);

    // Categories (saved with the next save pass).
    // Replaces the selection with exactly these values, in order.
    void AddToSelected(const std::vector<int>& values);
    // The selection in order; {-1} when it is empty.
    std::vector<int> GetSelected() const;

    // Cards.
    // (found, hasCode): found for an existing entry and a card kind; hasCode whether that
    // kind's code is not blank.
    std::pair<bool, bool> ContainsCardInMyList(const LoyaltyProvider& provider, LoyaltyGeneralType type);
    // (found, isFavorite).
    std::pair<bool, bool> ContainsCardInFavoritesList(const LoyaltyProvider& provider);
    // The code of that kind; none without an entry or for a kind that is no card.
    std::optional<std::string> GetCode(const LoyaltyProvider& provider, LoyaltyGeneralType type);
    // The existing entry, or a new one made from the provider (raising OnSavedCardStateUpdated
    // (key, true)); does not save.
    std::pair<std::string, LoyaltyCardData> AddCardToSavedList(const LoyaltyProvider& provider);
    // Sets that kind's code (a blank code removes it; the entry stays) and saves.
    void SetCardBarcode(const LoyaltyProvider& provider, LoyaltyGeneralType type, const std::string& code);
    // One flag for both cards of a provider; the type has no effect.
    void SetCardFavoriteState(const LoyaltyProvider& provider, LoyaltyGeneralType type, bool state);
    // Provider stubs in entry order. Left out: an entry with both codes blank when both code
    // flags are set (one alone filters nothing), a non-favourite when mustBeFavorited.
    ProviderList GetCardsFromSavedList(bool mustHavePhysicalCode, bool mustHaveDigitalCode, bool mustBeFavorited);
    void AddClick(const std::string& providerId);
    void AddCustomClick(const std::string& providerName);

    // Apps (in memory until the save pass).
    bool ContainsAppInFavoritesList(const LoyaltyProvider& provider) const;
    std::pair<std::string, LoyaltyAppData> AddAppToSavedList(const LoyaltyProvider& provider);
    void SetAppToFavoriteList(const LoyaltyProvider& provider, bool state);
    ProviderList GetAppsFromSavedList(bool mustBeFavorited) const;
    void AddAppClick(const std::string& providerId);
    // The user's apps are the favourite apps: the same flag, other analytics events.
    bool ContainsAppInMyList(const LoyaltyProvider& provider) const { return ContainsAppInFavoritesList(provider); }
    void SetAppToMyList(const LoyaltyProvider& provider, bool state);

    static auto SavedKeys() {
        using M = LoyaltyFavoritesManager;
        return std::tuple{Saved("SelectedLoyaltyProviderCategories", &M::SelectedLoyaltyProviderCategories, {},
                                &M::SelectAllWhenNone),
                          Saved(SAVED_CARDS_KEY, &M::allSavedCards),
                          Saved("loyaltyAppDataCollection", &M::loyaltyAppDataCollection)};
    }

private:
    void SelectAllWhenNone();
    // Takes the settings file's copy of the cards. A stored value that cannot be read keeps
    // the cards in memory and blocks writing them, so that the file's value is not replaced.
    void ReloadCards();
    void SaveCards();
    LoyaltyCardData& EntryFor(const LoyaltyProvider& provider, std::string& key);
    void AddCardClick(const std::string& key);
    void SetAppFavorite(const LoyaltyProvider& provider, bool state, const char* onEvent, const char* offEvent);
    static void LogCardEvent(const char* eventName, const LoyaltyProvider& provider, bool userDefined);
    static void LogAppEvent(const char* eventName, const LoyaltyProvider& provider);

    bool cardsUnreadable_ = false;
};

}  // namespace Orvalis::User
