#pragma once
// One kind of store of a retailer (a hypermarket, a petrol station of the chain) with its own
// logo and map pin, or the retailer's when it has none.
#include <memory>
#include <string>
#include <tuple>

#include "data/models/Entry.hpp"
#include "data/models/Retailer.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::Database::Models {

class RetailerStoreType : public Entry {
public:
    int Id = 0;
    std::string Name;
    std::string LogoImagePath;  // blank when the type shows the retailer's logo
    std::shared_ptr<Engine::Sprite> LogoImage;
    Engine::Event<> OnLogoImageReady;  // LogoImage has been set by a download
    std::string MapPinImagePath;
    std::shared_ptr<Engine::Texture2D> MapPinImage;
    int RetailerId = 0;
    Engine::Ref<Models::Retailer> Retailer;  // the owning retailer, bound by Init2

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &RetailerStoreType::Id), Engine::Field("Name", &RetailerStoreType::Name),
                          Engine::Field("LogoImagePath", &RetailerStoreType::LogoImagePath),
                          Engine::Field("MapPinImagePath", &RetailerStoreType::MapPinImagePath),
                          Engine::Field("RetailerId", &RetailerStoreType::RetailerId)};
    }

    // Whether the type has a logo of its own (LogoImagePath is not blank).
    bool HasOverride() const;

    // Binds the retailer of the working-hours group the type came in.
    template <class Group>
    void Init2(const Group& group) {
        Retailer = group.Retailer.get();
    }

    // The logo, then (when MapPinImagePath is not empty) the pin; a missing or failed picture
    // takes the bound retailer's current one. An unbound type keeps null and logs.
    Engine::Task<void> DownAsync() override;
    // As Retailer's, on the type's own paths; fallbacks are "Textures/no-image".
    void DownloadLogoImage();
    Engine::Task<bool> DownloadMapPinImage();

private:
    bool isDownloadingLogoImage = false;
};

}  // namespace Orvalis::Database::Models
