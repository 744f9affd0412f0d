#pragma once
// The controller of the catalogues module, on the module resource's root beside its Module. It
// logs the module start, fetches the start-up record (the banners), reveals the module, is
// every catalogue list's gateway to "catalogs/get" and "catalogs/get_count_per_category", and
// opens a catalogue in the page viewer.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/models/Catalog.hpp"
#include "data/models/Entry.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Task.hpp"
#include "engine/json/JsonRecord.hpp"
#include "framework/singletons/SingletonImplementation.hpp"
#include "modules/catalogs/records/CatalogsCountPerCategory_ClientDTO.hpp"
#include "modules/catalogs/records/CatalogsData_ClientDTO.hpp"
#include "shell/modules/ModuleStartUp.hpp"

namespace Orvalis::UI::Views::Catalogs {

class CatalogsController : public Singletons::SingletonImplementation<CatalogsController>,
                          public ApplicationManagement::Modules::ModuleStartUp {
public:
    using Group = CatalogsData_ClientDTO::Group;
    using CountGroup = CatalogsCountPerCategory_ClientDTO::Group;
    using GroupsCallback = std::function<void(std::vector<std::shared_ptr<Group>>)>;
    using CountsCallback = std::function<void(std::vector<std::shared_ptr<CountGroup>>)>;
    using ErrorCallback = std::function<void(const std::string&)>;

    static constexpr const char* MODULE_NAME = "catalogs_module";
    static constexpr const char* INITIALIZATION_ROUTE = "catalogs/initialization_optimized";
    static constexpr const char* GET_ROUTE = "catalogs/get";
    static constexpr const char* COUNT_ROUTE = "catalogs/get_count_per_category";
    // Croatian in every locale.
    static constexpr const char* LOADING_ERROR_TEXT = "Došlo je do greške u učitavanju. Molimo pokušajte ponovo.";

    // The reply of "catalogs/initialization_optimized".
    struct InitializationData : Database::Models::Entry {
        std::vector<std::shared_ptr<Database::Models::SpecialPromotion>> SpecialPromotions;

        // Starts InitAsync without waiting for it.
        void Init() override;
        // Each banner's Init, then the banners' pictures one after another; a failing step
        // ends the run.
        Engine::Task<void> InitAsync();

        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("SpecialPromotions", &InitializationData::SpecialPromotions)};
        }
    };

    // The start-up record; null until it has arrived.
    std::shared_ptr<InitializationData> Data;

    // The query part of "catalogs/get": "&ids=", "&categories=", "&searchText=" (sent also
    // when empty, escaped) and "&pageNumber=", in that order; an empty array or an absent
    // value sends no piece.
    static std::string GetArguments(const std::vector<int>& ids, const std::vector<int>& categories,
                                    const std::optional<std::string>& searchText, std::optional<int> pageNumber);

    // One page of catalogue groups, each catalogue bound to its group's retailer before
    // onComplete. onError (optional) hears, once, a failed request or an answer that does
    // not decode.
    void GET(const std::vector<int>& ids, const std::vector<int>& categories,
             const std::optional<std::string>& searchText, std::optional<int> pageNumber, GroupsCallback onComplete,
             ErrorCallback onError = {});
    void GET_COUNT_PER_CATEGORY(CountsCallback onComplete, ErrorCallback onError = {});
    // Opens the catalogue in the page viewer; nothing for none.
    void Read(std::shared_ptr<Database::Models::Catalog> catalog);

    // Component
    void Start() override;
    void OnDestroy() override;

protected:
    void OnSingletonAwake() override {}

};

}  // namespace Orvalis::UI::Views::Catalogs
