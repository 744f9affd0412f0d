/*
 * Takes the promotions module from its start-up request to a usable record and looks after the
 * location map. Start hands the request to RunModuleStartUp, whose success path ends in
 * OnComplete; there the record is stored, initialised and announced while its pictures load in a
 * routine. The map is made on the first GetMap and lives until DestroyMap or the controller's own
 * end.
 */
#include "modules/promotions/controller/PromotionsController.hpp"

#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/device/Application.hpp"
#include "engine/ui/RectTransform.hpp"
#include "modules/promotions/map/PromotionsMap.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Promotions {

using Database::Controller::DatabaseContext;

void PromotionsController::InitializationData::Init() {
    for (auto& promotion : SpecialPromotions)
        if (promotion) promotion->Init();
    for (auto& retailer : Retailers)
        if (retailer) retailer->Init();
    for (auto& category : ProductCategories)
        if (category) category->Init();
}

// Downloads one picture set at a time, each awaited before the next begins. Null entries are
// skipped.
Engine::Routine PromotionsController::InitializationData::DownloadPictures() {
    // The record lives as long as the controller that runs this routine.
    for (std::size_t i = 0; i < SpecialPromotions.size(); ++i) {
        if (!SpecialPromotions[i]) continue;
        Engine::Task<void> banner = SpecialPromotions[i]->DownAsync();
        co_await banner;
    }
    for (std::size_t i = 0; i < Retailers.size(); ++i) {
        if (!Retailers[i]) continue;
        Engine::Task<void> pictures = Retailers[i]->DownAsync();
        co_await pictures;
    }
    for (int pass = 0; pass < DatabaseContext::IMAGE_DOWNLOAD_RETRY_COUNT; ++pass) {
        // Dividing by a float keeps the fraction: 500 ms becomes 0.5 s. Twelve passes therefore
        // wait about 6 seconds in total, plus the downloads themselves.
        co_await Engine::WaitRealSeconds(DatabaseContext::IMAGE_DOWNLOAD_RETRY_MILLISECONDS_DELAY / 1000.0f);
        // Judged before the downloads of this pass, so a pass that fetches the last missing logo
        // is followed by one more wait and check.
        bool clean = true;
        for (std::size_t i = 0; i < Retailers.size(); ++i) {
            if (!Retailers[i] || Retailers[i]->LogoImage) continue;
            clean = false;
            Engine::Task<void> again = Retailers[i]->DownAsync();
            co_await again;
        }
        if (clean) co_return;
    }
}

void PromotionsController::Awake() {
    Instance = this;
    Engine::Service<PromotionsStartUpData>::Provide(this);
}

void PromotionsController::Start() {
    Request startUp{.moduleName = MODULE_NAME,
                    .startedEvent = "promotions_module_started",
                    .route = INITIALIZATION_ROUTE,
                    .args = "&version=" + Engine::Application::Version(),
                    .loadingErrorText = LOADING_ERROR_TEXT};
    StartRoutine(RunModuleStartUp<InitializationData>(
                     this, std::move(startUp), [this](InitializationData result) { OnComplete(std::move(result)); }),
                 "StartUp");
}

void PromotionsController::OnDestroy() {
    Engine::Service<PromotionsStartUpData>::Withdraw(this);
    if (Instance.Get() != this) return;  // a resource's prototype, never started
    Instance = nullptr;
    DestroyMap();
}

void PromotionsController::OnComplete(InitializationData result) {
    // The record is stored and initialised before the module reveals its views and before
    // OnDataReady, because both lead to code that reads Data.
    Data = std::make_shared<InitializationData>(std::move(result));
    Data->Init();
    // An answer without display settings keeps the frequency in force.
    if (Data->DisplaySettings) PromoBannerFrequencyInList = Data->DisplaySettings->ScrollableSpecialPromotionsFrequency;
    // The handle is what IsDownloadingPictures asks; start-up goes on without waiting for the
    // routine.
    pictures_ = StartRoutine(Data->DownloadPictures(), "DownloadPictures");
    if (auto* module = GetComponent<ApplicationManagement::Modules::Module>()) module->OnInitializationComplete();
    OnDataReady.Raise();
}

// Returns null when the resource cannot be loaded, so callers must be ready to go on without a
// map. Nothing is remembered about the failure, and the next call tries again.
PromotionsMap* PromotionsController::GetMap(Engine::RectTransform* parent) {
    if (PromotionsMap* live = map.Get()) return live;
    auto* prototype = Engine::Resources::Load<PromotionsMap>(mapResource);
    if (!prototype) {
        Engine::Log::Error("PromotionsController: no location map resource \"" + mapResource + "\"", Object());
        return nullptr;
    }
    map = Engine::Resources::Instantiate(prototype, parent ? parent->Object() : nullptr);
    return map.Get();
}

void PromotionsController::DestroyMap() {
    if (PromotionsMap* live = map.Get()) Engine::Destroy(live->Object());
    // Cleared at once, so that a following GetMap makes a new map and does not hand out the one
    // being destroyed.
    map = nullptr;
}

}  // namespace Orvalis::UI::Views::Promotions
