#pragma once
// The controller of the offers module, on the module resource's root beside its Module. It
// logs the module start, fetches the start-up record (banners, which kinds the home view
// offers, the season's name and picture), reveals the module, and is every offers screen's
// gateway to "offers/get", "offers/get-retailers", the fixed assortment list and the hidden
// location map of the radius filter.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/models/Assortment.hpp"
#include "data/models/Entry.hpp"
#include "data/models/Retailer.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Task.hpp"
#include "engine/json/JsonRecord.hpp"
#include "framework/singletons/SingletonImplementation.hpp"
#include "modules/offers/controller/OffersQuery.hpp"
#include "modules/offers/records/OffersData_ClientDTO.hpp"
#include "shell/modules/ModuleStartUp.hpp"

namespace Engine {
class RectTransform;
class Sprite;
}  // namespace Engine
namespace Orvalis::UI::Views::Promotions {
class PromotionsMap;
}

namespace Orvalis::UI::Views::Offers {

class OffersController : public Singletons::SingletonImplementation<OffersController>,
                        public ApplicationManagement::Modules::ModuleStartUp {
public:
    using Group = OffersData_ClientDTO::Group;
    using GroupsCallback = std::function<void(std::vector<std::shared_ptr<Group>>)>;
    using RetailersCallback = std::function<void(std::vector<std::shared_ptr<Database::Models::Retailer>>)>;
    using ErrorCallback = std::function<void(const std::string&)>;

    static constexpr const char* MODULE_NAME = "offers_module";
    static constexpr const char* INITIALIZATION_ROUTE = "offers/initialization_optimized";
    static constexpr const char* GET_ROUTE = "offers/get";
    static constexpr const char* GET_RETAILERS_ROUTE = "offers/get-retailers";
    // Croatian in every locale.
    static constexpr const char* LOADING_ERROR_TEXT = "Došlo je do greške u učitavanju. Molimo pokušajte ponovo.";

    // Which of the six kinds the home view offers.
    struct OffersDisplayFilter {
        bool IsTopOffer = false;
        bool IsShoppingCenter = false;
        bool IsStore = false;
        bool IsOnlineStore = false;
        bool IsCoupon = false;
        bool IsSeason = false;
    };

    struct OffersDisplaySettings : OffersDisplayFilter, Database::Models::Entry {
        std::string SeasonNameHr;
        std::string SeasonNameEn;
        std::string SeasonImagePath;
        // Client side: the downloaded season picture ("Textures/no-image" after a failure).
        std::shared_ptr<Engine::Sprite> SeasonImage;
        Engine::Event<> OnSeasonImageReady;

        // A blank path completes at once and raises nothing.
        Engine::Task<void> DownAsync() override;

        static constexpr auto JsonFields() {
            using S = OffersDisplaySettings;
            return std::tuple{Engine::Field("IsTopOffer", &S::IsTopOffer),
                              Engine::Field("IsShoppingCenter", &S::IsShoppingCenter),
                              Engine::Field("IsStore", &S::IsStore),
                              Engine::Field("IsOnlineStore", &S::IsOnlineStore),
                              Engine::Field("IsCoupon", &S::IsCoupon),
                              Engine::Field("IsSeason", &S::IsSeason),
                              Engine::Field("SeasonNameHr", &S::SeasonNameHr),
                              Engine::Field("SeasonNameEn", &S::SeasonNameEn),
                              Engine::Field("SeasonImagePath", &S::SeasonImagePath)};
        }
    };

    // The reply of "offers/initialization_optimized".
    struct InitializationData : Database::Models::Entry {
        std::vector<std::shared_ptr<Database::Models::SpecialPromotion>> SpecialPromotions;
        OffersController::OffersDisplaySettings OffersDisplaySettings;

        // Starts InitAsync without waiting for it.
        void Init() override;
        // The season picture, then each banner's Init, then the banners' pictures one after
        // another; a failing step ends the run and is logged.
        Engine::Task<void> InitAsync();

        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("SpecialPromotions", &InitializationData::SpecialPromotions),
                              Engine::Field("OffersDisplaySettings", &InitializationData::OffersDisplaySettings)};
        }
    };

    // Set on the screen resource: the path of the hidden location map.
    std::string mapResource;

    // The start-up record; null until it has arrived.
    std::shared_ptr<InitializationData> Data;

    // One page of offer groups. Every offer is bound to its group's retailer before
    // onComplete. onError (optional) hears a failed request or an answer that does not decode.
    void GET(const OffersQuery& query, GroupsCallback onComplete, ErrorCallback onError = {});
    // The retailers that have offers under these filters. onError (optional) hears a failed
    // request or an answer that does not decode.
    void GetRetailers(const std::optional<std::vector<int>>& assortmentIds, std::optional<bool> isTopOffer,
                      std::optional<bool> isShoppingCenter, std::optional<bool> isStore,
                      std::optional<bool> isOnlineStore, RetailersCallback onComplete, ErrorCallback onError = {});
    // The live location map, made under `parent` on first use; null without its resource.
    Promotions::PromotionsMap* GetMap(Engine::RectTransform* parent);
    void DestroyMap();
    Promotions::PromotionsMap* Map() const { return map.Get(); }

    // A new list of the 11 assortments in the order the assortment filter shows them.
    static std::vector<std::shared_ptr<Database::Models::Assortment>> GetAssortment();

    // Component
    void Start() override;
    void OnDestroy() override;

protected:
    void OnSingletonAwake() override {}

private:
    Engine::Ref<Promotions::PromotionsMap> map;
};

}  // namespace Orvalis::UI::Views::Offers
