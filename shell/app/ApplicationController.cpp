/*
 * Holds the app's single open module and its inbox, and ties their lifetimes together. Opening a
 * module first closes the current one; closing stops the backend's requests, releases inbox
 * downloads still waiting for an answer, and starts a new download. A download is a routine that
 * shares a small request record with its callbacks and with CloseModule, and whichever of them
 * sets a flag first lets it go on. On success it replaces the message list, fetches the pictures,
 * raises the refresh event and then counts messages not seen before. Calls to the SDKs finish
 * later, so their callbacks hold references to the controller rather than bare pointers.
 */
#include "shell/app/ApplicationController.hpp"

#include <algorithm>
#include <exception>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "data/models/Message.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/MessagingDependencies.hpp"
#include "engine/device/SocialSdk.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/Input.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/sidemenu/SideMenu.hpp"

namespace Orvalis::ApplicationManagement {

using Database::Controller::DatabaseContext;
using Database::Models::Message;
using Modules::Module;

// One inbox GET: the answer, if it comes. A module close drops pending GETs of the backend
// client without a callback, so it marks their downloads as dropped too.
struct ApplicationController::InboxRequest {
    // Set by the success and the error callback alike; it ends the wait but does not say how the
    // request went. Only `succeeded` tells that `messages` holds an answer, which may be an empty
    // inbox.
    bool answered = false;
    bool dropped = false;
    bool succeeded = false;
    std::vector<Message> messages;
};

void ApplicationController::Awake() {
    Instance = this;
    // Views and controls below the shell find the open module and its colours through this.
    Engine::Service<Nimbrel::UI::Views::IModuleHost>::Provide(this);
    // Haptics are on until the user has chosen otherwise. EnableHaptics also writes the value
    // back, so the preference exists after the first start.
    EnableHaptics(Engine::Prefs::GetInt("Haptics", 1) != 0);
    // Zero and negative values leave the frame rate alone, which is how -1 comes to mean the
    // platform's default.
    if (targetFrameRate > 0) Engine::Time::SetTargetFrameRate(targetFrameRate);
    InitializeSocialSdk();
    CheckMessagingDependencies();
}

const Nimbrel::UI::Views::IModuleHost::Appearance& ApplicationController::AppearanceOf(const Module& module) const {
    return module.Appearance();
}

void ApplicationController::InitializeSocialSdk() {
    // The SDK may already be initialized when this component is created; then only the activation
    // is reported, without a second Init.
    if (Engine::SocialSdk::IsInitialized()) {
        Engine::SocialSdk::ActivateApp();
        Engine::Log::Info("Social SDK initialized", Object());
        return;
    }
    Engine::Ref<ApplicationController> self(this);
    Engine::SocialSdk::Init(
        [self] {
            // The callback arriving does not mean success, so the SDK's state is asked again
            // before the activation is sent.
            if (Engine::SocialSdk::IsInitialized()) {
                Engine::SocialSdk::ActivateApp();
                Engine::Log::Info("Social SDK initialized", self ? self->Object() : nullptr);
            } else {
                Engine::Log::Error("Failed to initialize the social SDK", self ? self->Object() : nullptr);
            }
        },
        // The SDK covers the app with its own screens; the app stands still meanwhile.
        [](bool isShown) { Engine::Time::SetTimeScale(isShown ? 1.f : 0.f); });
}

void ApplicationController::CheckMessagingDependencies() {
    Engine::Ref<ApplicationController> self(this);
    Engine::MessagingDependencies::CheckAndFixDependenciesAsync().Then([self](Engine::DependencyStatus status) {
        ApplicationController* app = self.Get();
        // The check ends at some later time, and the controller may be gone by then.
        if (!app) return;
        if (status == Engine::DependencyStatus::Available) {
            Engine::MessagingDependencies::TouchDefaultApp();
            // Push messaging is started only on this branch, after the dependencies are reported
            // available and the default app has been touched.
            if (auto* push = Engine::Service<IPushMessagingManager>::Get()) push->PostFCMInitialize();
            Engine::Log::Info("ok", app->Object());
        } else {
            Engine::Log::Error(std::string("Could not resolve all messaging dependencies: ") +
                                   Engine::DependencyStatusName(status),
                               app->Object());
        }
    });
}

void ApplicationController::Start() { RefreshMessages(); }

void ApplicationController::Update() {
    if (Engine::Input::GetKeyDown(Engine::Key::Escape)) HandleBackKey();
}

// Each branch returns, so one press has one effect, and the order of the branches is the priority.
// With a window open, neither the module nor the app is asked to exit. The quit request is reached
// only when no window is open and there is no scan screen, side menu or module.
void ApplicationController::HandleBackKey() {
    WindowsController* windows = WindowsController::Instance.Get();
    if (windows && windows->OpenWindowsCount() > 0) {
        // The top window closes only if it is closable; the chain ends here either way.
        windows->CloseFocusedWindow();
        return;
    }
    if (ICodeScanScreen* scan = Engine::Service<ICodeScanScreen>::Get()) {
        scan->Exit();
        return;
    }
    if (UI::Controls::SideMenu* menu = UI::Controls::SideMenu::Instance.Get()) {
        menu->CloseMenu();
        return;
    }
    if (Module* module = CurrentModule()) {
        module->OnExitButtonClickEventHandler(false);
        return;
    }
    if (Engine::Player* player = Engine::Player::Current()) player->RequestQuit();
}

std::string ApplicationController::CurrentModuleTag() const {
    Module* module = CurrentModule();
    return module ? module->ModuleTag() : "root";
}

void ApplicationController::EnableHaptics(bool state) {
    hapticsEnabled_ = state;
    // Saved as 1 or 0, the form in which Awake reads it at the next start.
    Engine::Prefs::SetInt("Haptics", state ? 1 : 0);
}

void ApplicationController::OpenModule(const std::string& moduleName) {
    // Runs before the load, so a name that finds no module still closes the current one and leaves
    // the app without an open module.
    CloseModule();
    Module* prototype = Engine::Resources::Load<Module>(modulesResourcesPath + moduleName);
    if (!prototype) return;
    Module* module =
        Engine::Resources::Instantiate(prototype, moduleInstanceParent ? moduleInstanceParent->Object() : nullptr);
    if (!module) return;
    // Set before the two announcements, so that code they call already finds the new module
    // through CurrentModule.
    currentModule_ = module;
    module->OnModuleOpened();
    OnModuleOpened.Raise(module);
}

void ApplicationController::CloseModule() {
    Module* module = CurrentModule();
    // With no module open nothing happens at all: no event is raised and no inbox download starts.
    // Opening a first module therefore does not announce a close.
    if (!module) return;
    // Windows are closed while the module still exists, since their closing code may look it up
    // through CurrentModule.
    if (WindowsController* windows = WindowsController::Instance.Get()) windows->CloseAllOpenWindows();
    module->OnModuleClosed();
    Engine::Destroy(module->Object());
    // Cleared before OnModuleClosed is raised, so listeners see no current module and
    // CurrentModuleTag gives "root".
    currentModule_ = nullptr;
    if (DatabaseContext* backend = DatabaseContext::Instance.Get()) {
        backend->StopAllRequests();
        // StopAllRequests leaves these requests without a callback, and their routines would wait
        // forever. The mark ends the wait; a request already answered is left alone, so its result
        // is still used.
        for (auto& weak : pendingInboxRequests_)
            if (auto request = weak.lock(); request && !request->answered) request->dropped = true;
    }
    OnModuleClosed.Raise();
    // Comes after the old requests are stopped, or the new download could be stopped along with
    // them.
    RefreshMessages();
}

void ApplicationController::RefreshMessages() { StartRoutine(DownloadMessages(), "DownloadMessages"); }

Engine::Routine ApplicationController::DownloadMessages() {
    Engine::Log::Info("Downloading inbox messages", Object());
    co_await Engine::NextFrame();

    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        Engine::Log::Error("Inbox download: no backend client", Object());
        co_return;
    }
    // The routine owns the record, while the callbacks and the pending list hold it weakly. Once
    // the routine has ended, a late answer finds nothing to write to.
    auto request = std::make_shared<InboxRequest>();
    // Records of finished downloads are removed here, so the list does not grow with each module
    // that is closed.
    std::erase_if(pendingInboxRequests_, [](const auto& weak) { return weak.expired(); });
    pendingInboxRequests_.push_back(request);
    std::weak_ptr<InboxRequest> weak = request;
    backend->GET<std::vector<Message>>(
        "messages/get",
        [weak](std::vector<Message> messages) {
            if (auto r = weak.lock()) {
                r->answered = r->succeeded = true;
                r->messages = std::move(messages);
            }
        },
        [weak](const std::string&) {
            // A failure counts as an answer too, or the routine would go on waiting. `succeeded`
            // stays false, which makes it stop after the wait.
            if (auto r = weak.lock()) r->answered = true;
        });
    // Awaited as a named awaiter: temporaries inside a co_await expression are not safe with
    // this compiler.
    Engine::UntilAwaiter answered = Engine::Until([request] { return request->answered || request->dropped; });
    co_await answered;
    // A failed or dropped download leaves the inbox as it was.
    if (!request->succeeded) co_return;

    std::vector<std::shared_ptr<Message>> downloaded;
    downloaded.reserve(request->messages.size());
    for (Message& message : request->messages) downloaded.push_back(std::make_shared<Message>(std::move(message)));
    request->messages.clear();
    // This copies pointers, not messages. The loops below walk the local vector, because another
    // download can replace `messages_` while this routine waits for pictures.
    messages_ = downloaded;
    // All messages are initialized before the first wait, so none of those now in `messages_` is
    // left uninitialized while pictures load.
    for (const auto& message : downloaded) message->Init();
    // One message whose pictures fail stops neither the others nor the announcement.
    for (const auto& message : downloaded) {
        try {
            Engine::Task<void> pictures = message->DownAsync();
            // Pictures are fetched one message at a time, and a failure surfaces here as an
            // exception, which is why the wait is inside the try block.
            co_await pictures;
        } catch (const std::exception& e) {
            Engine::Log::Error("Inbox message " + std::to_string(message->Id) + ": picture download failed: " + e.what(),
                               Object());
        } catch (...) {
            Engine::Log::Error("Inbox message " + std::to_string(message->Id) + ": picture download failed", Object());
        }
    }
    // Listeners hear of the new inbox only after each message's pictures have loaded or failed,
    // although Messages() has returned the new list since before that.
    OnMessagesRefreshed.Raise();
    CountReceivedMessages();
}

// Logs one event for each message id not yet in the stored list, then saves the longer list. With
// 4 and 5 stored and messages 5, 6 and 6 in the inbox, 5 is skipped, the first 6 is logged and
// added, the second 6 is found and skipped, and 4, 5, 6 is saved. Ids of messages no longer in the
// inbox stay in the list.
void ApplicationController::CountReceivedMessages() {
    IInbox* store = Engine::Service<IInbox>::Get();
    if (!store) {
        Engine::Log::Warning("Inbox download: no inbox state to count received messages in", Object());
        return;
    }
    std::vector<int> received = store->ReceivedMessagesIDList();
    // The array current now: a later download may have replaced the one this one fetched.
    for (const auto& message : messages_) {
        if (std::find(received.begin(), received.end(), message->Id) != received.end()) continue;
        received.push_back(message->Id);
        EventLogging::AnalyticsEvent::Log(
            "message_inbox", "message_received", message->Subject,
            {.clientId = message->ClientId, .messageId = message->Id, .messageSubject = message->Subject});
    }
    store->SetReceivedMessagesIDList(std::move(received));
}

// Switches the root canvases and the main camera together; references not set on the scene are
// skipped.
void ApplicationController::EnableCanvas(bool enable) {
    for (const auto& canvas : rootCanvases)
        if (canvas) canvas->SetEnabled(enable);
    if (mainCamera) mainCamera->SetEnabled(enable);
}

void ApplicationController::PostLocalizationOnboarding() {
    LocalizationController* localization = LocalizationController::Instance.Get();
    // With no localization controller there is no event to wait for, so the tutorial starts at
    // once, just as when localization is ready.
    if (!localization || localization->IsInitialized()) {
        Onboard();
        return;
    }
    // The callback must unsubscribe itself, or a later OnInitialized would start the tutorial
    // again. Its connection number exists only after Subscribe returns, hence the shared holder.
    auto connection = std::make_shared<Engine::Connection>(0);
    Engine::Ref<LocalizationController> source(localization);
    *connection = localization->OnInitialized.Subscribe(this, [this, connection, source] {
        if (source) source->OnInitialized.Unsubscribe(*connection);
        Onboard();
    });
}

// Builds five steps, or six with the privacy policy in front. That step needs both the scene's
// setting and a preference still at 0; the preference becomes 1 as soon as the step is chosen, so
// the next call builds five.
void ApplicationController::Onboard() {
    bool privacyStep = _showPrivacyPolicyOnFirstStart && Engine::Prefs::GetInt("PPKey_PrivacyPolicySeen", 0) == 0;
    if (privacyStep) Engine::Prefs::SetInt("PPKey_PrivacyPolicySeen", 1);

    std::vector<Tutorial> steps;
    if (privacyStep) steps.emplace_back("General.PrivacyPolicy");
    steps.emplace_back("General.Welcome");
    // Steps with an image pass the object their bubble points at; the others are made from their
    // name alone.
    steps.emplace_back("General.LanguageSwiching", localizationToggleImage.Get(), 0.f);
    steps.emplace_back("Account.Onboarding", profileButtonImage.Get(), 0.f);
    steps.emplace_back("General.Messages", inboxButtonImage.Get(), 0.f);
    steps.emplace_back("General.Modules");

    WindowsController* windows = WindowsController::Instance.Get();
    if (!windows) {
        Engine::Log::Error("Welcome tutorial: no windows controller", Object());
        return;
    }
    windows->ShowOnboarding(WindowsController::WELCOME_ONBOARDING_ID, std::move(steps), false, nullptr);
}

}  // namespace Orvalis::ApplicationManagement
