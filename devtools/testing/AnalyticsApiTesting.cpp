/*
 * Builds one fixed test event, packs it as JSON into the query of a GET address and logs how the
 * request ends. The address is checked first, then the complete URL is made, and only then does
 * the routine start, so the routine depends on nothing but its own string.
 */
#include "devtools/testing/AnalyticsApiTesting.hpp"

#include "data/analytics/NimbrelAnalytics.hpp"
#include "devtools/testing/DeveloperSettings.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/ui/UISpace.hpp"

namespace Orvalis::Testing {

using Engine::Log;

std::string AnalyticsApiTesting::TestRequestUrl() const {
    Engine::Vector2 screen = Engine::UISpace::ScreenSize();
    AnalyticsData data;
    data.DeviceId = TEST_DEVICE_ID;
    // The casts drop any fraction, so a width of 1080.5 is reported as 1080.
    data.DeviceInfo = Testing::DeviceInfo{static_cast<int>(screen.x), static_cast<int>(screen.y)};
    data.EventInfo = Testing::EventInfo{"promotions_module", "test_event", "Hello world!"};
    // Every optional member is filled above, so writeNulls has nothing to act on for this event.
    std::string json = Engine::JsonRecord::ToText(data, Engine::JsonEncodeOptions{.writeNulls = true});
    // The JSON holds quotes, braces and colons, so it has to be encoded before it can stand as a
    // query value.
    return analyticsBaseAddress + "/analytics/collect?json=" + Nimbrel::Analytics::NimbrelAnalytics::UrlEncode(json);
}

void AnalyticsApiTesting::SendAnalyticsTestRequest() {
    // A problem text names the environment variable to set. No request is started in that case.
    if (auto problem = DeveloperSettings::AddressProblem(analyticsBaseAddress, DeveloperSettings::ANALYTICS_URL_VARIABLE)) {
        Log::Error("Analytics API test: " + *problem, Object());
        return;
    }
    StartRoutine(RequestRoutine(TestRequestUrl()), "AnalyticsTestRequest");
}

Engine::Routine AnalyticsApiTesting::RequestRoutine(std::string url) {
    Log::Info("GET: " + url + "\n", Object());
    Engine::WebRequest request = Engine::WebRequest::Get(url);
    co_await request.Send();
    if (request.Result() == Engine::WebRequestResult::Success) Log::Info("--> Success: " + request.Text(), Object());
    else Log::Error("--> Error: " + request.Text(), Object());
}

}  // namespace Orvalis::Testing
