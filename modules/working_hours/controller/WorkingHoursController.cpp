/*
 * Serves the working hours module: it requests store data from the backend, looks after the store
 * map and answers questions about stores and holidays from data already loaded. Start launches the
 * start-up routine with Data, and SetData replaces that record. The GET methods build a query
 * string, hand it to DatabaseContext and pass the answer to a callback, binding it first where
 * needed. The store search and the holiday methods work on memory alone and send no request.
 */
#include "modules/working_hours/controller/WorkingHoursController.hpp"

#include <algorithm>
#include <exception>
#include <sstream>
#include <type_traits>
#include <utility>

#include "data/controller/DatabaseContext.hpp"
#include "data/models/RetailerStore.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/net/UrlEncoding.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/utilities/DateTimeUtility.hpp"
#include "framework/utilities/IDUtility.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/map/WorkingHoursMap.hpp"

namespace Orvalis::UI::Views::WorkingHours {

using Database::Controller::DatabaseContext;
using Database::Models::Holiday;
using Database::Models::WorkingHoursHolidays;

namespace {

// {3, 7} gives "3,7" and an empty vector gives an empty string. The branch is chosen at compile
// time, since std::to_string has no overload for strings.
template <class T>
std::string Joined(const std::vector<T>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += ",";
        if constexpr (std::is_same_v<T, std::string>)
            text += values[i];
        else
            text += std::to_string(values[i]);
    }
    return text;
}

void BindGroups(const std::vector<std::shared_ptr<WorkingHoursController::Group>>& groups) {
    for (const auto& group : groups)
        if (group) group->Bind();
}

}  // namespace

// Starts the work without waiting for it: the task is dropped, so InitAsync has to catch and log
// its own errors.
void WorkingHoursController::InitializationData::Init() { (void)InitAsync(); }

Engine::Task<void> WorkingHoursController::InitializationData::InitAsync() {
    // Tested after the wait, because the record may be destroyed while the banners load.
    Engine::Ref<InitializationData> self(this);
    try {
        Engine::Task<void> banners = Database::Models::SpecialPromotion::InitAll(SpecialPromotions, LifeToken());
        co_await banners;
        if (!self) co_return;
        // Holidays come after the banners, so an exception from the banners skips them.
        for (auto& holiday : Holidays)
            if (holiday) holiday->Init();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("WorkingHoursController: start-up record initialisation failed: ") + e.what());
    }
}

// Compares with ==, so date has to equal the stored value as it is; the first match wins and no
// match gives null.
std::shared_ptr<Holiday> WorkingHoursController::InitializationData::GetHolidayByDate(Engine::DateTime date) const {
    for (const auto& holiday : Holidays)
        if (holiday && holiday->Date == date) return holiday;
    return nullptr;
}

std::shared_ptr<Holiday> WorkingHoursController::GetHolidayByDate(Engine::DateTime date) const {
    return Data ? Data->GetHolidayByDate(date) : nullptr;
}

// Registers this object as the WorkingHoursHolidays service, so holiday lookups can reach it
// through that type.
void WorkingHoursController::OnSingletonAwake() { Engine::Service<WorkingHoursHolidays>::Provide(this); }

void WorkingHoursController::Start() {
    Request startUp{.moduleName = MODULE_NAME,
                    .startedEvent = "working_hours_module_started",
                    .route = INITIALIZATION_ROUTE,
                    .loadingErrorText = LOADING_ERROR_TEXT,
                    .showDecoderMessage = true};
    StartRoutine(RunModuleStartUp(this, std::move(startUp), Data), "StartUp");
}

void WorkingHoursController::OnDestroy() {
    // Cleared just when it points here, so destroying a second controller does not unset the one
    // in use.
    if (Instance.Get() == this) Instance = nullptr;
    DestroyMap();
    Engine::Resources::UnloadUnusedAssets();
}

// Each part starts with "&" and is left out when its value is absent: ids {4, 9} with
// includeStores true gives "&ids=4,9&includeStores=True". A search text that is present but empty
// still adds "&searchText=".
std::string WorkingHoursController::GetArguments(const std::vector<int>& ids, const std::vector<int>& retailerTypes,
                                                 std::optional<bool> includeStores,
                                                 const std::optional<std::string>& searchText,
                                                 std::optional<int> pageNumber,
                                                 const std::optional<std::string>& userGeoLocation) {
    std::string args;
    if (!ids.empty()) args += "&ids=" + Joined(ids);
    if (!retailerTypes.empty()) args += "&retailerTypes=" + Joined(retailerTypes);
    if (includeStores) args += std::string("&includeStores=") + (*includeStores ? "True" : "False");
    if (searchText) args += "&searchText=" + Engine::UrlEncoding::EscapeQueryValue(*searchText);
    if (pageNumber) args += "&pageNumber=" + std::to_string(*pageNumber);
    if (userGeoLocation) args += "&userGeolocation=" + Engine::UrlEncoding::EscapeQueryValue(*userGeoLocation);
    return args;
}

void WorkingHoursController::GET(const std::vector<int>& ids, const std::vector<int>& retailerTypes,
                                 std::optional<bool> includeStores, const std::optional<std::string>& searchText,
                                 std::optional<int> pageNumber, const std::optional<std::string>& userGeoLocation,
                                 GroupsAndPlacesCallback onComplete, ErrorCallback onError) {
    std::string args = GetArguments(ids, retailerTypes, includeStores, searchText, pageNumber, userGeoLocation);
    Engine::Log::Info("GET Stores Geolocation: " + userGeoLocation.value_or(""));
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        if (onError) onError("no backend client");
        return;
    }
    // Decided now and captured for use when the answer arrives. An unset includeStores counts as
    // false, and the groups are then handed on unbound.
    const bool bind = includeStores.value_or(false);
    backend->GET<WorkingHoursData_ClientDTO>(
        GET_ROUTE, std::move(args),
        [bind, onComplete = std::move(onComplete)](WorkingHoursData_ClientDTO data) {
            if (bind) BindGroups(data.Groups);
            if (onComplete) onComplete(std::move(data.Groups), std::move(data.Places));
        },
        std::move(onError));
}

void WorkingHoursController::GET_SEARCH(const std::optional<std::string>& searchText,
                                        const std::optional<std::string>& userGeoLocation, SearchCallback onComplete,
                                        ErrorCallback onError) {
    std::string args;
    if (searchText) args += "&searchText=" + Engine::UrlEncoding::EscapeQueryValue(*searchText);
    if (userGeoLocation) args += "&userGeolocation=" + Engine::UrlEncoding::EscapeQueryValue(*userGeoLocation);
    Engine::Log::Info("GET Stores Geolocation: " + userGeoLocation.value_or(""));
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        if (onError) onError("no backend client");
        return;
    }
    backend->GET<WorkingHoursSearchResultClientDTO>(
        SEARCH_ROUTE, std::move(args),
        [onComplete = std::move(onComplete)](WorkingHoursSearchResultClientDTO result) {
            // Has to run before the result is moved into the callback.
            result.Bind();
            if (onComplete) onComplete(std::move(result));
        },
        std::move(onError));
}

void WorkingHoursController::GET_BY_HANDLES(const std::vector<std::string>& handles, GroupsCallback onComplete,
                                            ErrorCallback onError) {
    std::vector<std::string> escaped;
    // Each handle is escaped before joining, so the commas between handles stay plain separators.
    for (const auto& handle : handles) escaped.push_back(Engine::UrlEncoding::EscapeQueryValue(handle));
    std::string args = handles.empty() ? std::string() : "&handles=" + Joined(escaped);
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        if (onError) onError("no backend client");
        return;
    }
    backend->GET<WorkingHoursData_ClientDTO>(
        BY_HANDLES_ROUTE, std::move(args),
        [onComplete = std::move(onComplete)](WorkingHoursData_ClientDTO data) {
            BindGroups(data.Groups);
            if (onComplete) onComplete(std::move(data.Groups));
        },
        std::move(onError));
}

// The map is made on the first call and reused afterwards, moved under the new parent if one is
// given; a null parent leaves a live map where it is. Returns null when the resource cannot be
// loaded. The controller keeps charge of the map, and DestroyMap ends it.
WorkingHoursMap* WorkingHoursController::GetMap(Engine::RectTransform* parent, bool showOnlyCurrentlyOpenStores) {
    WorkingHoursMap* live = map.Get();
    if (!live) {
        auto* prototype = Engine::Resources::Load<WorkingHoursMap>(mapPrefab);
        if (!prototype) {
            Engine::Log::Error("WorkingHoursController: no store map resource \"" + mapPrefab + "\"", Object());
            return nullptr;
        }
        live = Engine::Resources::Instantiate(prototype, parent ? parent->Object() : nullptr);
        map = live;
    } else if (parent) {
        live->Object()->SetParent(parent->Object());
    }
    // Set on new and reused maps alike, so the last caller's choice does not linger.
    live->ShowOnlyCurrentlyOpenStores = showOnlyCurrentlyOpenStores;
    return live;
}

void WorkingHoursController::DestroyMap() {
    if (WorkingHoursMap* live = map.Get()) Engine::Destroy(live->Object());
    // Cleared at once, so the next GetMap makes a new map and does not return the one being
    // destroyed.
    map = nullptr;
}

// A null argument becomes an empty record, so Data is not null afterwards.
void WorkingHoursController::SetData(std::shared_ptr<InitializationData> data) {
    Data = data ? std::move(data) : std::make_shared<InitializationData>();
}

// Keeps stores that are open at the given date, if there is one, lie within the radius and match
// every search word. The result follows the order of groups and stores and the scan stops at
// maxResults, so it holds the first matches, not the nearest.
WorkingHoursController::StoreList WorkingHoursController::GetStoresByNameAndInDistance(
    const std::vector<std::shared_ptr<Group>>& storeGroups, int maxResults, Engine::Vector2 geolocation,
    const std::string& searchText, std::optional<Engine::DateTime> openAtSpecificDate) {
    using Utility::Identifiers::IDUtility;
    using Orvalis::WorkingHours::WorkingHoursFavoritesManager;
    std::vector<std::string> words;
    {
        // The query and the store texts both go through ToSearchable, so they are compared in the
        // same form; splitting at whitespace yields no empty words.
        std::istringstream split(IDUtility::ToSearchable(searchText));
        for (std::string word; split >> word;) words.push_back(word);
    }
    auto* favorites = WorkingHoursFavoritesManager::Instance.Get();
    // One clock reading for the whole pass: every store is judged at the same moment.
    const Engine::DateTime now = Engine::DateTime::Now();
    // The stores of a group share its retailer: its key is made once for them.
    const Database::Models::Retailer* keyedRetailer = nullptr;
    std::string retailerKey;
    StoreList found;
    for (const auto& group : storeGroups) {
        if (!group) continue;
        for (const auto& store : group->Stores) {
            if (!store) continue;
            // Checked before the store is tested, so a maxResults of zero or less returns an empty
            // list at the first store.
            if (static_cast<int>(found.size()) >= maxResults) return found;
            if (openAtSpecificDate && !store->IsOpenAtSpecificDate(*openAtSpecificDate, now)) continue;
            int radius = favorites ? favorites->GetRadiusInMeters()
                                   : WorkingHoursFavoritesManager::Map_RadiusOptions
                                         [WorkingHoursFavoritesManager::DEFAULT_MAP_RADIUS_INDEX];
            double distance = WorkingHoursMap::GetDistance(geolocation.x, geolocation.y, store->GeolocationVector.x,
                                                           store->GeolocationVector.y);
            // The negated form also rejects a NaN distance, and a store exactly on the radius is
            // left out.
            if (!(distance < radius)) continue;
            if (!words.empty()) {
                const Database::Models::Retailer* retailer = store->Retailer.Get();
                // The key is made again when the retailer pointer changes, whether within a group
                // or between groups. A null retailer gets an empty key, which the lambda below
                // does not search.
                if (retailer != keyedRetailer) {
                    keyedRetailer = retailer;
                    retailerKey = retailer ? IDUtility::ToSearchable(retailer->Name) : std::string();
                }
                // The store's own keys only when a word needs them.
                std::optional<std::string> keys[3];
                const std::string* texts[3] = {&store->Name, &store->City, &store->Address};
                // A word counts when it is part of the retailer's name or of the store's name,
                // city or address. Words may match in different texts: the first can be found in
                // the name and the second in the city. Keys made for one word are kept for the
                // next.
                auto holds = [&](const std::string& word) {
                    if (retailer && retailerKey.find(word) != std::string::npos) return true;
                    for (int i = 0; i < 3; ++i) {
                        if (!keys[i]) keys[i] = IDUtility::ToSearchable(*texts[i]);
                        if (keys[i]->find(word) != std::string::npos) return true;
                    }
                    return false;
                };
                if (!std::all_of(words.begin(), words.end(), holds)) continue;
            }
            found.push_back(store);
        }
    }
    if (static_cast<int>(found.size()) > maxResults) found.resize(static_cast<std::size_t>(std::max(0, maxResults)));
    return found;
}

// Null groups are skipped, while null stores inside a group are passed on.
WorkingHoursController::StoreList WorkingHoursController::GetStores(const std::vector<std::shared_ptr<Group>>& storeGroups) {
    StoreList stores;
    for (const auto& group : storeGroups)
        if (group) stores.insert(stores.end(), group->Stores.begin(), group->Stores.end());
    return stores;
}

std::vector<std::string> WorkingHoursController::GetStoreLocations(const StoreList& stores, const std::string& /*searchText*/) {
    std::vector<std::string> locations;
    // Null stores are skipped, so the result can be shorter than the input and its positions may
    // differ.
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
    // Added after the holidays, so the stable sort puts a holiday that falls on the same date
    // ahead of the plain Sunday.
    days.push_back(sunday);
    std::stable_sort(days.begin(), days.end(), [](const auto& a, const auto& b) { return a->Date < b->Date; });
    // Keeps the three earliest: holidays on the 1st, 6th and 10th with Sunday on the 4th give the
    // 1st, 4th and 6th. Sunday itself is dropped when three holidays come on or before it.
    if (days.size() > 3) days.resize(3);
    return days;
}

}  // namespace Orvalis::UI::Views::WorkingHours
