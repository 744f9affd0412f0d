#pragma once
// The app's main scene with the 3D main menu and the slide-gallery onboarding, the backend on a
// loopback server that answers "slidegalleries" and serves the gallery pictures, test modules
// for the menu's objects (all but the converter) and an input helper that taps the screen.
#include <initializer_list>
#include <string>
#include <vector>

#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "engine/spatial/Transform3D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/mainmenu/MainMenu.hpp"
#include "shell/mainmenu/MainMenuButton.hpp"
#include "shell/mainmenu/MainMenuCanvas.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"
#include "shell/onboarding/OnboardingWindow.hpp"
#include "shell/screens/MainMenuScreen.hpp"
#include "tests/shell/app/ShellFixture.hpp"
#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"

namespace GalleryTesting {

using namespace ShellTesting;
using Orvalis::ApplicationManagement::MainMenu::MainMenu;
using Orvalis::ApplicationManagement::MainMenu::MainMenuButton;
using Orvalis::ApplicationManagement::MainMenu::MainMenuCanvas;
using Orvalis::PermissionOnboarding::OnboardingManagerSingleton;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryModuleType;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryType;

inline const char* GALLERIES_PATH = "/api/slidegalleries";

struct SlideOptions {
    std::string url;
    std::string hex;
};

inline std::string GalleryJson(int id, const std::vector<SlideOptions>& slides) {
    std::string json = "{\"Id\":" + std::to_string(id) + ",\"GalleryName\":\"g" + std::to_string(id) + "\",\"Slides\":[";
    for (std::size_t i = 0; i < slides.size(); ++i) {
        if (i > 0) json += ",";
        json += "{\"ImageUrl\":\"" + slides[i].url + "\",\"BackgroundColorHex\":\"" + slides[i].hex + "\"}";
    }
    return json + "]}";
}

inline std::string Galleries(std::initializer_list<std::string> galleries) {
    std::string json = "[";
    bool first = true;
    for (const std::string& gallery : galleries) {
        if (!first) json += ",";
        json += gallery;
        first = false;
    }
    return json + "]";
}

// Serves in place of the services the permission galleries start, counting each start;
// cloud messaging still goes on to the app's push manager, which some tests watch.
class CountingServices : public Engine::Component,
                         public Orvalis::ApplicationManagement::IPushMessagingManager,
                         public Orvalis::ApplicationManagement::ICameraService,
                         public Orvalis::ApplicationManagement::ILocationService {
public:
    int* cloudStarts = nullptr;
    int* cameraStarts = nullptr;
    int* locationStarts = nullptr;

    void InitializeCloudMessaging() override {
        ++*cloudStarts;
        if (auto* push = Push()) push->InitializeCloudMessaging();
    }
    void PostFCMInitialize() override {
        if (auto* push = Push()) push->PostFCMInitialize();
    }
    void InitializeCamera() override { ++*cameraStarts; }
    void InitializeLocationService() override { ++*locationStarts; }

private:
    static Orvalis::FirebaseCloudMessaging::FirebaseCloudMessagingManagerSingleton* Push() {
        return Orvalis::FirebaseCloudMessaging::FirebaseCloudMessagingManagerSingleton::Instance.Get();
    }
};

class GalleryFixture : public ShellFixture {
protected:
    GalleryFixture() {
        server.SetJson("GET", GALLERIES_PATH, "[]");
        for (const char* picture : {"/media/a.png", "/media/b.png", "/media/c.png"})
            server.SetBytes("GET", picture, PngBytes(), "image/png");
        for (auto [name, tag] : {std::pair{"PromotionsModule", "promotions_module"}, {"OffersModule", "offers_module"},
                                 {"CatalogsModule", "catalogs_module"}, {"LoyaltyModule", "loyalty_module"},
                                 {"WorkingHoursModule", "working_hours_module"}, {"InvoicesModule", "invoices_module"}})
            RegisterModule(name, tag);
    }

    // The app as it starts: the main scene with the user-data and loyalty parts and the menu.
    void StartMenuApp() {
        Orvalis::MainSceneParts parts;
        parts.showPrivacyPolicyOnFirstStart = showPrivacyPolicy;
        parts.configureBackend = [this](Orvalis::Database::Controller::DatabaseContext& backend) {
            backend.environmentMode = Orvalis::Database::Controller::EnvironmentMode::Production;
            backend.productionBackendUrl = server.BaseUrl();
        };
        Orvalis::UserData::AddToMainScene(parts);
        Orvalis::Loyalty::AddToMainScene(parts);
        Orvalis::UserData::RegisterUserDataScreens();
        Orvalis::AddMainMenuToMainScene(parts);
        Orvalis::RegisterShellScreens(std::move(parts));
        scene = Engine::Resources::Instantiate(std::string(Orvalis::MAIN_SCENE_PATH));
        app = ApplicationController::Instance.Get();
        windows = WindowsController::Instance.Get();
        CountServiceStarts();
    }

    // From now on the galleries' service starts are counted.
    void CountServiceStarts() {
        auto* services = MakeObject("CountingServices")->AddComponent<CountingServices>();
        services->cloudStarts = &cloudStarts;
        services->cameraStarts = &cameraStarts;
        services->locationStarts = &locationStarts;
        Engine::Service<Orvalis::ApplicationManagement::IPushMessagingManager>::Provide(services);
        Engine::Service<Orvalis::ApplicationManagement::ICameraService>::Provide(services);
        Engine::Service<Orvalis::ApplicationManagement::ILocationService>::Provide(services);
    }

    OnboardingManagerSingleton* Manager() const { return OnboardingManagerSingleton::Instance.Get(); }
    MainMenu* Menu() const { return player->FindObjectOfType<MainMenu>(true); }
    MainMenuCanvas* Overlay() const { return player->FindObjectOfType<MainMenuCanvas>(true); }
    MainMenuButton* ButtonOf(const std::string& module) const {
        for (MainMenuButton* button : player->FindObjectsOfType<MainMenuButton>(true))
            if (button->ModuleResourceName() == module) return button;
        return nullptr;
    }
    Engine::Canvas* GalleryCanvas() const { return Manager()->_permissionOnboardingCanvas.Get(); }
    bool GalleryOnScreen() const { return GalleryCanvas() && GalleryCanvas()->IsVisible(); }

    std::vector<Testing::RecordedRequest> GalleryRequests() const { return server.RequestsTo("GET", GALLERIES_PATH); }
    bool WaitForGalleryRequests(std::size_t count) {
        return driver->RunUntil([&] { return GalleryRequests().size() >= count; }, 600);
    }
    // The manager has nothing in hand and nothing waiting, and no answer is still on its way
    // (the server may have seen a request whose answer the client has not read yet).
    bool WaitIdle(int maxFrames = 900) {
        return driver->RunUntil(
            [&] {
                auto* backend = Orvalis::Database::Controller::DatabaseContext::Instance.Get();
                return (!backend || backend->RunningRoutineCount() == 0) && !Manager()->InOnboarding() &&
                       Manager()->QueuedOnboardingCount() == 0;
            },
            maxFrames);
    }
    // A slide has settled and the next button takes taps again.
    bool WaitForSlideSettled(int maxFrames = 600) {
        return driver->RunUntil(
            [&] {
                Engine::Button* next = Manager()->_nextButton.Get();
                return next && next->Object()->ActiveInHierarchy() && next->Interactable();
            },
            maxFrames);
    }
    // Taps the next button through every slide of the gallery on screen until it leaves.
    void TapThroughGallery() {
        while (WaitForSlideSettled(120)) input.Tap(Manager()->_nextButton->Object());
    }

    Orvalis::Onboarding::OnboardingWindow* Bubble() const {
        for (auto* window : windows->GetAllWindows())
            if (auto* bubble = dynamic_cast<Orvalis::Onboarding::OnboardingWindow*>(window)) return bubble;
        return nullptr;
    }
    bool BubbleOpen() const { return Bubble() && Bubble()->IsOpen(); }
    // Taps Next on every bubble of the tutorial on screen; the steps it showed.
    int TapThroughTutorial() {
        int steps = 0;
        while (driver->RunUntil([&] { return BubbleOpen(); }, 60)) {
            driver->RunFor(0.3);  // the bubble's scale-in
            input.Tap(Bubble()->nextButton->Object());
            ++steps;
            if (steps > 20) break;
        }
        return steps;
    }

    // Where a module's object shows on the screen.
    Engine::Vector2 ScreenPointOf(const std::string& module) const {
        Engine::Camera3D* camera = Menu()->menuCamera.Get();
        Engine::Vector3 world = ButtonOf(module)->Object()->GetComponent<Engine::Transform3D>()->Position();
        Engine::Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    void TapModule(const std::string& module) { input.Tap(ScreenPointOf(module)); }

    // A start whose welcome tutorial was finished on an earlier run.
    void MarkWelcomeCompleted() { Engine::Prefs::SetString("Onboarding", "Welcome"); }

    int cloudStarts = 0;
    int cameraStarts = 0;
    int locationStarts = 0;
    Engine::InputInjector input{*driver};
};

}  // namespace GalleryTesting
