/*
 * Runs the real main scene inside a test, with its backend requests answered by a local server and
 * its analytics events collected in a list. The constructor resets shared engine state, prepares
 * the inbox answer and registers a test module; StartApp then builds the scene and fills scene,
 * app and windows, which are null until that point. Anything that shapes the scene, such as
 * showPrivacyPolicy or addParts, must therefore be set before StartApp. The message helpers read
 * the server's list of received requests, so they count from the start of the test. The destructor
 * ends the analytics subscription and clears the registered screens.
 */
#pragma once
// The app's main scene on a headless player, with the backend pointed at a loopback server
// that answers "messages/get", the user-data and loyalty parts added as the app adds them,
// and test modules under "Modules/" built as the app's modules are.
#include <functional>
#include <string>
#include <vector>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Resources.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/localization/StringTables.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "modules/loyalty/screens/LoyaltyScreens.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/modules/ModuleRoot.hpp"
#include "shell/screens/MainScene.hpp"
#include "support/PlayerFixture.hpp"
#include "support/TestServer.hpp"
#include "userdata/screens/UserDataScreens.hpp"

namespace ShellTesting {

using Orvalis::ApplicationManagement::ApplicationController;
using Orvalis::ApplicationManagement::WindowsController;
using Orvalis::ApplicationManagement::Modules::AddModuleView;
using Orvalis::ApplicationManagement::Modules::Module;
using Orvalis::ApplicationManagement::Modules::RegisterModuleScreen;
using Orvalis::EventLogging::AnalyticsEvent;
using Orvalis::EventLogging::AnalyticsEventRecord;

inline const char* MESSAGES_PATH = "/api/messages/get";

class ShellFixture : public Testing::PlayerFixture {
protected:
    ShellFixture() {
        // The string tables and the settings store are shared defaults that can outlast a test, so
        // both are brought back to an unloaded state first.
        Engine::StringTables::Default().Reset();
        Engine::SettingsStore::Default().Invalidate();
        // An empty JSON array stands for an inbox without messages.
        server.SetJson("GET", MESSAGES_PATH, "[]");
        analytics = AnalyticsEvent::OnLogged().Subscribe(
            [this](const AnalyticsEventRecord& record) { loggedEvents.push_back(record); });
        RegisterModule("TestModule", "test_module");
    }
    ~ShellFixture() override {
        // The subscribed lambda holds this, and the event source outlives the fixture, so a
        // subscription left in place would write into a destroyed list.
        AnalyticsEvent::OnLogged().Unsubscribe(analytics);
        Engine::Resources::Clear();
    }

    // Builds and starts the main scene (its creation hooks run, then one frame starts it).
    void StartApp(bool withServices = true) {
        Orvalis::MainSceneParts parts;
        parts.showPrivacyPolicyOnFirstStart = showPrivacyPolicy;
        // Called while the scene is being built. The URL is the production one, so the mode has to
        // be set to Production as well for requests to go to the test server.
        parts.configureBackend = [this](Orvalis::Database::Controller::DatabaseContext& backend) {
            backend.environmentMode = Orvalis::Database::Controller::EnvironmentMode::Production;
            backend.productionBackendUrl = server.BaseUrl();
        };
        // Runs after the defaults above, so it can override them, and before the service parts, so
        // what it appends comes ahead of theirs.
        if (addParts) addParts(parts);
        if (withServices) {
            Orvalis::UserData::AddToMainScene(parts);
            Orvalis::Loyalty::AddToMainScene(parts);
            Orvalis::UserData::RegisterUserDataScreens();
        }
        // The parts are moved away here and must not be used afterwards. Registration has to come
        // before Instantiate, which looks the scene up by its path.
        Orvalis::RegisterShellScreens(std::move(parts));
        scene = Engine::Resources::Instantiate(std::string(Orvalis::MAIN_SCENE_PATH));
        // The controllers set their instances while the scene is created, so they can be read
        // without running a frame.
        app = ApplicationController::Instance.Get();
        windows = WindowsController::Instance.Get();
    }

    void RegisterModule(const std::string& name, const std::string& tag) {
        RegisterModuleScreen({.name = name, .tag = tag});
    }

    int MessageRequests() const { return static_cast<int>(server.RequestsTo("GET", MESSAGES_PATH).size()); }
    // The count is a total since the test began, not a number of further requests; to wait for one
    // more, pass the current total plus one. Returns false if the limit runs out first.
    bool WaitForMessageRequests(int count) {
        return driver->RunUntil([&] { return MessageRequests() >= count; }, 600);
    }

    // Encodes a tiny 2 by 2 texture at run time, so tests that need valid image data can do
    // without a file.
    static std::vector<unsigned char> PngBytes() {
        Engine::Texture2D texture(2, 2);
        texture.Apply();
        auto bytes = texture.EncodeToPNG();
        return {bytes.begin(), bytes.end()};
    }

    bool showPrivacyPolicy = true;
    // Adds more of the app's parts before the scene is built.
    std::function<void(Orvalis::MainSceneParts&)> addParts;
    Testing::TestServer server;
    // These three are plain pointers to objects that the scene owns. They dangle once the scene is
    // destroyed, until StartApp sets them again.
    Engine::SceneObject* scene = nullptr;
    ApplicationController* app = nullptr;
    WindowsController* windows = nullptr;
    std::vector<AnalyticsEventRecord> loggedEvents;
    Engine::Connection analytics = 0;
};

}  // namespace ShellTesting
