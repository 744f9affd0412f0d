#pragma once
// A shop chain, shopping centre or other seller. Products, offers, catalogues and stores point
// to the one Retailer object of their reply or module data.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "data/models/Entry.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/EnumNames.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Engine {
class Sprite;
class Texture2D;
}  // namespace Engine

namespace Orvalis::Database::Models {

// No client behaviour depends on it.
enum class RetailerType : std::int32_t {
    RetailerChain = 0,
    Mall = 1,
    Bakery = 2,
    Piazza = 3,
    Home = 4,
    Pharmacy = 5,
    OnCallPharmacies = 6,
    Pets = 7,
};

constexpr auto JsonEnumNames(RetailerType) {
    using T = RetailerType;
    return std::array{Engine::EnumName<T>{T::RetailerChain, "RetailerChain"}, Engine::EnumName<T>{T::Mall, "Mall"},
                      Engine::EnumName<T>{T::Bakery, "Bakery"},           Engine::EnumName<T>{T::Piazza, "Piazza"},
                      Engine::EnumName<T>{T::Home, "Home"},               Engine::EnumName<T>{T::Pharmacy, "Pharmacy"},
                      Engine::EnumName<T>{T::OnCallPharmacies, "OnCallPharmacies"},
                      Engine::EnumName<T>{T::Pets, "Pets"}};
}

class Retailer : public Entry {
public:
    int Id = 0;
    std::string Name;
    std::optional<int> ClientId;
    std::string LogoImagePath;
    std::string MapPinImagePath;
    std::string BackgroundColorHex;  // hex digits without '#'
    std::string OfficialWebsiteUrl;
    std::shared_ptr<Engine::Sprite> LogoImage;
    Engine::Event<> OnLogoImageReady;  // LogoImage has been set by a download
    std::shared_ptr<Engine::Texture2D> MapPinImage;
    std::shared_ptr<Engine::Texture2D> MapPinImageDisabled;  // grey copy of the pin
    Engine::Color BackgroundColor = Engine::Color::White();
    // A product tile opens its product window only for retailers that have this set.
    bool EnableExtendedDetailsWindow = false;
    RetailerType Type = RetailerType::RetailerChain;
    std::optional<Engine::DateTime> LastStoresDataParseDateTime;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &Retailer::Id),
                          Engine::Field("Name", &Retailer::Name),
                          Engine::Field("ClientId", &Retailer::ClientId),
                          Engine::Field("LogoImagePath", &Retailer::LogoImagePath),
                          Engine::Field("MapPinImagePath", &Retailer::MapPinImagePath),
                          Engine::Field("BackgroundColorHex", &Retailer::BackgroundColorHex),
                          Engine::Field("OfficialWebsiteUrl", &Retailer::OfficialWebsiteUrl),
                          Engine::Field("EnableExtendedDetailsWindow", &Retailer::EnableExtendedDetailsWindow),
                          Engine::Field("Type", &Retailer::Type),
                          Engine::Field("LastStoresDataParseDateTime", &Retailer::LastStoresDataParseDateTime)};
    }

    // The search key of Name, computed on each read.
    std::string SearchableName() const;

    // Parses BackgroundColorHex into BackgroundColor.
    void Init() override;
    // The logo, then (when MapPinImagePath is not empty) the pin and its grey copy; missing
    // or failed pictures become "Textures/no-image".
    Engine::Task<void> DownAsync() override;
    // Fire-and-forget logo download, when there is no logo and none is downloading; raises
    // OnLogoImageReady when it lands. Views read LogoImage first and subscribe only while empty.
    void DownloadLogoImage();
    // Downloads the pin (no grey copy) when absent and its path is not empty; the result
    // tells whether MapPinImage is present afterwards.
    Engine::Task<bool> DownloadMapPinImage();

    // A new texture of the same size and format: each pixel's luminance in r, g and b, alpha
    // kept. Null when the source's pixels cannot be read.
    static std::shared_ptr<Engine::Texture2D> ConvertToGrayscaleWithAlpha(const Engine::Texture2D& texture);

private:
    bool isDownloadingLogoImage = false;
};

}  // namespace Orvalis::Database::Models
