/*
 * Keeps client and retailer names by id for the run and fills them into analytics records. A Set
 * call answers from the map at once when the id is known; otherwise it starts a lookup routine
 * that asks the backend, stores the name and then calls back. The callback's flag tells the sender
 * whether asking again can help: false means the name is now in the cache, true means none was
 * found. One live instance owns both maps, and Start empties them.
 */
#include "data/analytics/RuntimeDataCacheManagerSingleton.hpp"

#include "data/analytics/AnalyticsData.hpp"
#include "data/analytics/Client.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "data/models/Retailer.hpp"
#include "engine/core/Log.hpp"
#include "engine/json/JsonRecord.hpp"
#include "engine/net/WebRequest.hpp"

namespace {

// The name of the entry with the id asked for; an answer that lists other ids first (or only)
// must not lend their names to this id.
template <class Record>
std::string NameOf(const std::vector<Record>& records, int id) {
    for (const auto& record : records) {
        // Client's Id is tested before it is read because it may be missing; Retailer's is
        // compared directly. With the answer [{3, "A"}, {7, "B"}] and id 7 the result is "B"; if
        // an id occurs twice, the first entry wins.
        if constexpr (std::is_same_v<Record, Client>) {
            if (record.Id && *record.Id == id) return record.Name;
        } else {
            if (record.Id == id) return record.Name;
        }
    }
    return {};
}

}  // namespace

void RuntimeDataCacheManagerSingleton::Awake() {
    // A second instance removes itself and leaves the first one, with its names, in place.
    if (Instance && Instance.Get() != this) {
        Engine::Destroy(Object());
        return;
    }
    Instance = this;
}

void RuntimeDataCacheManagerSingleton::Start() {
    if (Instance.Get() != this) {
        Engine::Destroy(Object());
        return;
    }
    _cachedClientIDNameDict.clear();
    _cachedRetailerIDNameDict.clear();
}

void RuntimeDataCacheManagerSingleton::OnDestroy() {
    // The check matters when a duplicate is destroyed: it must not clear the reference to the
    // instance that stays.
    if (Instance.Get() == this) Instance = nullptr;
}

void RuntimeDataCacheManagerSingleton::CacheClientName(int clientId, const std::string& clientName) {
    if (clientName.empty()) return;
    // emplace does nothing for an id already present, so when two lookups for one id overlap, the
    // first name to arrive stays.
    _cachedClientIDNameDict.emplace(clientId, clientName);
}

void RuntimeDataCacheManagerSingleton::CacheRetailerName(int retailerId, const std::string& retailerName) {
    if (retailerName.empty()) return;
    _cachedRetailerIDNameDict.emplace(retailerId, retailerName);
}

std::optional<std::string> RuntimeDataCacheManagerSingleton::CachedClientName(int clientId) const {
    auto it = _cachedClientIDNameDict.find(clientId);
    if (it == _cachedClientIDNameDict.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> RuntimeDataCacheManagerSingleton::CachedRetailerName(int retailerId) const {
    auto it = _cachedRetailerIDNameDict.find(retailerId);
    if (it == _cachedRetailerIDNameDict.end()) return std::nullopt;
    return it->second;
}

void RuntimeDataCacheManagerSingleton::SetClientNameForNimAnalytics(
    int clientId, std::shared_ptr<Nimbrel::Analytics::AnalyticsData> data, Callback onSuccess) {
    if (auto name = CachedClientName(clientId)) {
        if (data && data->EventDetail) data->EventDetail->ClientName = *name;
        // On a hit the callback runs inside this call, before it returns to the caller.
        if (onSuccess) onSuccess(std::move(data), false);
        return;
    }
    StartRoutine(LookupRoutine(Kind::Client, clientId, std::move(data), std::move(onSuccess)), "ClientNameLookup");
}

void RuntimeDataCacheManagerSingleton::SetRetailerNameForNimAnalytics(
    int retailerId, std::shared_ptr<Nimbrel::Analytics::AnalyticsData> data, Callback onSuccess) {
    if (auto name = CachedRetailerName(retailerId)) {
        if (data && data->EventDetail) data->EventDetail->RetailerName = *name;
        if (onSuccess) onSuccess(std::move(data), false);
        return;
    }
    StartRoutine(LookupRoutine(Kind::Retailer, retailerId, std::move(data), std::move(onSuccess)),
                 "RetailerNameLookup");
}

// The parameters are taken by value because the routine outlives the call that started it;
// references could dangle after the wait.
Engine::Routine RuntimeDataCacheManagerSingleton::LookupRoutine(
    Kind kind, int id, std::shared_ptr<Nimbrel::Analytics::AnalyticsData> data, Callback onSuccess) {
    using Orvalis::Database::Controller::DatabaseContext;
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        // The flag is true on failure, so the record goes without the name instead of asking
        // again.
        if (onSuccess) onSuccess(std::move(data), true);
        co_return;
    }
    const std::string route = kind == Kind::Client ? "clients/get" : "retailers/get";
    const std::string address = backend->BuildGetAddress(route, "ids=" + std::to_string(id));
    Engine::WebRequest request = Engine::WebRequest::Get(address);
    co_await request.Send();

    std::string name;
    if (request.Result() != Engine::WebRequestResult::Success) {
        Engine::Log::Error("--> GET request error (" + address + "): " + request.Error(), Object());
    } else if (kind == Kind::Client) {
        auto clients = Engine::JsonRecord::Decode<std::vector<Client>>(request.Text());
        if (clients) name = NameOf(*clients, id);
        else Engine::Log::Error("--> GET request error (" + address + "): " + clients.Error(), Object());
    } else {
        auto retailers = Engine::JsonRecord::Decode<std::vector<Orvalis::Database::Models::Retailer>>(request.Text());
        if (retailers) name = NameOf(*retailers, id);
        else Engine::Log::Error("--> GET request error (" + address + "): " + retailers.Error(), Object());
    }
    // Request errors, undecodable answers, absent ids and empty names all end here. Nothing is
    // cached for them, so a later event with this id asks the backend again.
    if (name.empty()) {
        if (onSuccess) onSuccess(std::move(data), true);
        co_return;
    }
    // The name must be stored before the callback runs. The record is not filled here: when the
    // callback asks for the same id again, it hits the cache and gets the name there, without a
    // second request.
    if (kind == Kind::Client) CacheClientName(id, name);
    else CacheRetailerName(id, name);
    if (onSuccess) onSuccess(std::move(data), false);
}
