#pragma once
// The controller of the loyalty module, on the module resource's root beside its Module. It
// logs the module start, fetches the start-up record (the banners) and reveals the module,
// opening it without banners when the record does not come; it is every provider list's
// gateway to "loyalty/get"; it owns the one code-scanning screen; and it turns providers into
// the sorted card entries of the grids.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/models/Entry.hpp"
#include "data/models/LoyaltyGeneralType.hpp"
#include "data/models/LoyaltyProvider.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Task.hpp"
#include "engine/json/JsonRecord.hpp"
#include "framework/singletons/SingletonImplementation.hpp"
#include "modules/loyalty/records/LoyaltyData_ClientDTO.hpp"
#include "modules/loyalty/records/LoyaltyType.hpp"
#include "shell/modules/ModuleStartUp.hpp"

class CodeScan;

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyController : public Singletons::SingletonImplementation<LoyaltyController>,
                          public ApplicationManagement::Modules::ModuleStartUp {
public:
    using LoyaltyProvider = Database::Models::LoyaltyProvider;
    using LoyaltyGeneralType = Database::Models::LoyaltyGeneralType;
    using ProviderList = std::vector<std::shared_ptr<LoyaltyProvider>>;
    using ProvidersCallback = std::function<void(ProviderList)>;
    using ErrorCallback = std::function<void(const std::string&)>;
    using ScanCompleteCallback = std::function<void(bool success, const std::string& customName, const std::string& code)>;

    static constexpr const char* MODULE_NAME = "loyalty_module";
    static constexpr const char* INITIALIZATION_ROUTE = "loyalty/initialization_optimized";
    static constexpr const char* GET_ROUTE = "loyalty/get";
    static constexpr const char* LOADING_ERROR_TEXT = "Došlo je do greške u učitavanju. Molimo pokušajte ponovo.";
    static constexpr const char* SCAN_SCREEN_RESOURCE = "Screens/CodeScan";

    // The reply of "loyalty/initialization_optimized".
    struct InitializationData : Database::Models::Entry {
        std::vector<std::shared_ptr<Database::Models::SpecialPromotion>> SpecialPromotions;

        // Starts InitAsync without waiting for it.
        void Init() override;
        // Each banner's Init, then the banners' pictures one after another.
        Engine::Task<void> InitAsync();

        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("SpecialPromotions", &InitializationData::SpecialPromotions)};
        }
    };

    // Set on the resource: the screen resource a scan is built from.
    std::string scanScreenResource = SCAN_SCREEN_RESOURCE;

    // The start-up record; null until it arrived or the fallback ran (then empty).
    std::shared_ptr<InitializationData> Data;

    // The query part of "loyalty/get": "&ids=", "&type=", "&cardType=", "&categories=",
    // "&searchText=" (also when empty; percent-encoded) and "&pageNumber=", in that order;
    // an empty array or an absent value sends no piece.
    static std::string GetArguments(const std::vector<int>& ids, std::optional<int> type, std::optional<int> cardType,
                                    const std::vector<int>& categories, const std::optional<std::string>& searchText,
                                    std::optional<int> pageNumber);

    // One provider query. A failed request or an answer that does not decode goes to onError
    // when given, else to onComplete as an empty list, so that a caller without its own
    // failure path shows "no providers".
    void GET(const std::vector<int>& ids, std::optional<int> type, std::optional<int> cardType,
             const std::vector<int>& categories, const std::optional<std::string>& searchText,
             std::optional<int> pageNumber, ProvidersCallback onComplete, ErrorCallback onError = {});

    // Opens the scan screen for one card of one provider, in place of any open one; the app's
    // canvases are switched off while it shows.
    void StartScan(std::shared_ptr<LoyaltyProvider> provider, LoyaltyGeneralType loyaltyType, bool isNew,
                   ScanCompleteCallback onScanComplete);
    // Removes the scan screen, if any (at the end of the frame), and switches the canvases on.
    void StopScan();
    // StartScan with the arguments of the last call.
    void RestartScanWithCachedProperties();
    CodeScan* ScanScreen() const { return qrScan.Get(); }

    // The card entries of the providers (physical, then digital, each when the provider has
    // it and, with mustHaveData, its code), sorted: sponsored first, more clicks first, names
    // by the collation of the app's language, physical before digital, then by id.
    static std::pair<ProviderList, std::vector<LoyaltyGeneralType>> SeparateCards(const ProviderList& loyaltyProviders,
                                                                                 bool mustHaveData);

    // Component
    void Start() override;
    void OnDestroy() override;

protected:
    void OnSingletonAwake() override {}

private:
    // The module works without its banners: its lists come from their own queries.
    void OpenWithoutStartUpRecord();

    std::shared_ptr<LoyaltyProvider> _cachedScanProvider;
    LoyaltyGeneralType _cachedScanLoyaltyType = LoyaltyGeneralType::Undefined;
    bool _cachedScanIsNew = false;
    ScanCompleteCallback _cachedScanOnScanComplete;
    Engine::Ref<CodeScan> qrScan;
};

}  // namespace Orvalis::UI::Views::Loyalty
