/*
 * Connects the overlay's buttons to their actions and carries a profile tap through to the
 * promotions module's profile view. OnProfileButtonClick either offers the sign-in window or calls
 * RunProfileRoute, which subscribes a ProfileRoute to the app's module events and then opens the
 * module through the menu. The route first notes which module opened, then opens the profile view
 * in it once it is ready. Both button handlers do nothing until the intro onboarding is complete.
 */
#include "shell/mainmenu/MainMenuCanvas.hpp"

#include "data/account/IAccountService.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/SceneObject.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/views/View.hpp"
#include "framework/windows/Window.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/mainmenu/MainMenu.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::ApplicationManagement::MainMenu {

using Modules::Module;

// The two one-shot handlers of one profile tap. They live only as long as the module that
// the tap opened: if none opens, or it closes before it is ready, both are removed, so they
// never act on a later module.
struct MainMenuCanvas::ProfileRoute : std::enable_shared_from_this<ProfileRoute> {
    Engine::Ref<ApplicationController> app;
    Engine::Ref<MainMenuCanvas> canvas;
    Engine::Ref<Module> module;
    Engine::Connection opened = 0, ready = 0, closed = 0;

    void Remove() {
        if (ApplicationController* a = app.Get()) {
            a->OnModuleOpened.Unsubscribe(opened);
            a->OnModuleReady.Unsubscribe(ready);
            a->OnModuleClosed.Unsubscribe(closed);
        }
        opened = ready = closed = 0;
    }

    void Subscribe() {
        ApplicationController* a = app.Get();
        // The app holds the handlers, the handlers hold the route.
        auto self = shared_from_this();
        opened = a->OnModuleOpened.Subscribe([self](Module* opened) { self->OnOpened(opened); });
        ready = a->OnModuleReady.Subscribe([self] { self->OnReady(); });
        closed = a->OnModuleClosed.Subscribe([self] { self->Remove(); });
    }

    void OnOpened(Module* openedModule) {
        if (ApplicationController* a = app.Get()) a->OnModuleOpened.Unsubscribe(opened);
        opened = 0;
        // Noted so that OnReady can tell this module from a later one, and RunProfileRoute can
        // tell that one opened.
        module = openedModule;
        if (openedModule && openedModule->ModuleTag() == "promotions_module") openedModule->SetOpenedFromOverride(true);
    }

    void OnReady() {
        // Keep this alive past Remove, which drops the handlers that own it.
        auto keep = shared_from_this();
        Remove();
        ApplicationController* a = app.Get();
        Module* current = a ? a->CurrentModule() : nullptr;
        if (!current || current != module.Get() || a->CurrentModuleTag() != "promotions_module") return;
        IProfileView* profile = current->GetView<IProfileView>();
        // IProfileView need not derive from View, so the cast crosses between the two; a null
        // profile gives a null view and ends here too.
        auto* view = dynamic_cast<Nimbrel::UI::Views::View*>(profile);
        if (!view) return;
        current->OpenView(view);
        profile->AddExitModuleBackButton();
    }
};

void MainMenuCanvas::Awake() {
    if (ApplicationController* app = ApplicationController::Instance.Get()) {
        if (profileButton) app->profileButtonImage = profileButton->Object();
        if (inboxButton) app->inboxButtonImage = inboxButton->Object();
        app->localizationToggleImage = languageToggle;
    }
    Engine::Ref<MainMenuCanvas> self(this);
    if (profileButton) profileButton->OnClick().AddListener(this, [self] {
        if (self) self->OnProfileButtonClick();
    });
    if (inboxButton) inboxButton->OnClick().AddListener(this, [self] {
        if (self) self->OnInboxButtonClick();
    });
}

void MainMenuCanvas::OnEnable() {
    if (ApplicationController* app = ApplicationController::Instance.Get()) {
        // Removing first keeps a single subscription when the overlay is enabled again.
        app->OnMessagesRefreshed.Unsubscribe(this, &MainMenuCanvas::ShowInboxButton);
        app->OnMessagesRefreshed.Subscribe(this, &MainMenuCanvas::ShowInboxButton);
        subscribedApp_ = app;
    }
    // Hidden on each enable, so when ShowOverlay brings the overlay back after a module closes,
    // the button waits for the next OnMessagesRefreshed.
    if (inboxButton) inboxButton->Object()->SetActive(false);
}

void MainMenuCanvas::OnDisable() {
    // subscribedApp_ is the controller OnEnable used, which Instance may no longer hold.
    if (ApplicationController* app = subscribedApp_.Get())
        app->OnMessagesRefreshed.Unsubscribe(this, &MainMenuCanvas::ShowInboxButton);
    subscribedApp_ = nullptr;
}

void MainMenuCanvas::ShowInboxButton() {
    if (inboxButton) inboxButton->Object()->SetActive(true);
}

void MainMenuCanvas::OnInboxButtonClick() {
    if (!MainMenu::IntroOnboardingComplete()) return;
    IInbox* inbox = Engine::Service<IInbox>::Get();
    // Without an inbox service, or without its window, the tap does nothing.
    Nimbrel::UI::Views::Window* window = inbox ? inbox->InboxWindow() : nullptr;
    if (window) window->Open(true);
}

void MainMenuCanvas::OnProfileButtonClick() {
    if (!MainMenu::IntroOnboardingComplete()) return;
    IAccountService* account = Engine::Service<IAccountService>::Get();
    // A missing account service takes the same path as a signed-in user, which also keeps the call
    // below from a null account.
    if (!account || account->User()) {
        RunProfileRoute();
        return;
    }
    account->OfferLogInOrRegisterWindowIfUserNotLoggedIn();
}

void MainMenuCanvas::RunProfileRoute() {
    Engine::Player* player = Engine::Player::Current();
    MainMenu* menu = player ? player->FindObjectOfType<MainMenu>() : nullptr;
    ApplicationController* app = ApplicationController::Instance.Get();
    if (!menu || !app) return;
    auto route = std::make_shared<ProfileRoute>();
    route->app = app;
    route->canvas = this;
    // Subscribed before the open call, because OnModuleOpened may be raised within it and would
    // otherwise be missed.
    route->Subscribe();
    // The menu applies its own checks, so nothing may open; route->module then stays null and the
    // handlers are removed below.
    menu->OverrideOpenModule("PromotionsModule");
    // The tap opens its module at once or not at all.
    if (!route->module) route->Remove();
}

}  // namespace Orvalis::ApplicationManagement::MainMenu
