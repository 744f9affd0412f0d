/*
 * Logs an event, then raises it through the listener set that PerPlayer returns, the same one
 * OnEvent hands out for subscribing.
 */
#include "engine/device/AppAnalytics.hpp"

#include "engine/core/Log.hpp"
#include "engine/device/PerPlayer.hpp"

namespace Engine {

namespace {
struct Listeners {
    Event<const AppAnalyticsEvent&> logged;
};
PerPlayer<Listeners>& State() {
    // Built on first use, so it is ready even when called during another file's static
    // initialization.
    static PerPlayer<Listeners> state;
    return state;
}
}  // namespace

void AppAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                            const std::string& parameterValue) {
    Log::Info("App analytics: " + name + " (" + parameterName + " = " + parameterValue + ")");
    State().Get().logged.Raise(AppAnalyticsEvent{name, parameterName, parameterValue});
}

Event<const AppAnalyticsEvent&>& AppAnalytics::OnEvent() { return State().Get().logged; }

}  // namespace Engine
