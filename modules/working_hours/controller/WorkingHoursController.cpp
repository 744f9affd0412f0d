#include "modules/working_hours/controller/WorkingHoursController.hpp"

#include <algorithm>
#include <sstream>
#include <utility>

#include "data/models/RetailerStore.hpp"
#include "framework/utilities/DateTimeUtility.hpp"
#include "framework/utilities/IDUtility.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/map/WorkingHoursMap.hpp"

namespace Orvalis::UI::Views::WorkingHours {

using Database::Models::Holiday;
using Database::Models::WorkingHoursHolidays;

std::shared_ptr<Holiday> WorkingHoursController::InitializationData::GetHolidayByDate(Engine::DateTime date) const {
    for (const auto& holiday : Holidays)
        if (holiday && holiday->Date == date) return holiday;
    return nullptr;
}

std::shared_ptr<Holiday> WorkingHoursController::GetHolidayByDate(Engine::DateTime date) const {
    return Data ? Data->GetHolidayByDate(date) : nullptr;
}

void WorkingHoursController::OnSingletonAwake() { Engine::Service<WorkingHoursHolidays>::Provide(this); }

void WorkingHoursController::SetData(std::shared_ptr<InitializationData> data) {
    Data = data ? std::move(data) : std::make_shared<InitializationData>();
}

WorkingHoursController::StoreList WorkingHoursController::GetStoresByNameAndInDistance(
    const std::vector<std::shared_ptr<Group>>& storeGroups, int maxResults, Engine::Vector2 geolocation,
    const std::string& searchText, std::optional<Engine::DateTime> openAtSpecificDate) {
    using Utility::Identifiers::IDUtility;
    std::vector<std::string> words;
    {
        std::istringstream split(IDUtility::ToSearchable(searchText));
        for (std::string word; split >> word;) words.push_back(word);
    }
    auto* favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager::Instance.Get();
    StoreList found;
    for (const auto& group : storeGroups) {
        if (!group) continue;
        for (const auto& store : group->Stores) {
            if (!store) continue;
            if (static_cast<int>(found.size()) >= maxResults) return found;
            if (openAtSpecificDate && !store->IsOpenAtSpecificDate(*openAtSpecificDate)) continue;
            int radius = favorites ? favorites->GetRadiusInMeters()
                                   : Orvalis::WorkingHours::WorkingHoursFavoritesManager::Map_RadiusOptions
                                         [Orvalis::WorkingHours::WorkingHoursFavoritesManager::DEFAULT_MAP_RADIUS_INDEX];
            double distance = WorkingHoursMap::GetDistance(geolocation.x, geolocation.y, store->GeolocationVector.x,
                                                           store->GeolocationVector.y);
            if (!(distance < radius)) continue;
            if (!words.empty()) {
                std::vector<std::string> fields;
                if (auto* retailer = store->Retailer.Get()) fields.push_back(IDUtility::ToSearchable(retailer->Name));
                fields.push_back(IDUtility::ToSearchable(store->Name));
                fields.push_back(IDUtility::ToSearchable(store->City));
                fields.push_back(IDUtility::ToSearchable(store->Address));
                bool every = std::all_of(words.begin(), words.end(), [&](const std::string& word) {
                    return std::any_of(fields.begin(), fields.end(),
                                       [&](const std::string& field) { return field.find(word) != std::string::npos; });
                });
                if (!every) continue;
            }
            found.push_back(store);
        }
    }
    if (static_cast<int>(found.size()) > maxResults) found.resize(static_cast<std::size_t>(std::max(0, maxResults)));
    return found;
}

WorkingHoursController::StoreList WorkingHoursController::GetStores(const std::vector<std::shared_ptr<Group>>& storeGroups) {
    StoreList stores;
    for (const auto& group : storeGroups)
        if (group) stores.insert(stores.end(), group->Stores.begin(), group->Stores.end());
    return stores;
}

std::vector<std::string> WorkingHoursController::GetStoreLocations(const StoreList& stores, const std::string& /*searchText*/) {
    std::vector<std::string> locations;
    for (const auto& store : stores)
        if (store) locations.push_back("<b>" + store->City + "</b> " + store->Address);
    return locations;
}

std::vector<std::shared_ptr<Holiday>> WorkingHoursController::GetHolidaysIncludingSunday() const {
    return GetHolidaysIncludingSunday(Engine::DateTime::Today());
}

std::vector<std::shared_ptr<Holiday>> WorkingHoursController::GetHolidaysIncludingSunday(Engine::DateTime today) const {
    auto sunday = std::make_shared<Holiday>();
    sunday->Id = 0;
    sunday->NameHr = "Nedjelja";
    sunday->NameEn = "Sunday";
    sunday->Date = Utility::DateTimeUtility::Next(today.Date(), Engine::DayOfWeek::Sunday);
    std::vector<std::shared_ptr<Holiday>> days;
    if (Data)
        for (const auto& holiday : Data->Holidays)
            if (holiday) days.push_back(holiday);
    days.push_back(sunday);
    std::stable_sort(days.begin(), days.end(), [](const auto& a, const auto& b) { return a->Date < b->Date; });
    if (days.size() > 3) days.resize(3);
    return days;
}

}  // namespace Orvalis::UI::Views::WorkingHours
