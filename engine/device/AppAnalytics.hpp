#pragma once
// The platform's app-analytics event logger. There is no vendor service on this platform: an
// event is written to the log and raised to whoever listens (tests, developer screens).
#include <string>

#include "engine/core/Event.hpp"

namespace Engine {

struct AppAnalyticsEvent {
    std::string name;
    std::string parameterName;
    std::string parameterValue;
};

class AppAnalytics {
public:
    static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
    // Every event of the current player.
    static Event<const AppAnalyticsEvent&>& OnEvent();
};

}  // namespace Engine
