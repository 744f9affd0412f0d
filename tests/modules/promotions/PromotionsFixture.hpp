/*
 * Starts the app, opens the promotions module and keeps count of the message window's openings on
 * the way. The constructor subscribes to window state changes before a test body runs, so messages
 * shown while the app starts are counted too. A test sets the server's answers and then calls
 * StartAndOpen, which leaves the live controller in a field for it; the request helpers read what
 * the loopback server has recorded.
 */
#pragma once
// The app's main scene against a loopback server, with a promotions module resource that
// carries the real controller: "promotions/initialization" answers what a test sets.
#include <string>
#include <vector>

#include "data/models/NoImage.hpp"
#include "framework/windows/Window.hpp"
#include "modules/promotions/controller/PromotionsController.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace PromotionsTesting {

using Orvalis::UI::Views::Promotions::PromotionsController;
using Orvalis::UI::Windows::MessageWindow;

inline const char* INIT_PATH = "/api/promotions/initialization";
inline const char* PRODUCTS_PATH = "/api/promotions/products";

class PromotionsFixture : public ShellTesting::ShellFixture {
protected:
    PromotionsFixture() {
        windowOpened = Nimbrel::UI::Views::Window::OnWindowOpenStateUpdated.Subscribe(
            [this](Nimbrel::UI::Views::Window* window, bool isOpen, bool wasOpen) {
                // The cast gives null for other window types, and testing wasOpen keeps a repeated
                // "open" notice from counting as a second opening.
                if (auto* message = dynamic_cast<MessageWindow*>(window); message && isOpen && !wasOpen) {
                    messageWindow = message;
                    ++messageOpenings;
                }
            });
    }
    // The event is static and outlives the fixture, while the handler captures this.
    ~PromotionsFixture() override { Nimbrel::UI::Views::Window::OnWindowOpenStateUpdated.Unsubscribe(windowOpened); }

    // The module resource: the Module and the controller (tests that need views add them).
    void RegisterPromotionsModule() {
        Engine::Resources::RegisterScreen("Modules/PromotionsModule", [](Engine::SceneObject* parent) {
            Engine::BuildScope scope;
            Engine::SceneObject* root = Engine::SceneObject::Create("PromotionsModule", parent);
            root->AddComponent<ShellTesting::Module>()->moduleTag = "promotions_module";
            root->AddComponent<PromotionsController>();
            return root;
        });
    }
    void StartAndOpen() {
        RegisterPromotionsModule();
        StartApp();
        // A failed ASSERT leaves only this helper, not the calling test, and controller then stays
        // null.
        ASSERT_TRUE(WaitForMessageRequests(1));
        app->OpenModule("PromotionsModule");
        controller = PromotionsController::Instance.Get();
        ASSERT_NE(controller, nullptr);
    }
    int InitRequests() const { return static_cast<int>(server.RequestsTo("GET", INIT_PATH).size()); }
    bool WaitForInitRequest() {
        return driver->RunUntil([&] { return InitRequests() >= 1; }, 600);
    }
    bool ModuleOpen() const { return app->CurrentModule() != nullptr; }

    // The message window's text now ("" when it never opened).
    std::string MessageShown() const { return messageWindow ? messageWindow->MessageText() : ""; }

    PromotionsController* controller = nullptr;
    Engine::Ref<MessageWindow> messageWindow;
    int messageOpenings = 0;
    Engine::Connection windowOpened = 0;
};

}  // namespace PromotionsTesting
