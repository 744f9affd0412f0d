#pragma once
// Floods the app's own analytics with events to test its load: some seconds after it starts,
// `_eventCount` events one after another with a random pause between each two.
#include <random>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace Orvalis::Testing {

class AnalyticsTestingLogSpam : public Engine::Component {
public:
    // Set on the scene (the module name from the developer's environment).
    std::string _eventName;
    int _eventCount = 0;
    float _eventIntervalRange[2] = {0, 0};  // shortest and longest pause, seconds
    bool _sendAnalyticsEvent = true;
    bool _debugLog = false;
    float _startTestDelay = 1;  // seconds of scaled time after the start
    std::string _eventModuleName;

    bool TestRunning() const { return _testRunning; }
    // Runs the test now, unless one is running or the name is empty.
    void StartTest();

    // Component
    void Start() override;

private:
    Engine::Routine DelayedStart();
    Engine::Routine TestRoutine(std::string eventName);

    bool _testRunning = false;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace Orvalis::Testing
