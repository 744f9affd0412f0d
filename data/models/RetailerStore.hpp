#pragma once
// One physical store of a retailer: address, location, phone, web page, the hours of each
// weekday and up to three holidays with hours of their own. Bound once to its retailer and
// store type (from the promotions data, a working-hours group or a search), then only read.
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "data/models/Entry.hpp"
#include "data/models/Holiday.hpp"
#include "data/models/Retailer.hpp"
#include "data/models/RetailerStoreType.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::Database::Models {

class RetailerStore : public Entry {
public:
    int Id = 0;
    std::string Handle;  // stable key: favourite stores and push messages name stores by it
    std::string Name;
    std::string Address;
    std::string ZipCode;
    std::string City;
    std::string CountryCode = "HR";
    std::string Geolocation;  // "latitude, longitude"
    std::string OpenHoursMonday;
    std::string OpenHoursTuesday;
    std::string OpenHoursWednesday;
    std::string OpenHoursThursday;
    std::string OpenHoursFriday;
    std::string OpenHoursSaturday;
    std::string OpenHoursSunday;
    std::optional<Engine::DateTime> Holiday1Date;
    std::string Holiday1OpenHours;
    std::optional<Engine::DateTime> Holiday2Date;
    std::string Holiday2OpenHours;
    std::optional<Engine::DateTime> Holiday3Date;
    std::string Holiday3OpenHours;
    std::string WebPageUrl;
    int RetailerId = 0;
    int RetailerStoreTypeId = 0;

    // Client side.
    Engine::Ref<Models::Retailer> Retailer;
    Engine::Ref<Models::RetailerStoreType> RetailerStoreType;
    Engine::Vector2 GeolocationVector{0, 0};  // x longitude, y latitude

    std::string Phone;

    static constexpr auto JsonFields() {
        using S = RetailerStore;
        return std::tuple{Engine::Field("Id", &S::Id),
                          Engine::Field("Handle", &S::Handle),
                          Engine::Field("Name", &S::Name),
                          Engine::Field("Address", &S::Address),
                          Engine::Field("ZipCode", &S::ZipCode),
                          Engine::Field("City", &S::City),
                          Engine::Field("CountryCode", &S::CountryCode),
                          Engine::Field("Geolocation", &S::Geolocation),
                          Engine::Field("OpenHoursMonday", &S::OpenHoursMonday),
                          Engine::Field("OpenHoursTuesday", &S::OpenHoursTuesday),
                          Engine::Field("OpenHoursWednesday", &S::OpenHoursWednesday),
                          Engine::Field("OpenHoursThursday", &S::OpenHoursThursday),
                          Engine::Field("OpenHoursFriday", &S::OpenHoursFriday),
                          Engine::Field("OpenHoursSaturday", &S::OpenHoursSaturday),
                          Engine::Field("OpenHoursSunday", &S::OpenHoursSunday),
                          Engine::Field("Holiday1Date", &S::Holiday1Date),
                          Engine::Field("Holiday1OpenHours", &S::Holiday1OpenHours),
                          Engine::Field("Holiday2Date", &S::Holiday2Date),
                          Engine::Field("Holiday2OpenHours", &S::Holiday2OpenHours),
                          Engine::Field("Holiday3Date", &S::Holiday3Date),
                          Engine::Field("Holiday3OpenHours", &S::Holiday3OpenHours),
                          Engine::Field("WebPageUrl", &S::WebPageUrl),
                          Engine::Field("RetailerId", &S::RetailerId),
                          Engine::Field("RetailerStoreTypeId", &S::RetailerStoreTypeId),
                          Engine::Field("Phone", &S::Phone)};
    }

    // Binds the retailer of the open promotions module's data (none without that data).
    void Init() override;
    // Binds the group's retailer and the group's store type of RetailerStoreTypeId.
    template <class Group>
    void Init2(const Group& group) {
        Retailer = group.Retailer.get();
        RetailerStoreType = nullptr;
        for (const auto& type : group.StoreTypes)
            if (type && type->Id == RetailerStoreTypeId) {
                RetailerStoreType = type.get();
                break;
            }
        ParseGeolocation();
    }
    void Init_FromSearch(Engine::Ref<Models::Retailer> retailer, Engine::Ref<Models::RetailerStoreType> retailerStore);

    // "zip city", or whichever of the two is not blank, or "".
    std::string GetZipCodeAndCity() const;

    // Whether the store counts as open on the date of `dateTimeToCheck`, judged at `now`: not on
    // a blank or "Closed" day nor with any malformed range; otherwise open on a later day and
    // on the day itself until the latest end of its ranges. Opening times do not restrict it.
    bool IsOpenAtSpecificDate(Engine::DateTime dateTimeToCheck) const;
    bool IsOpenAtSpecificDate(Engine::DateTime dateTimeToCheck, Engine::DateTime now) const;

    // The slot has hours, its date is on or after the date of `dateTime`, and the working-hours
    // data knows a holiday at exactly the slot's date. False without that data.
    bool HasHoliday1(Engine::DateTime dateTime, std::shared_ptr<Holiday>& holiday1) const;
    bool HasHoliday2(Engine::DateTime dateTime, std::shared_ptr<Holiday>& holiday2) const;
    bool HasHoliday3(Engine::DateTime dateTime, std::shared_ptr<Holiday>& holiday3) const;

    // The hours text of a weekday, as stored.
    const std::string& OpenHoursOf(Engine::DayOfWeek day) const;

private:
    void ParseGeolocation();
    bool HasHoliday(const std::optional<Engine::DateTime>& date, const std::string& hours, Engine::DateTime dateTime,
                    std::shared_ptr<Holiday>& holiday) const;
};

}  // namespace Orvalis::Database::Models
