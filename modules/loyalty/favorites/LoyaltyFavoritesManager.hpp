#pragma once
// The user's own loyalty data in the settings file: saved cards, app favourites and the
// selected provider categories. So far it loads its keys and writes them back as they came;
// the card and app operations come with the loyalty module's own work.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/models/LoyaltyProviderCategory.hpp"
#include "data/settings/IUserSaveable.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::User {

class LoyaltyFavoritesManager : public Engine::Component, public IUserSaveable {
public:
    struct LoyaltyCardData {
        bool IsUserDefined = false;
        std::string UserDefinedName;
        std::string Code;
        std::string QRCode;
        bool IsFavorite = false;
        int Clicks = 0;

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

    static inline Engine::Ref<LoyaltyFavoritesManager> Instance;

    static constexpr const char* SELECTED_CATEGORIES_KEY = "SelectedLoyaltyProviderCategories";
    static constexpr const char* SAVED_CARDS_KEY = "allSavedCards";
    static constexpr const char* APP_DATA_KEY = "loyaltyAppDataCollection";

    std::vector<Database::Models::LoyaltyProviderCategory> SelectedLoyaltyProviderCategories;
    std::map<std::string, LoyaltyCardData> allSavedCards;
    std::map<std::string, LoyaltyAppData> loyaltyAppDataCollection;

    // Every category, ascending: what an empty selection becomes after loading.
    static std::vector<Database::Models::LoyaltyProviderCategory> AllCategories();

    // IUserSaveable
    void Initialize() override { Instance = this; }
    bool OnSaveUserSettings() override;
    bool OnLoadUserSettings() override;

private:
    // Keys whose stored value could not be read: left in the file as they are.
    bool categoriesUnreadable_ = false;
    bool cardsUnreadable_ = false;
    bool appsUnreadable_ = false;
};

}  // namespace Orvalis::User
