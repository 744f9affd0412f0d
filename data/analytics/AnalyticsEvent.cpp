#include "data/analytics/AnalyticsEvent.hpp"

#include "engine/device/PerPlayer.hpp"

namespace Orvalis::EventLogging {

namespace {
struct Listeners {
    Engine::Event<const AnalyticsEventRecord&> logged;
};
Engine::PerPlayer<Listeners>& State() {
    static Engine::PerPlayer<Listeners> state;
    return state;
}
}  // namespace

void AnalyticsEvent::Log(const std::string& moduleName, const std::string& eventName, const std::string& value,
                         const AnalyticsEventDetails& details) {
    State().Get().logged.Raise(AnalyticsEventRecord{moduleName, eventName, value, details});
}

Engine::Event<const AnalyticsEventRecord&>& AnalyticsEvent::OnLogged() { return State().Get().logged; }

}  // namespace Orvalis::EventLogging
