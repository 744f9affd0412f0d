#pragma once
// The working-hours module's controller: it holds the module's start-up data (its special
// promotions and holidays) and lends the holidays to the store records while it lives.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/models/Entry.hpp"
#include "data/models/Holiday.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "data/models/WorkingHoursHolidays.hpp"
#include "engine/json/JsonRecord.hpp"
#include "framework/singletons/SingletonImplementation.hpp"
#include "modules/working_hours/records/WorkingHoursData_ClientDTO.hpp"

namespace Orvalis::UI::Views::WorkingHours {

class WorkingHoursController : public Singletons::SingletonImplementation<WorkingHoursController>,
                               public Database::Models::WorkingHoursHolidays {
public:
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
    };

    // Replaced whole when the start-up answer arrives.
    std::shared_ptr<InitializationData> Data = std::make_shared<InitializationData>();

    void SetData(std::shared_ptr<InitializationData> data);

    using Group = WorkingHoursData_ClientDTO::Group;
    using StoreList = std::vector<std::shared_ptr<Database::Models::RetailerStore>>;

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

protected:
    void OnSingletonAwake() override;
};

}  // namespace Orvalis::UI::Views::WorkingHours
