// The shared module start-up with a fallback: a failure or silence runs the fallback once
// instead of closing the module, and an answer that comes after it still completes.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/json/JsonRecord.hpp"
#include "shell/modules/ModuleStartUp.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::ApplicationManagement::Modules::ModuleStartUp;

// The route given to RunModuleStartUp with "/api/" in front; change the two together, or the fake
// server's answers no longer meet the request.
constexpr const char* INIT_PATH = "/api/offline/initialization";
constexpr const char* LOADING_TEXT = "loading failed";

struct Record {
    // The default differs from the 7 that the late answer carries, so a recorded 7 proves that the
    // field was decoded.
    int Value = 0;
    static constexpr auto JsonFields() { return std::tuple{Engine::Field("Value", &Record::Value)}; }
};

class OfflineController : public Engine::Component, public ModuleStartUp {
public:
    // Each new controller replaces the last one here, which is how Open finds the instance that
    // the module built. The reference becomes null once the controller is destroyed.
    static inline Engine::Ref<OfflineController> Instance;
    std::vector<std::string> fallbacks;
    std::vector<int> answers;

    void Awake() override { Instance = this; }
    void Start() override {
        StartRoutine(RunModuleStartUp<Record>(this,
                                              {.moduleName = "offline_module",
                                               .startedEvent = "offline_module_started",
                                               .route = "offline/initialization",
                                               .loadingErrorText = LOADING_TEXT,
                                               .fallback =
                                                   [this](const std::string& text) {
                                                       // Fallbacks and answers go into separate lists, so a
                                                       // test can tell a second fallback from an answer
                                                       // that came late.
                                                       fallbacks.push_back(text);
                                                       isInitialized = true;
                                                   }},
                                              [this](Record record) { answers.push_back(record.Value); }),
                     "StartUp");
    }
};

class ModuleStartUpTests : public ShellFixture {
protected:
    ModuleStartUpTests() {
        showPrivacyPolicy = false;
        RegisterModuleScreen({.name = "OfflineModule", .tag = "offline_module"},
                             [](Module& module) { module.Object()->AddComponent<OfflineController>(); });
    }
    // Starts a whole app as well as the module, so a test that calls it again has to tear the old
    // scene down first. After the two steps the controller exists and its started event is logged.
    OfflineController* Open() {
        StartApp();
        driver->Step();
        app->OpenModule("OfflineModule");
        driver->Step(2);
        return OfflineController::Instance.Get();
    }
    // False both when the window was never created and when it exists but is closed.
    bool MessageShown() const {
        auto* message = windows->GetWindow<Orvalis::UI::Windows::MessageWindow>();
        return message && message->IsOpen();
    }
};

TEST_F(ModuleStartUpTests, FailuresRunTheFallbackOnceAndKeepTheModuleOpen) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        double delay;  // real seconds; the virtual 9 s pass at once
        const char* fallbackText;  // null: the request's own text
    } cases[] = {
        {"failed request", 500, "{}", 0, nullptr},
        {"undecodable answer", 200, "{\"Value\": [", 0, LOADING_TEXT},
        {"silence", 200, "{\"Value\": 1}", 60, LOADING_TEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Open, because the module sends its request as it starts.
        server.SetJson("GET", INIT_PATH, c.body, c.status);
        server.SetDelay("GET", INIT_PATH, c.delay);
        OfflineController* controller = Open();
        ASSERT_NE(controller, nullptr);
        ASSERT_FALSE(loggedEvents.empty());
        EXPECT_EQ(loggedEvents.back().eventName, "offline_module_started");
        // A failing answer needs real time to arrive. Silence is not waited for here, since its
        // fallback comes only with the virtual step below.
        if (c.delay == 0) {
            ASSERT_TRUE(driver->RunUntil([&] { return !controller->fallbacks.empty(); }, 600));
        }
        // One step of 9.5 virtual seconds passes the nine second limit. For silence it triggers
        // the first fallback; for the other two cases, whose fallback has already run, it must not
        // add another.
        driver->Step(1, 9.5);
        ASSERT_EQ(controller->fallbacks.size(), 1u) << "the nine seconds add no second run";
        if (c.fallbackText) {
            EXPECT_EQ(controller->fallbacks[0], c.fallbackText);
        } else {
            EXPECT_NE(controller->fallbacks[0], LOADING_TEXT);
        }
        EXPECT_TRUE(controller->HasError());
        EXPECT_TRUE(controller->answers.empty());
        EXPECT_EQ(app->CurrentModuleTag(), "offline_module") << "the module stays open";
        EXPECT_FALSE(MessageShown());
        app->CloseModule();
        driver->RunFor(1);
        // Clears this case's app away before the next one starts; the controller pointer is stale
        // from here on.
        Engine::Destroy(scene);
        driver->Step(2);
    }
}

TEST_F(ModuleStartUpTests, AnAnswerAfterTheFallbackStillCompletes) {
    server.SetJson("GET", INIT_PATH, R"({"Value": 7})");
    // 0.3 real seconds outlast the single virtual step, so the timeout comes first and the answer
    // second.
    server.SetDelay("GET", INIT_PATH, 0.3);
    OfflineController* controller = Open();
    ASSERT_NE(controller, nullptr);
    driver->Step(1, 9.5);
    ASSERT_EQ(controller->fallbacks, std::vector<std::string>{LOADING_TEXT});
    ASSERT_TRUE(driver->RunUntil([&] { return !controller->answers.empty(); }, 5000));
    EXPECT_EQ(controller->answers, std::vector<int>{7});
    EXPECT_EQ(controller->fallbacks.size(), 1u);
    EXPECT_EQ(app->CurrentModuleTag(), "offline_module");
}

}  // namespace
