// The analytics test request's address and log lines against a loopback server, and the load
// test's events, pauses and guards on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/analytics/AnalyticsEvent.hpp"
#include "devtools/testing/AnalyticsApiTesting.hpp"
#include "devtools/testing/AnalyticsTestingLogSpam.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/WebRequest.hpp"
#include "support/PlayerFixture.hpp"
#include "support/TestServer.hpp"

namespace {

using Orvalis::EventLogging::AnalyticsEvent;
using Orvalis::EventLogging::AnalyticsEventRecord;
using Orvalis::Testing::AnalyticsApiTesting;
using Orvalis::Testing::AnalyticsTestingLogSpam;

// Drives one AnalyticsApiTesting component against a real loopback server and reads the outcome
// back from two places: the requests the server recorded and the log lines captured while they
// ran. The load test is checked without a network; its fixture listens to the event signal and
// stamps each record with engine time, so that pauses can be measured between neighbouring
// entries. Time moves only as the driver steps, so a test has to run the driver before it looks
// for an effect.
class AnalyticsApiTestingTest : public Testing::PlayerFixture {
protected:
    AnalyticsApiTestingTest() {
        screen = MakeObject("AnalyticsTester")->AddComponent<AnalyticsApiTesting>();
        screen->analyticsBaseAddress = server.BaseUrl();
    }
    // Recorded requests pile up on the server, so the wait is for the count to pass its value from
    // before the send, not for a first request. The server may have the request before the client
    // has the answer, hence the second wait for open transfers. A failed ASSERT here leaves only
    // this helper; the calling test carries on.
    void SendAndWait() {
        std::size_t before = server.RequestsTo("GET", "/analytics/collect").size();
        screen->SendAnalyticsTestRequest();
        ASSERT_TRUE(driver->RunUntil([&] { return server.RequestsTo("GET", "/analytics/collect").size() > before; }));
        ASSERT_TRUE(driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }));
        driver->Step(2);
    }
    // Finds the first line that starts with the prefix; rfind at position 0 can match nowhere
    // else. The match is copied into one static object, so the next successful call overwrites
    // what an earlier pointer shows: after looking up "--> Success: ", the pointer got for "GET: "
    // reads the success line too. Finish with one result before asking for the next.
    const Engine::LogLine* Line(const std::string& prefix) const {
        static Engine::LogLine found;
        for (const Engine::LogLine& line : log.Lines())
            if (line.text.rfind(prefix, 0) == 0) return &(found = line);
        return nullptr;
    }

    Testing::TestServer server;
    AnalyticsApiTesting* screen = nullptr;
};

TEST_F(AnalyticsApiTestingTest, OneUnsignedEventFormEncodedWithItsLogLines) {
    server.SetText("GET", "/analytics/collect", "stored");
    SendAndWait();
    Testing::RecordedRequest request = server.RequestsTo("GET", "/analytics/collect").at(0);
    EXPECT_EQ(request.Param("json"),
              R"({"DeviceId":"Ijelv858XrnkzrMi021DazWppHgYvwbn594","DeviceInfo":{"ScreenWidth":1080,"ScreenHeight":1920},)"
              R"("EventInfo":{"ModuleName":"promotions_module","EventName":"test_event","Value":"Hello world!"}})");
    // The raw query pins the encoding, which the decoded parameter above can't show: quotes as
    // %22, the colon as %3a with a lower-case letter, the space as a plus sign and the exclamation
    // mark left alone.
    EXPECT_NE(request.query.find("Value%22%3a%22Hello+world!%22"), std::string::npos) << request.query;
    EXPECT_EQ(request.query.find("sig="), std::string::npos);
    EXPECT_TRUE(request.headers.empty() || !request.HasHeader("Authorization"));
    const Engine::LogLine* get = Line("GET: ");
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->text, "GET: " + screen->TestRequestUrl() + "\n");
    EXPECT_EQ(get->context, "AnalyticsTester");
    const Engine::LogLine* success = Line("--> Success: ");
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->text, "--> Success: stored");
    EXPECT_EQ(success->context, "AnalyticsTester");

    // The same path now answers with status 500, so the body has to come out in the error line.
    // One request is already recorded, and SendAndWait waits for the second.
    server.SetText("GET", "/analytics/collect", "broken", 500);
    SendAndWait();
    const Engine::LogLine* error = Line("--> Error: ");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text, "--> Error: broken");
    EXPECT_EQ(error->level, Engine::LogLevel::Error);
    EXPECT_EQ(error->context, "AnalyticsTester");
}

TEST_F(AnalyticsApiTestingTest, WithoutAnEndpointNothingIsSent) {
    screen->analyticsBaseAddress.clear();
    screen->SendAnalyticsTestRequest();
    // There is no event to wait for when nothing should happen, so a fixed number of frames passes
    // before the server's list is checked.
    driver->Step(5);
    EXPECT_TRUE(server.RequestsTo("GET", "/analytics/collect").empty());
    EXPECT_TRUE(log.Contains("ORVALIS_DEV_ANALYTICS_URL", Engine::LogLevel::Error));
}

class LogSpamTest : public Testing::PlayerFixture {
protected:
    LogSpamTest() {
        // Both vectors grow together in one handler, so times[i] is the moment at which events[i]
        // was logged.
        logged = AnalyticsEvent::OnLogged().Subscribe([this](const AnalyticsEventRecord& record) {
            events.push_back(record);
            times.push_back(Engine::Time::TimeSinceStart());
        });
    }
    // The handler captures this fixture and the signal is reached through a static call, so the
    // subscription must end before the vectors it writes to are gone.
    ~LogSpamTest() override { AnalyticsEvent::OnLogged().Unsubscribe(logged); }

    // The component begins its run by itself after a start delay, without a call to StartTest. The
    // fields therefore have to be filled in here, before the driver moves on.
    AnalyticsTestingLogSpam* Make(int count, float shortest, float longest, const std::string& name = "spam") {
        auto* spam = MakeObject("LogSpam")->AddComponent<AnalyticsTestingLogSpam>();
        spam->_eventName = name;
        spam->_eventCount = count;
        spam->_eventIntervalRange[0] = shortest;
        spam->_eventIntervalRange[1] = longest;
        spam->_eventModuleName = "load_test_module";
        spam->_debugLog = true;
        return spam;
    }

    std::vector<AnalyticsEventRecord> events;
    std::vector<double> times;
    Engine::Connection logged = 0;
};

TEST_F(LogSpamTest, EventsAfterTheStartDelayWithPausesWithinTheBounds) {
    AnalyticsTestingLogSpam* spam = Make(6, 0.1f, 0.3f);
    double start = Engine::Time::TimeSinceStart();
    driver->RunFor(0.9);
    EXPECT_TRUE(events.empty()) << "nothing before the start delay";
    ASSERT_TRUE(driver->RunUntil([&] { return !spam->TestRunning() && events.size() == 6; }, 600));
    EXPECT_NEAR(times.front() - start, 1.0, 0.05);
    for (std::size_t i = 1; i < times.size(); ++i) {
        double pause = times[i] - times[i - 1];
        EXPECT_GE(pause, 0.1 - 1e-6);
        // A pause that runs out between two frames is noticed at the next one, so the upper bound
        // gets one frame of 1/60 s: 0.3 becomes about 0.317. The 1e-6 absorbs rounding between the
        // float bounds and the double times.
        EXPECT_LE(pause, 0.3 + 1.0 / 60 + 1e-6);
    }
    for (const AnalyticsEventRecord& record : events) {
        EXPECT_EQ(record.moduleName, "load_test_module");
        EXPECT_EQ(record.eventName, "spam_android");
        EXPECT_EQ(record.value, "");
    }
    EXPECT_TRUE(log.Contains("Analytics event sent spam_android:5"));
}

TEST_F(LogSpamTest, ASecondStartWhileRunningAndAZeroCountOrNoNameSendNothingMore) {
    // Equal bounds make the pauses fixed: events fall at about 1.0, 1.5 and 2.0 s. At 1.1 s one is
    // sent and two are due, so the second start lands in the middle of the run, and the 3 s after
    // it leave room for surplus events to show.
    AnalyticsTestingLogSpam* spam = Make(3, 0.5f, 0.5f);
    driver->RunFor(1.1);
    ASSERT_TRUE(spam->TestRunning());
    spam->StartTest();
    driver->RunFor(3);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FALSE(spam->TestRunning());

    // Emptied once, so that the final check covers both the zero count and the missing name.
    events.clear();
    AnalyticsTestingLogSpam* none = Make(0, 0.1f, 0.2f, "zero");
    driver->RunFor(1.1);
    EXPECT_FALSE(none->TestRunning()) << "ends at once";
    AnalyticsTestingLogSpam* unnamed = Make(3, 0.1f, 0.2f, "");
    driver->RunFor(2);
    EXPECT_FALSE(unnamed->TestRunning());
    EXPECT_TRUE(events.empty());
}

}  // namespace
