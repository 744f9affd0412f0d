#pragma once
// The names of backend clients and retailers seen during this run, by id, for analytics events
// that know only the id. A missing name is asked of the backend ("clients/get",
// "retailers/get"); a name once known stays for the run, and an empty name is never kept.
// Lookups are this component's own requests, so closing a module (which stops the backend
// client's requests) never swallows the event waiting for one.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Nimbrel::Analytics {
class AnalyticsData;
}

class RuntimeDataCacheManagerSingleton : public Engine::Component {
public:
    using Callback = std::function<void(std::shared_ptr<Nimbrel::Analytics::AnalyticsData> data, bool forceSend)>;

    static inline Engine::Ref<RuntimeDataCacheManagerSingleton> Instance;

    // Fills the record's client name from the cache or the backend, then calls back; with
    // `forceSend` when no name could be found.
    void SetClientNameForNimAnalytics(int clientId, std::shared_ptr<Nimbrel::Analytics::AnalyticsData> data,
                                      Callback onSuccess);
    void SetRetailerNameForNimAnalytics(int retailerId, std::shared_ptr<Nimbrel::Analytics::AnalyticsData> data,
                                        Callback onSuccess);
    // Keeps the name unless the id is known already or the name is empty.
    void CacheClientName(int clientId, const std::string& clientName);
    void CacheRetailerName(int retailerId, const std::string& retailerName);

    std::optional<std::string> CachedClientName(int clientId) const;
    std::optional<std::string> CachedRetailerName(int retailerId) const;

    // Component
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    enum class Kind { Client, Retailer };
    Engine::Routine LookupRoutine(Kind kind, int id, std::shared_ptr<Nimbrel::Analytics::AnalyticsData> data,
                                  Callback onSuccess);

    std::map<int, std::string> _cachedClientIDNameDict;
    std::map<int, std::string> _cachedRetailerIDNameDict;
};
