/*
 * Drives the loyalty module: it loads the start-up record, queries providers, opens and closes the
 * scan screen and turns providers into sorted card entries. Start hands the loading to the shared
 * module start-up routine, with an empty record as the fallback. Provider queries go through the
 * shared backend client and report through callbacks. At most one scan screen is tracked at a
 * time, and the app's canvases are off while it is open, so each way out of a scan has to turn
 * them on again.
 */
#include "modules/loyalty/controller/LoyaltyController.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <exception>
#include <numeric>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/net/UrlEncoding.hpp"
#include "modules/loyalty/scan/CodeScan.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Loyalty {

using ApplicationManagement::ApplicationController;
using Database::Controller::DatabaseContext;
using Database::Models::LoyaltyGeneralType;
using Database::Models::LoyaltyProvider;

namespace {

// The values 3 and 7 give "3,7"; an empty list gives an empty string.
std::string Joined(const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += ",";
        text += std::to_string(values[i]);
    }
    return text;
}

// The collator of the app's language (the process locale without a localisation controller);
// tertiary strength, so that case counts after letters and accents.
std::unique_ptr<icu::Collator> NameCollator() {
    icu::Locale locale = icu::Locale::getDefault();
    if (auto* localization = ApplicationManagement::LocalizationController::Instance.Get())
        locale = localization->IsEnglish() ? icu::Locale("en", "US") : icu::Locale("hr", "HR");
    // ICU functions return at once when the status passed in already holds a failure, so it must
    // start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    // Null tells the caller to compare the names without language rules.
    if (U_FAILURE(status)) return nullptr;
    collator->setStrength(icu::Collator::TERTIARY);
    return collator;
}

}  // namespace

// Start-up record

void LoyaltyController::InitializationData::Init() { (void)InitAsync(); }

// Init starts this and drops the task, so no caller is there to receive an exception; that is why
// it is caught here. The load is tied to this record's life token.
Engine::Task<void> LoyaltyController::InitializationData::InitAsync() {
    try {
        Engine::Task<void> banners = Database::Models::SpecialPromotion::InitAll(SpecialPromotions, LifeToken());
        co_await banners;
    } catch (const std::exception&) {
        // The banners stay without pictures; the module works on.
    }
}

void LoyaltyController::Start() {
    // The fallback ignores the error text it is given, because the module then opens without a
    // message.
    Request startUp{.moduleName = MODULE_NAME,
                    .startedEvent = "loyalty_module_started",
                    .route = INITIALIZATION_ROUTE,
                    .loadingErrorText = LOADING_ERROR_TEXT,
                    .fallback = [this](const std::string&) { OpenWithoutStartUpRecord(); }};
    StartRoutine(RunModuleStartUp(this, std::move(startUp), Data), "StartUp");
}

void LoyaltyController::OnDestroy() {
    // Comes first, so that a scan still open is closed and the canvases are back on before the
    // controller goes.
    StopScan();
    // Cleared only when it still points here, so that a newer controller that has taken the place
    // is kept.
    if (Instance.Get() == this) Instance = nullptr;
    Engine::Resources::UnloadUnusedAssets();
}

// Opens the module empty instead of closing it, and tells nobody; an answer that comes later
// still replaces the empty record and reveals the module again.
void LoyaltyController::OpenWithoutStartUpRecord() {
    isInitialized = true;
    // A fresh empty record instead of null, so that readers of Data find an object with nothing in
    // it.
    Data = std::make_shared<InitializationData>();
    if (auto* module = GetComponent<ApplicationManagement::Modules::Module>()) module->OnInitializationComplete();
}

// Provider queries

std::string LoyaltyController::GetArguments(const std::vector<int>& ids, std::optional<int> type,
                                            std::optional<int> cardType, const std::vector<int>& categories,
                                            const std::optional<std::string>& searchText,
                                            std::optional<int> pageNumber) {
    // Each part brings its own leading "&", and unset filters add nothing. Ids 3 and 7 with type 1
    // and page 2 give "&ids=3,7&type=1&pageNumber=2". A search text that is set but empty still
    // adds its parameter, unlike an empty list.
    std::string args;
    if (!ids.empty()) args += "&ids=" + Joined(ids);
    if (type) args += "&type=" + std::to_string(*type);
    if (cardType) args += "&cardType=" + std::to_string(*cardType);
    if (!categories.empty()) args += "&categories=" + Joined(categories);
    if (searchText) args += "&searchText=" + Engine::UrlEncoding::EscapeQueryValue(*searchText);
    if (pageNumber) args += "&pageNumber=" + std::to_string(*pageNumber);
    return args;
}

void LoyaltyController::GET(const std::vector<int>& ids, std::optional<int> type, std::optional<int> cardType,
                            const std::vector<int>& categories, const std::optional<std::string>& searchText,
                            std::optional<int> pageNumber, ProvidersCallback onComplete, ErrorCallback onError) {
    // One failure path for a missing client, a failed request and an undecodable answer.
    auto failed = [onComplete, onError](const std::string& error) {
        // A caller without an error callback gets an empty list instead, and so cannot tell a
        // failure from an answer without providers. With neither callback the failure passes
        // silently.
        if (onError)
            onError(error);
        else if (onComplete)
            onComplete({});
    };
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        failed("no backend client");
        return;
    }
    // Stays empty when the caller gave no completion callback; otherwise it unwraps the answer, so
    // that callers see only the provider list.
    std::function<void(LoyaltyData_ClientDTO)> complete;
    if (onComplete)
        complete = [onComplete](LoyaltyData_ClientDTO data) { onComplete(std::move(data.LoyaltyProviders)); };
    backend->GET<LoyaltyData_ClientDTO>(GET_ROUTE, GetArguments(ids, type, cardType, categories, searchText, pageNumber),
                                        std::move(complete), failed);
}

// The scan screen

void LoyaltyController::StartScan(std::shared_ptr<LoyaltyProvider> provider, LoyaltyGeneralType loyaltyType,
                                  bool isNew, ScanCompleteCallback onScanComplete) {
    // Has to come before the canvases are turned off, because closing an earlier screen turns them
    // on.
    StopScan();
    if (auto* app = ApplicationController::Instance.Get()) app->EnableCanvas(false);
    Engine::SceneObject* root = Engine::Resources::Instantiate(scanScreenResource, nullptr);
    // The search includes inactive children, so the screen may be stored switched off in its
    // resource.
    CodeScan* screen = root ? root->GetComponentInChildren<CodeScan>(true) : nullptr;
    if (!screen) {
        // On failure everything is undone: the instance is destroyed and the canvases come back
        // on. The completion callback is not called, and the cached arguments stay those of the
        // last scan that did open.
        Engine::Log::Error("LoyaltyController: no code scan screen at \"" + scanScreenResource + "\"", Object());
        if (root) Engine::Destroy(root);
        if (auto* app = ApplicationController::Instance.Get()) app->EnableCanvas(true);
        return;
    }
    qrScan = screen;
    // The screen holds a reference it checks on use instead of a bare this, so closing it after
    // the controller is gone does nothing.
    Engine::Ref<LoyaltyController> self(this);
    screen->Init(provider, loyaltyType, isNew,
                 [self] {
                     if (LoyaltyController* controller = self.Get()) controller->StopScan();
                 },
                 onScanComplete);
    // Kept for RestartScanWithCachedProperties. The moves come after Init, which needs the same
    // values.
    _cachedScanProvider = std::move(provider);
    _cachedScanLoyaltyType = loyaltyType;
    _cachedScanIsNew = isNew;
    _cachedScanOnScanComplete = std::move(onScanComplete);
}

void LoyaltyController::StopScan() {
    CodeScan* screen = qrScan.Get();
    // Without an open screen nothing happens, not even to the canvases, so it can be called at any
    // time.
    if (!screen) return;
    if (auto* app = ApplicationController::Instance.Get()) app->EnableCanvas(true);
    // Deferred to the end of the frame: this may run inside one of the screen's own handlers.
    Engine::Destroy(screen->Object());
    // Cleared at once, although the object lives to the end of the frame, so that a second call
    // does not turn on canvases a new scan has just turned off.
    qrScan = nullptr;
}

void LoyaltyController::RestartScanWithCachedProperties() {
    // Copies: StartScan replaces the cached arguments while it uses them.
    std::shared_ptr<LoyaltyProvider> provider = _cachedScanProvider;
    ScanCompleteCallback onScanComplete = _cachedScanOnScanComplete;
    StartScan(std::move(provider), _cachedScanLoyaltyType, _cachedScanIsNew, std::move(onScanComplete));
}

// Card entries

std::pair<LoyaltyController::ProviderList, std::vector<LoyaltyGeneralType>> LoyaltyController::SeparateCards(
    const ProviderList& loyaltyProviders, bool mustHaveData) {
    // Two parallel lists: the kind at a position belongs to the entry at the same position. Both
    // must grow together and be reordered together.
    ProviderList entries;
    std::vector<LoyaltyGeneralType> kinds;
    for (const auto& provider : loyaltyProviders) {
        if (!provider) continue;
        // The two tests are independent, so a provider with both cards gives two entries. With
        // mustHaveData, a card counts only when its code is there: the bar code for the physical
        // card, the QR code for the digital one.
        if (provider->HasLoyaltyCard && (!mustHaveData || provider->HasBarCode())) {
            entries.push_back(provider);
            kinds.push_back(LoyaltyGeneralType::PhysicalCard);
        }
        if (provider->HasDigitalCard && (!mustHaveData || provider->HasQRCode())) {
            // The digital card gets a record made from the provider, while the physical entry
            // above shares the caller's own object.
            entries.push_back(LoyaltyProvider::FromDigitalCard(*provider));
            kinds.push_back(LoyaltyGeneralType::DigitalCard);
        }
    }
    std::unique_ptr<icu::Collator> collator = NameCollator();
    // Converted once up front, since the sort compares each name many times.
    std::vector<icu::UnicodeString> names;
    names.reserve(entries.size());
    for (const auto& entry : entries) names.push_back(icu::UnicodeString::fromUTF8(entry->Name));

    // Sorts positions instead of the entries, so that one result can reorder both lists.
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t ia, std::size_t ib) {
        const LoyaltyProvider& a = *entries[ia];
        const LoyaltyProvider& b = *entries[ib];
        // Sponsored cards lead whatever their clicks: a sponsored one with 2 clicks comes before
        // another with 90. Within each group more clicks come first, and names matter only between
        // equal counts.
        if (a.IsCardSponsored != b.IsCardSponsored) return a.IsCardSponsored;
        if (a.Clicks != b.Clicks) return a.Clicks > b.Clicks;
        int byName = 0;
        if (collator) {
            UErrorCode status = U_ZERO_ERROR;
            byName = collator->compare(names[ia], names[ib], status);
            // A failed comparison counts as equal names, leaving the order to the tests below.
            if (U_FAILURE(status)) byName = 0;
        }
        // Without a collator the names are compared by their UTF-16 code units, so upper-case "Z"
        // comes before lower-case "a".
        if (!collator) byName = names[ia].compare(names[ib]);
        if (byName != 0) return byName < 0;
        // Reads the flag on the entry's record, not the kind chosen above. Entries equal in every
        // test, the id included, keep the order they were added in, because the sort is stable.
        if (a.HasDigitalCard != b.HasDigitalCard) return a.HasDigitalCard;
        return a.Id < b.Id;
    });

    std::pair<ProviderList, std::vector<LoyaltyGeneralType>> sorted;
    sorted.first.reserve(order.size());
    sorted.second.reserve(order.size());
    // Applies the same order to both lists, so the positions still match for the caller.
    for (std::size_t index : order) {
        sorted.first.push_back(entries[index]);
        sorted.second.push_back(kinds[index]);
    }
    return sorted;
}

}  // namespace Orvalis::UI::Views::Loyalty
