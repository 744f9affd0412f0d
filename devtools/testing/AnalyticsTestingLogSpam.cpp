/*
 * Runs a counted loop that logs an analytics event and then pauses for a random time. Start only
 * schedules the run; StartTest guards against a second one, and TestRoutine clears that guard when
 * its loop ends.
 */
#include "devtools/testing/AnalyticsTestingLogSpam.hpp"

#include <algorithm>
#include <cmath>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/core/Log.hpp"

namespace Orvalis::Testing {

void AnalyticsTestingLogSpam::Start() { StartRoutine(DelayedStart(), "DelayedStart"); }

Engine::Routine AnalyticsTestingLogSpam::DelayedStart() {
    co_await Engine::WaitSeconds(_startTestDelay);
    StartTest();
}

void AnalyticsTestingLogSpam::StartTest() {
    if (_testRunning || _eventName.empty()) return;
    _testRunning = true;
    // The routine gets its own copy of the suffixed name, so editing _eventName during a run does
    // not affect it.
    StartRoutine(TestRoutine(_eventName + "_android"), "LogSpam");
}

Engine::Routine AnalyticsTestingLogSpam::TestRoutine(std::string eventName) {
    // The range may be entered either way round: {3, 1} pauses between 1 and 3 seconds.
    float shortest = std::min(_eventIntervalRange[0], _eventIntervalRange[1]);
    float longest = std::max(_eventIntervalRange[0], _eventIntervalRange[1]);
    for (int i = 0; i < _eventCount; ++i) {
        if (_sendAnalyticsEvent) EventLogging::AnalyticsEvent::Log(_eventModuleName, eventName, "");
        if (_debugLog) Engine::Log::Info("Analytics event sent " + eventName + ":" + std::to_string(i), Object());
        // Both bounds included: the top one by stepping just past it.
        std::uniform_real_distribution<float> pause(shortest, std::nextafter(longest, longest + 1));
        // The pause also follows the last event, so the test counts as running until it is over.
        // The min keeps the stepped-up bound from exceeding the longest pause.
        co_await Engine::WaitSeconds(std::min(pause(random_), longest));
    }
    _testRunning = false;
}

}  // namespace Orvalis::Testing
