#pragma once
// The backend client, the name cache and the analytics sender on one scene, the sender
// pointed at a loopback collection endpoint that records what arrives.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/analytics/NimbrelAnalytics.hpp"
#include "data/analytics/RuntimeDataCacheManagerSingleton.hpp"
#include "data/backend/BackendFixture.hpp"

namespace Testing {

class AnalyticsFixture : public BackendFixture {
protected:
    using NimbrelAnalytics = Nimbrel::Analytics::NimbrelAnalytics;
    using AnalyticsEvent = Orvalis::EventLogging::AnalyticsEvent;

    static constexpr const char* KEY = "ABCDEFGHIJKLMNOPQ";
    static constexpr const char* COLLECT = "/analytics/collect";

    AnalyticsFixture() { server.SetText("GET", COLLECT, "recorded"); }

    // Builds the scene; `configure` may change the sender before it is created.
    template <class F>
    void Start(F configure) {
        {
            Engine::BuildScope scope;
            backend = MakeClient([](DatabaseContext& c) { c.environmentMode = EnvironmentMode::Production; });
            cache = MakeObject("NameCache")->AddComponent<RuntimeDataCacheManagerSingleton>();
            sender = MakeObject("Analytics")->AddComponent<NimbrelAnalytics>();
            sender->collectionUrl = server.BaseUrl();
            sender->signingKey = KEY;
            configure(*sender);
        }
        driver->Step(1);
    }
    void Start() {
        Start([](NimbrelAnalytics&) {});
    }

    // The JSON records that reached the endpoint, in order of arrival.
    std::vector<nlohmann::json> Received() const {
        std::vector<nlohmann::json> records;
        for (const auto& request : server.RequestsTo("GET", COLLECT))
            records.push_back(nlohmann::json::parse(request.Param("json"), nullptr, false));
        return records;
    }
    // Received records other than the start-up one.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> events;
        for (auto& record : Received())
            if (record["EventInfo"].value("EventName", "") != "application_start") events.push_back(record);
        return events;
    }
    bool WaitForEvents(std::size_t count) {
        return Pump([&] { return Events().size() >= count; });
    }

    DatabaseContext* backend = nullptr;
    RuntimeDataCacheManagerSingleton* cache = nullptr;
    NimbrelAnalytics* sender = nullptr;
};

}  // namespace Testing
