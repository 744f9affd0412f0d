/*
 * Completes a store record and answers questions about its address, opening hours and holidays.
 * Init finds the retailer in the start-up data, whereas Init_FromSearch takes the retailer and
 * store type it is given; both then parse the geolocation text. For a date, the hours come from a
 * matching holiday slot or else from the weekday field, and OpenHours turns them into the day's
 * last closing. The HasHoliday methods share one helper that also needs the WorkingHoursHolidays
 * service.
 */
#include "data/models/RetailerStore.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "data/models/OpenHours.hpp"
#include "data/models/PromotionsStartUpData.hpp"
#include "data/models/WorkingHoursHolidays.hpp"

namespace Orvalis::Database::Models {

namespace {

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool EqualsIgnoringCase(const std::string& text, std::string_view word) {
    // The size test comes first because std::equal reads as many characters from word as text has.
    return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Digits with at most one decimal point: no sign, blank, separator or exponent.
std::optional<float> ParseUnsignedDecimal(std::string_view text) {
    int digits = 0;
    int points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++points;
        else return std::nullopt;
    }
    // Rejects "" and "." as well as "1.2.3".
    if (digits == 0 || points > 1) return std::nullopt;
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed and the value must fit a float.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void RetailerStore::Init() {
    // Cleared first, so a repeated Init without a match or without start-up data does not keep an
    // earlier retailer.
    Retailer = nullptr;
    if (const PromotionsStartUpData* data = Engine::Service<PromotionsStartUpData>::Get())
        if (const auto* retailers = data->StartUpRetailers())
            for (const auto& retailer : *retailers)
                if (retailer && retailer->Id == RetailerId) {
                    Retailer = retailer.get();
                    break;
                }
    ParseGeolocation();
}

void RetailerStore::Init_FromSearch(Engine::Ref<Models::Retailer> retailer,
                                    Engine::Ref<Models::RetailerStoreType> retailerStore) {
    Retailer = std::move(retailer);
    RetailerStoreType = std::move(retailerStore);
    ParseGeolocation();
}

void RetailerStore::ParseGeolocation() {
    // On blank or unusable text the method returns without touching GeolocationVector.
    if (IsBlank(Geolocation)) return;
    std::vector<std::string_view> pieces;
    std::string_view rest = Geolocation;
    // The separator is a comma and a blank together: "45.81,15.98" stays one piece and is ignored.
    for (std::size_t at; (at = rest.find(", ")) != std::string_view::npos; rest.remove_prefix(at + 2))
        pieces.push_back(rest.substr(0, at));
    pieces.push_back(rest);
    if (pieces.size() != 2) return;
    auto latitude = ParseUnsignedDecimal(pieces[0]);
    auto longitude = ParseUnsignedDecimal(pieces[1]);
    // The text has latitude first, the vector longitude first: "45.81, 15.98" becomes {15.98,
    // 45.81}. One bad half discards both.
    if (latitude && longitude) GeolocationVector = {*longitude, *latitude};
}

std::string RetailerStore::GetZipCodeAndCity() const {
    bool zip = !IsBlank(ZipCode);
    bool city = !IsBlank(City);
    if (zip && city) return ZipCode + " " + City;
    if (zip) return ZipCode;
    if (city) return City;
    return "";
}

const std::string& RetailerStore::OpenHoursOf(Engine::DayOfWeek day) const {
    switch (day) {
        case Engine::DayOfWeek::Sunday: return OpenHoursSunday;
        case Engine::DayOfWeek::Monday: return OpenHoursMonday;
        case Engine::DayOfWeek::Tuesday: return OpenHoursTuesday;
        case Engine::DayOfWeek::Wednesday: return OpenHoursWednesday;
        case Engine::DayOfWeek::Thursday: return OpenHoursThursday;
        case Engine::DayOfWeek::Friday: return OpenHoursFriday;
        // Saturday leaves the switch so that the return below covers it and every path returns a
        // reference.
        case Engine::DayOfWeek::Saturday: break;
    }
    return OpenHoursSaturday;
}

bool RetailerStore::IsOpenAtSpecificDate(Engine::DateTime dateTimeToCheck) const {
    return IsOpenAtSpecificDate(dateTimeToCheck, Engine::DateTime::Now());
}

bool RetailerStore::IsOpenAtSpecificDate(Engine::DateTime dateTimeToCheck, Engine::DateTime now) const {
    const Engine::DateTime day = dateTimeToCheck.Date();
    const std::string* hours = &OpenHoursOf(day.DayOfWeek());
    const std::pair<const std::optional<Engine::DateTime>*, const std::string*> slots[] = {
        {&Holiday1Date, &Holiday1OpenHours}, {&Holiday2Date, &Holiday2OpenHours}, {&Holiday3Date, &Holiday3OpenHours}};
    // The first slot with this calendar day and non-blank hours replaces the weekday's hours. A
    // slot with blank hours is passed over, so the weekday's hours stay in force.
    for (const auto& [date, slotHours] : slots)
        if (*date && (*date)->Date() == day && !IsBlank(*slotHours)) {
            hours = slotHours;
            break;
        }

    // A holiday slot saying "Closed" therefore closes the store on a day whose weekday has hours.
    if (IsBlank(*hours) || EqualsIgnoringCase(*hours, "Closed")) return false;
    OpenHours parsed = OpenHours::Parse(*hours);
    // One malformed range makes the whole text count as closed. Past this check there is at least
    // one range, so LatestEndMinute cannot return -1.
    if (!parsed.AllWellFormed()) return false;
    // Compared as wall-clock times: the day's last closing, which may lie in the next day.
    Engine::DateTime closing = day.AddMinutes(parsed.LatestEndMinute());
    // For a Friday with "8:00-12:00, 17:00-1:00" the latest end is 1500 minutes, so closing is
    // Saturday 1:00.
    return Engine::DateTime(now.Ticks()) < Engine::DateTime(closing.Ticks());
}

bool RetailerStore::HasHoliday(const std::optional<Engine::DateTime>& date, const std::string& hours,
                               Engine::DateTime dateTime, std::shared_ptr<Holiday>& holiday) const {
    // Cleared before any return, so false comes with a null holiday.
    holiday = nullptr;
    // Whole days are compared, so a holiday falling on the given day still counts, whatever the
    // time.
    if (IsBlank(hours) || !date || date->Date() < dateTime.Date()) return false;
    const WorkingHoursHolidays* holidays = Engine::Service<WorkingHoursHolidays>::Get();
    if (!holidays) return false;
    // Store hours alone are not enough: the date must also be known to the holiday list.
    holiday = holidays->GetHolidayByDate(*date);
    return holiday != nullptr;
}

bool RetailerStore::HasHoliday1(Engine::DateTime dateTime, std::shared_ptr<Holiday>& holiday1) const {
    return HasHoliday(Holiday1Date, Holiday1OpenHours, dateTime, holiday1);
}
bool RetailerStore::HasHoliday2(Engine::DateTime dateTime, std::shared_ptr<Holiday>& holiday2) const {
    return HasHoliday(Holiday2Date, Holiday2OpenHours, dateTime, holiday2);
}
bool RetailerStore::HasHoliday3(Engine::DateTime dateTime, std::shared_ptr<Holiday>& holiday3) const {
    return HasHoliday(Holiday3Date, Holiday3OpenHours, dateTime, holiday3);
}

}  // namespace Orvalis::Database::Models
