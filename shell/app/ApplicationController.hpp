#pragma once
// Runs the app as a whole: prepares it when created (haptics, frame rate, the social SDK, the
// messaging platform's dependency check), downloads the inbox at start and after every module
// is closed, answers the back key through a fixed chain, opens and closes one module at a time
// from "Modules/", announces module and inbox changes, and builds the welcome tutorial.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/views/IModuleHost.hpp"
#include "shell/app/ShellServices.hpp"

namespace Engine {
class Camera3D;
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Orvalis::Database::Models {
class Message;
}

namespace Orvalis::ApplicationManagement {

namespace Modules {
class Module;
}

class ApplicationController : public Engine::Component, public Nimbrel::UI::Views::IModuleHost {
public:
    static inline Engine::Ref<ApplicationController> Instance;

    // Set on the scene.
    bool _showPrivacyPolicyOnFirstStart = false;
    int targetFrameRate = -1;        // -1: the platform's default rate
    int editorTargetFrameRate = 30;  // this player has no development editor; kept for the scene
    std::string modulesResourcesPath = "Modules/";
    Engine::Ref<Engine::RectTransform> moduleInstanceParent;
    Engine::Ref<Engine::Camera3D> mainCamera;
    std::vector<Engine::Ref<Engine::Canvas>> rootCanvases;
    // What the welcome tutorial's bubbles point at.
    Engine::Ref<Engine::SceneObject> localizationToggleImage;
    Engine::Ref<Engine::SceneObject> profileButtonImage;
    Engine::Ref<Engine::SceneObject> inboxButtonImage;

    Engine::Event<Modules::Module*> OnModuleOpened;
    Engine::Event<> OnModuleClosed;
    Engine::Event<> OnModuleReady;
    Engine::Event<> OnMessagesRefreshed;

    Modules::Module* CurrentModule() const override { return currentModule_.Get(); }
    // The open module's tag, or "root" on the main menu.
    std::string CurrentModuleTag() const;
    // The inbox of the last successful download; empty until then.
    const std::vector<std::shared_ptr<Database::Models::Message>>& Messages() const { return messages_; }

    bool HapticsEnabled() const { return hapticsEnabled_; }
    void EnableHaptics(bool state);

    void OpenModule(const std::string& moduleName);
    void CloseModule();
    void InvokeModuleReady() { OnModuleReady.Raise(); }
    void RefreshMessages();
    void EnableCanvas(bool enable);
    void PostLocalizationOnboarding();
    void Onboard();

    // IModuleHost
    ModuleOpenedEvent& ModuleOpened() override { return OnModuleOpened; }
    const Appearance& AppearanceOf(const Modules::Module& module) const override;

    // Component
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct InboxRequest;

    void InitializeSocialSdk();
    void CheckMessagingDependencies();
    void HandleBackKey();
    Engine::Routine DownloadMessages();
    void CountReceivedMessages();

    Engine::Ref<Modules::Module> currentModule_;
    std::vector<std::shared_ptr<Database::Models::Message>> messages_;
    std::vector<std::weak_ptr<InboxRequest>> pendingInboxRequests_;
    bool hapticsEnabled_ = true;
};

}  // namespace Orvalis::ApplicationManagement
