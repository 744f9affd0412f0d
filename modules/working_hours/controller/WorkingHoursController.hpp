#pragma once
// The working-hours module's controller, on the module resource's root beside its Module. It
// starts the module, holds the start-up data (the banners and the public holidays) and lends
// the holidays to the store records while it lives, is every working-hours screen's gateway to
// the three store routes, filters stores for the map, and owns the one store map.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/models/Entry.hpp"
#include "data/models/Holiday.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "data/models/WorkingHoursHolidays.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"
#include "engine/json/JsonRecord.hpp"
#include "framework/singletons/SingletonImplementation.hpp"
#include "modules/working_hours/records/PlaceClientDTO.hpp"
#include "modules/working_hours/records/WorkingHoursData_ClientDTO.hpp"
#include "modules/working_hours/records/WorkingHoursSearchResultClientDTO.hpp"
#include "shell/modules/ModuleStartUp.hpp"

namespace Engine {
class RectTransform;
}

namespace Orvalis::UI::Views::WorkingHours {

class WorkingHoursMap;

class WorkingHoursController : public Singletons::SingletonImplementation<WorkingHoursController>,
                               public Database::Models::WorkingHoursHolidays,
                               public ApplicationManagement::Modules::ModuleStartUp {
public:
    static constexpr const char* MODULE_NAME = "working_hours_module";
    static constexpr const char* INITIALIZATION_ROUTE = "workinghours/initialization_optimized";
    static constexpr const char* GET_ROUTE = "workinghours/get";
    static constexpr const char* SEARCH_ROUTE = "workinghours/search";
    static constexpr const char* BY_HANDLES_ROUTE = "workinghours/get_by_handles";
    // Croatian in every locale.
    static constexpr const char* LOADING_ERROR_TEXT = "Došlo je do greške u učitavanju. Molimo pokušajte ponovo.";

    // The answer of "workinghours/initialization_optimized".
    class InitializationData : public Database::Models::Entry {
    public:
        std::vector<std::shared_ptr<Database::Models::SpecialPromotion>> SpecialPromotions;
        std::vector<std::shared_ptr<Database::Models::Holiday>> Holidays;

        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("SpecialPromotions", &InitializationData::SpecialPromotions),
                              Engine::Field("Holidays", &InitializationData::Holidays)};
        }

        // The first holiday in order whose Date equals `date` to the tick, or null.
        std::shared_ptr<Database::Models::Holiday> GetHolidayByDate(Engine::DateTime date) const;

        // Starts InitAsync without waiting for it.
        void Init() override;
        // Each banner's Init, the banners' pictures one after another, then each holiday's
        // Init; a failing step ends the run.
        Engine::Task<void> InitAsync();
    };

    // Replaced whole when the start-up answer arrives.
    std::shared_ptr<InitializationData> Data = std::make_shared<InitializationData>();

    void SetData(std::shared_ptr<InitializationData> data);

    using Group = WorkingHoursData_ClientDTO::Group;
    using Place = PlaceClientDTO;
    using StoreList = std::vector<std::shared_ptr<Database::Models::RetailerStore>>;
    using GroupsCallback = std::function<void(std::vector<std::shared_ptr<Group>>)>;
    using GroupsAndPlacesCallback =
        std::function<void(std::vector<std::shared_ptr<Group>>, std::vector<std::shared_ptr<Place>>)>;
    using SearchCallback = std::function<void(WorkingHoursSearchResultClientDTO)>;
    using ErrorCallback = std::function<void(const std::string&)>;

    // Set on the screen resource: the path of the store map's resource.
    std::string mapPrefab;

    // The query of "workinghours/get": "&ids=", "&retailerTypes=" (each only when not empty),
    // "&includeStores=" ("True" or "False", when given), "&searchText=" (when given, also
    // empty), "&pageNumber=" (when given) and "&userGeolocation=" (when given, also empty),
    // in that order. The search text and the position ("latitude, longitude") are escaped.
    static std::string GetArguments(const std::vector<int>& ids, const std::vector<int>& retailerTypes,
                                    std::optional<bool> includeStores, const std::optional<std::string>& searchText,
                                    std::optional<int> pageNumber, const std::optional<std::string>& userGeoLocation);

    // Stores of the filters, grouped by retailer, with the places the search text matched.
    // Only with includeStores true are the groups bound before onComplete. onError (optional)
    // hears a failed request or an answer that does not decode.
    void GET(const std::vector<int>& ids, const std::vector<int>& retailerTypes, std::optional<bool> includeStores,
             const std::optional<std::string>& searchText, std::optional<int> pageNumber,
             const std::optional<std::string>& userGeoLocation, GroupsAndPlacesCallback onComplete,
             ErrorCallback onError = {});
    // Stores, places, store types and retailers matching the text; each store is bound to its
    // retailer and type from the answer's lists.
    void GET_SEARCH(const std::optional<std::string>& searchText, const std::optional<std::string>& userGeoLocation,
                    SearchCallback onComplete, ErrorCallback onError = {});
    // The stores of the handles, bound; with no handles the request goes without a query.
    void GET_BY_HANDLES(const std::vector<std::string>& handles, GroupsCallback onComplete, ErrorCallback onError = {});

    // The live store map, made from mapPrefab on first use, moved under `parent` and set to the
    // open-stores mode of the view that asks; null without its resource.
    WorkingHoursMap* GetMap(Engine::RectTransform* parent, bool showOnlyCurrentlyOpenStores);
    void DestroyMap();
    WorkingHoursMap* Map() const { return map.Get(); }

    // The map's store filter: in walking order, the stores open at the date (when one is given)
    // strictly inside the chosen radius whose retailer name, name, city or address holds every
    // search word; the first maxResults of them.
    static StoreList GetStoresByNameAndInDistance(const std::vector<std::shared_ptr<Group>>& storeGroups, int maxResults,
                                                  Engine::Vector2 geolocation, const std::string& searchText,
                                                  std::optional<Engine::DateTime> openAtSpecificDate);
    static StoreList GetStores(const std::vector<std::shared_ptr<Group>>& storeGroups);
    static std::vector<std::string> GetStoreLocations(const StoreList& stores, const std::string& searchText);
    // The days of the Sunday view: the holidays and the coming Sunday (today when a Sunday) by
    // date, holidays first on an equal date; the first three.
    std::vector<std::shared_ptr<Database::Models::Holiday>> GetHolidaysIncludingSunday() const;
    std::vector<std::shared_ptr<Database::Models::Holiday>> GetHolidaysIncludingSunday(Engine::DateTime today) const;

    // WorkingHoursHolidays: the holidays of the data in hand.
    std::shared_ptr<Database::Models::Holiday> GetHolidayByDate(Engine::DateTime date) const override;

    // Component
    void Start() override;
    void OnDestroy() override;

protected:
    void OnSingletonAwake() override;

private:
    Engine::Ref<WorkingHoursMap> map;
};

}  // namespace Orvalis::UI::Views::WorkingHours
