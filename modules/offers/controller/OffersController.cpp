/*
 * Starts the offers module and carries the screens' requests to the backend client. Start launches
 * the start-up routine, and the record's Init sets off a coroutine that loads the season picture
 * and then the banners, testing a Ref after a wait because the record may have gone meanwhile. GET
 * and GetRetailers turn filters into argument strings through OffersQuery and answer through
 * callbacks. The location map is made on demand by GetMap and kept until DestroyMap, which
 * OnDestroy also calls.
 */
#include "modules/offers/controller/OffersController.hpp"

#include <exception>
#include <utility>

#include "data/controller/DatabaseContext.hpp"
#include "data/models/NoImage.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Application.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/RectTransform.hpp"
#include "modules/promotions/map/PromotionsMap.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Offers {

using Database::Controller::DatabaseContext;
using Database::Models::Assortment;
using Database::Models::NoImage;

Engine::Task<void> OffersController::OffersDisplaySettings::DownAsync() {
    if (SeasonImagePath.find_first_not_of(" \t\r\n") == std::string::npos) co_return;
    // The record can go away during the download, so after the wait its members are reached only
    // through this Ref, once it has been tested.
    Engine::Ref<OffersDisplaySettings> self(this);
    DatabaseContext* client = DatabaseContext::Instance.Get();
    std::shared_ptr<Engine::Sprite> image;
    if (client) {
        // The callback writes into a local of this coroutine, so the download has to be awaited
        // here: the frame, and image with it, must outlast the callback.
        DatabaseContext::SpriteCallback store = [&image](std::shared_ptr<Engine::Sprite> sprite) {
            image = std::move(sprite);
        };
        Engine::Task<void> download = client->DownloadImage(SeasonImagePath, std::move(store));
        co_await download;
    }
    OffersDisplaySettings* settings = self.Get();
    if (!settings) co_return;
    // With no client, or when no sprite was delivered, image is still null and the placeholder is
    // taken. The picture is set before the event is raised, so a listener finds it in place.
    settings->SeasonImage = image ? std::move(image) : NoImage::Sprite();
    settings->OnSeasonImageReady.Raise();
}

void OffersController::InitializationData::Init() { (void)InitAsync(); }

Engine::Task<void> OffersController::InitializationData::InitAsync() {
    Engine::Ref<InitializationData> self(this);
    try {
        Engine::Task<void> season = OffersDisplaySettings.DownAsync();
        co_await season;
        // SpecialPromotions belongs to this record and must not be read if the record went away
        // while the season picture was loading.
        if (!self) co_return;
        Engine::Task<void> banners = Database::Models::SpecialPromotion::InitAll(SpecialPromotions, LifeToken());
        co_await banners;
    } catch (const std::exception& e) {
        // Init drops the task, so no caller would hear of the failure; it ends here in the log.
        Engine::Log::Error(std::string("OffersController: start-up record initialisation failed: ") + e.what());
    }
}

void OffersController::Start() {
    // The argument string begins with an ampersand, like the pieces OffersQuery builds.
    Request startUp{.moduleName = MODULE_NAME,
                    .startedEvent = "offers_module_started",
                    .route = INITIALIZATION_ROUTE,
                    .args = "&version=" + Engine::Application::Version(),
                    .loadingErrorText = LOADING_ERROR_TEXT};
    StartRoutine(RunModuleStartUp(this, std::move(startUp), Data), "StartUp");
}

void OffersController::OnDestroy() {
    // Instance is cleared only by the controller it points to, so a successor that has already
    // taken the place keeps it.
    if (Instance.Get() == this) Instance = nullptr;
    DestroyMap();
    // This follows DestroyMap, when the controller no longer holds the map.
    Engine::Resources::UnloadUnusedAssets();
}

// Without a client, onError runs before GET returns and onComplete does not run at all. The reply
// handler captures onComplete alone, not the controller.
void OffersController::GET(const OffersQuery& query, GroupsCallback onComplete, ErrorCallback onError) {
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        if (onError) onError("no backend client");
        return;
    }
    backend->GET<OffersData_ClientDTO>(
        GET_ROUTE, query.ToArguments(),
        [onComplete = std::move(onComplete)](OffersData_ClientDTO data) {
            for (auto& group : data.Groups) {
                // Null groups and offers are passed over here but stay in the list, so onComplete
                // must still expect them.
                if (!group) continue;
                for (auto& offer : group->Offers)
                    if (offer) offer->Init2(group->Retailer);
            }
            if (onComplete) onComplete(std::move(data.Groups));
        },
        std::move(onError));
}

// Coupon and season are not among these filters. A missing client is reported as in GET, inside
// the call.
void OffersController::GetRetailers(const std::optional<std::vector<int>>& assortmentIds,
                                    std::optional<bool> isTopOffer, std::optional<bool> isShoppingCenter,
                                    std::optional<bool> isStore, std::optional<bool> isOnlineStore,
                                    RetailersCallback onComplete, ErrorCallback onError) {
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        if (onError) onError("no backend client");
        return;
    }
    backend->GET<std::vector<std::shared_ptr<Database::Models::Retailer>>>(
        GET_RETAILERS_ROUTE,
        OffersQuery::RetailersArguments(assortmentIds, isTopOffer, isShoppingCenter, isStore, isOnlineStore),
        [onComplete = std::move(onComplete)](std::vector<std::shared_ptr<Database::Models::Retailer>> retailers) {
            if (onComplete) onComplete(std::move(retailers));
        },
        std::move(onError));
}

Promotions::PromotionsMap* OffersController::GetMap(Engine::RectTransform* parent) {
    // The parent counts only when the map is made; a live map is returned where it is, whatever
    // parent is passed.
    if (Promotions::PromotionsMap* live = map.Get()) return live;
    auto* prototype = Engine::Resources::Load<Promotions::PromotionsMap>(mapResource);
    if (!prototype) {
        Engine::Log::Error("OffersController: no location map resource \"" + mapResource + "\"", Object());
        // The Ref stays empty, so the next call tries the resource again.
        return nullptr;
    }
    map = Engine::Resources::Instantiate(prototype, parent ? parent->Object() : nullptr);
    return map.Get();
}

// Does nothing harmful without a live map. Clearing the Ref makes Map() null at once, and a later
// GetMap builds a new one.
void OffersController::DestroyMap() {
    if (Promotions::PromotionsMap* live = map.Get()) Engine::Destroy(live->Object());
    map = nullptr;
}

std::vector<std::shared_ptr<Assortment>> OffersController::GetAssortment() {
    // The ids are neither consecutive nor sorted, for example 20 stands between 2 and 5, so an id
    // must not be taken for a position in the list.
    return {std::make_shared<Assortment>(0, "Široka potrošnja", "Consumer goods"),
            std::make_shared<Assortment>(1, "Dom", "Home"),
            std::make_shared<Assortment>(2, "Drogerije", "Drogeries"),
            std::make_shared<Assortment>(20, "Moda", "Fashion"),
            std::make_shared<Assortment>(5, "Sport", "Sport"),
            std::make_shared<Assortment>(8, "Djeca", "Kids"),
            std::make_shared<Assortment>(9, "Ljubimci", "Pets"),
            std::make_shared<Assortment>(12, "Zdravlje", "Health"),
            std::make_shared<Assortment>(7, "Tehnika i informatika", "Technical goods"),
            std::make_shared<Assortment>(30, "Optika", "Optics"),
            std::make_shared<Assortment>(99, "Ostalo", "Other")};
}

}  // namespace Orvalis::UI::Views::Offers
