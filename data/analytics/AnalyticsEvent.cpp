/*
 * Passes each logged event to three receivers in turn: the listeners of the current player, the
 * platform's logger and the app's own sender if there is one. Listeners run first and see the
 * arguments unchanged. ToFormat is separate: Log does not apply it, so callers clean their values
 * beforehand.
 */
#include "data/analytics/AnalyticsEvent.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "data/analytics/NimbrelAnalytics.hpp"
#include "engine/device/AppAnalytics.hpp"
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

// Scans once from left to right and does not look again at text it has inserted. `from` must not
// be empty, or the search would never advance.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(from, start)) != std::string::npos; start = at + from.size())
        out.append(text, start, at - start).append(to);
    out.append(text, start, std::string::npos);
    return out;
}
}  // namespace

void AnalyticsEvent::Log(const std::string& moduleName, const std::string& eventName, const std::string& value,
                         const AnalyticsEventDetails& details) {
    State().Get().logged.Raise(AnalyticsEventRecord{moduleName, eventName, value, details});
    // For module-start events the first two arguments change places, so the platform logs the
    // event under its own name with the module as the parameter.
    if (eventName.find("_module_started") != std::string::npos)
        Engine::AppAnalytics::LogEvent(eventName, moduleName, value);
    else
        Engine::AppAnalytics::LogEvent(moduleName, eventName, value);
    if (auto* sender = Nimbrel::Analytics::NimbrelAnalytics::Instance.Get())
        sender->Send(moduleName, eventName, value, details);
}

// "Food & Drink" becomes "food and drink" and then "food_and_drink". The single last pass halves
// longer runs only: "a / b" gives "a___b" and ends as "a__b".
std::string AnalyticsEvent::ToFormat(const std::string& s) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(s);
    text.toLower(icu::Locale::getRoot());
    std::string lower;
    text.toUTF8String(lower);
    std::string out = ReplaceAll(lower, "&", "and");
    std::erase(out, ',');
    for (char& c : out)
        if (c == '/' || c == ' ') c = '_';
    return ReplaceAll(out, "__", "_");
}

Engine::Event<const AnalyticsEventRecord&>& AnalyticsEvent::OnLogged() { return State().Get().logged; }

}  // namespace Orvalis::EventLogging
