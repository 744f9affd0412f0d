/*
 * Declares the records that form the test event and the component that sends them. AnalyticsData
 * is the outer object and nests a DeviceInfo and an EventInfo. Each lists its keys in JsonFields,
 * so encoding the outer record writes the whole tree.
 */
#pragma once
// Sends one unsigned analytics test event to a secondary collection endpoint, from one button.
#include <optional>
#include <string>
#include <tuple>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::Testing {

struct DeviceInfo {
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    // The keys here are the ones the endpoint receives, whatever the members are called. A 1080 by
    // 1920 screen becomes {"ScreenWidth":1080,"ScreenHeight":1920}.
    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("ScreenWidth", &DeviceInfo::ScreenWidth),
                          Engine::Field("ScreenHeight", &DeviceInfo::ScreenHeight)};
    }
};

struct EventInfo {
    // The texts are optional so that an unset one differs from an empty one.
    std::optional<std::string> ModuleName;
    std::optional<std::string> EventName;
    std::optional<std::string> Value;
    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("ModuleName", &EventInfo::ModuleName),
                          Engine::Field("EventName", &EventInfo::EventName), Engine::Field("Value", &EventInfo::Value)};
    }
};

struct AnalyticsData {
    std::optional<std::string> DeviceId;
    // The Testing:: prefix is needed because this member and the next carry the names of their own
    // types.
    std::optional<Testing::DeviceInfo> DeviceInfo;
    std::optional<Testing::EventInfo> EventInfo;
    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("DeviceId", &AnalyticsData::DeviceId),
                          Engine::Field("DeviceInfo", &AnalyticsData::DeviceInfo),
                          Engine::Field("EventInfo", &AnalyticsData::EventInfo)};
    }
};

class AnalyticsApiTesting : public Engine::Component {
public:
    static constexpr const char* BUTTON = "Send Analytics Test Request";
    static constexpr const char* TEST_DEVICE_ID = "Ijelv858XrnkzrMi021DazWppHgYvwbn594";

    // Set on the scene, from the developer's environment.
    std::string analyticsBaseAddress;

    // The test event's address: the base + "/analytics/collect?json=" + the form-encoded JSON.
    std::string TestRequestUrl() const;
    // Set analyticsBaseAddress before calling. An empty or unacceptable address is logged as an
    // error and nothing is sent.
    void SendAnalyticsTestRequest();

private:
    // Takes its own copy of the address, which must outlive the wait for the answer.
    Engine::Routine RequestRoutine(std::string url);
};

}  // namespace Orvalis::Testing
