#pragma once
// The controller of the promotions module, on the module's root beside its Module. When the
// module opens it logs the start, asks the backend for the module's start-up record and waits
// up to 9 seconds; the record reveals the module's views at once and its pictures follow in
// the background. A failed, undecodable or missing answer closes the module and tells the
// user, once. While the module is open the record is what product records, the views and the
// push-message handler read; the controller also owns the hidden location map.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/models/Entry.hpp"
#include "data/models/ProductCategory.hpp"
#include "data/models/PromotionsStartUpData.hpp"
#include "data/models/Retailer.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/json/JsonRecord.hpp"
#include "shell/modules/ModuleStartUp.hpp"

namespace Engine {
class RectTransform;
}

namespace Orvalis::UI::Views::Promotions {

class PromotionsMap;

// How the promotions list is laid out, as the backend sets it.
struct PromotionsDisplaySettings {
    int ScrollableSpecialPromotionsFrequency = 1;  // products between two banner rows

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("ScrollableSpecialPromotionsFrequency",
                                        &PromotionsDisplaySettings::ScrollableSpecialPromotionsFrequency)};
    }
};

class PromotionsController : public Engine::Component,
                             public Database::Models::PromotionsStartUpData,
                             public ApplicationManagement::Modules::ModuleStartUp {
public:
    static constexpr const char* MODULE_NAME = "promotions_module";
    static constexpr const char* INITIALIZATION_ROUTE = "promotions/initialization";
    static constexpr const char* LOADING_ERROR_TEXT = "Došlo je do greške u učitavanju. Molimo pokušajte ponovo.";

    // The answer of "promotions/initialization".
    class InitializationData : public Database::Models::Entry {
    public:
        std::vector<std::shared_ptr<Database::Models::SpecialPromotion>> SpecialPromotions;
        std::vector<std::shared_ptr<Database::Models::Retailer>> Retailers;
        std::vector<std::shared_ptr<Database::Models::ProductCategory>> ProductCategories;
        std::shared_ptr<PromotionsDisplaySettings> DisplaySettings;  // null when the answer has none

        static constexpr auto JsonFields() {
            using D = InitializationData;
            return std::tuple{Engine::Field("SpecialPromotions", &D::SpecialPromotions),
                              Engine::Field("Retailers", &D::Retailers),
                              Engine::Field("ProductCategories", &D::ProductCategories),
                              Engine::Field("DisplaySettings", &D::DisplaySettings)};
        }

        // Initialises the special promotions, then the retailers, then the categories.
        void Init() override;
        // Banners, then retailers' pictures, then up to 12 passes that ask again for missing
        // logos, 500 ms apart; the first wait happens even when every logo is there.
        Engine::Routine DownloadPictures();
    };

    static inline Engine::Ref<PromotionsController> Instance;

    // Set on the screen resource.
    std::string mapResource;  // screen resource of the location map

    using ModuleStartUp::hasError;        // the error path ran; it runs at most once
    using ModuleStartUp::isInitialized;  // the start-up answer arrived (also after the error path)
    int PromoBannerFrequencyInList = 20;
    std::shared_ptr<InitializationData> Data;
    // Raised once Data has been set; views that need it before they load wait for it.
    Engine::Event<> OnDataReady;

    // The live map, made under `parent` when there is none; an existing one stays where it is.
    PromotionsMap* GetMap(Engine::RectTransform* parent);
    void DestroyMap();
    PromotionsMap* Map() const { return map.Get(); }
    // The start-up record's pictures are still downloading (or waiting to be asked again).
    bool IsDownloadingPictures() const { return pictures_.IsRunning(); }

    // PromotionsStartUpData
    const Retailers* StartUpRetailers() const override { return Data ? &Data->Retailers : nullptr; }
    const ProductCategories* StartUpProductCategories() const override {
        return Data ? &Data->ProductCategories : nullptr;
    }

    // Component
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnComplete(InitializationData result);

    Engine::Ref<PromotionsMap> map;
    Engine::RoutineHandle pictures_;
};

}  // namespace Orvalis::UI::Views::Promotions
