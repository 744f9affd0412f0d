#pragma once
// The user's own loyalty data in the settings file: saved cards, app favourites and the
// selected provider categories (all of them when the selection is empty).
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/models/LoyaltyProviderCategory.hpp"
#include "data/settings/UserSaveable.hpp"
#include "engine/core/Ref.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::User {

class LoyaltyFavoritesManager : public UserSaveable<LoyaltyFavoritesManager> {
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

    std::vector<Database::Models::LoyaltyProviderCategory> SelectedLoyaltyProviderCategories;
    std::map<std::string, LoyaltyCardData> allSavedCards;
    std::map<std::string, LoyaltyAppData> loyaltyAppDataCollection;

    // Every category, ascending: what an empty selection becomes after loading.
    static std::vector<Database::Models::LoyaltyProviderCategory> AllCategories();

    static auto SavedKeys() {
        using M = LoyaltyFavoritesManager;
        return std::tuple{Saved("SelectedLoyaltyProviderCategories", &M::SelectedLoyaltyProviderCategories, {},
                                &M::SelectAllWhenNone),
                          Saved("allSavedCards", &M::allSavedCards),
                          Saved("loyaltyAppDataCollection", &M::loyaltyAppDataCollection)};
    }

private:
    void SelectAllWhenNone();
};

}  // namespace Orvalis::User
