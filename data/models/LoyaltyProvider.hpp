#pragma once
// A retailer's loyalty programme in up to three forms (physical card, digital card, app), or a
// card the user added by hand. So far it carries the names, descriptions and logos the
// provider rows show and the logo download of one form; description pictures, videos, links
// and the digital-card copy come with the loyalty provider record's own work.
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "data/models/Entry.hpp"
#include "data/models/LoyaltyGeneralType.hpp"
#include "data/models/LoyaltyProviderCategory.hpp"
#include "engine/core/Event.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Engine {
class Sprite;
}

namespace Orvalis::Database::Models {

class LoyaltyProvider : public Entry {
public:
    int Id = 0;
    std::string Name;
    LoyaltyProviderCategory Category = LoyaltyProviderCategory::GeneralGoods;
    bool IsEnabled = true;
    int ClientId = 0;
    std::optional<std::string> LogoImagePath;
    std::optional<std::string> CardDescription;
    bool HasLoyaltyCard = false;
    bool IsCardSponsored = false;
    std::optional<std::string> DigitalCardImagePath;
    std::optional<std::string> DigitalCardDescription;
    bool HasDigitalCard = false;
    std::optional<std::string> AppLogoImagePath;
    std::optional<std::string> AppDescription;
    bool IsAppSponsored = false;

    // Client side.
    std::shared_ptr<Engine::Sprite> CardLogoImage;
    std::shared_ptr<Engine::Sprite> AppLogoImage;
    Engine::Event<> OnCardLogoImageReady;
    Engine::Event<> OnAppLogoImageReady;
    int Clicks = 0;
    bool IsUserDefined = false;
    std::string CustomId;
    std::string BarCode;
    std::string QRCode;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &LoyaltyProvider::Id),
                          Engine::Field("Name", &LoyaltyProvider::Name),
                          Engine::Field("Category", &LoyaltyProvider::Category),
                          Engine::Field("IsEnabled", &LoyaltyProvider::IsEnabled),
                          Engine::Field("ClientId", &LoyaltyProvider::ClientId),
                          Engine::Field("LogoImagePath", &LoyaltyProvider::LogoImagePath),
                          Engine::Field("CardDescription", &LoyaltyProvider::CardDescription),
                          Engine::Field("HasLoyaltyCard", &LoyaltyProvider::HasLoyaltyCard),
                          Engine::Field("IsCardSponsored", &LoyaltyProvider::IsCardSponsored),
                          Engine::Field("DigitalCardImagePath", &LoyaltyProvider::DigitalCardImagePath),
                          Engine::Field("DigitalCardDescription", &LoyaltyProvider::DigitalCardDescription),
                          Engine::Field("HasDigitalCard", &LoyaltyProvider::HasDigitalCard),
                          Engine::Field("AppLogoImagePath", &LoyaltyProvider::AppLogoImagePath),
                          Engine::Field("AppDescription", &LoyaltyProvider::AppDescription),
                          Engine::Field("IsAppSponsored", &LoyaltyProvider::IsAppSponsored)};
    }

    // Fire-and-forget logo of one form. Card forms: the event at once when the card logo is
    // there, else after a download of LogoImagePath (a failure leaves it null). App: a download
    // of AppLogoImagePath when absent ("Textures/no-image" on failure), then the event. Other
    // values: nothing.
    void DownloadLogoImage(LoyaltyGeneralType type);
};

}  // namespace Orvalis::Database::Models
