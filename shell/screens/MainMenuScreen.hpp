#pragma once
// The 3D main menu as a screen resource: the menu camera, one object per module on the menu
// layer (collider and box renderer), the intro and return clips, and the overlay with the
// logo, the profile and inbox buttons and the language toggle. Added to the main scene after
// the shell's controllers, together with the links that the menu and the slide-gallery
// onboarding need into the subsystems built on top of the shell.
#include <functional>
#include <string>

namespace Engine {
class SceneObject;
}
namespace Nimbrel::UI::Views {
class View;
class Window;
}  // namespace Nimbrel::UI::Views
namespace Orvalis::ApplicationManagement::Modules {
class Module;
}

namespace Orvalis {

struct MainSceneParts;

inline constexpr const char* MAIN_MENU_PATH = "Scenes/MainMenu";
inline constexpr const char* MAIN_MENU_LAYER_NAME = "MainMenu";
inline constexpr int MAIN_MENU_LAYER = 8;

// The module objects of the menu, by the module resource each opens.
inline constexpr const char* MAIN_MENU_MODULES[] = {"PromotionsModule",   "OffersModule",   "CatalogsModule",
                                                    "LoyaltyModule",      "WorkingHoursModule", "InvoicesModule",
                                                    "ConverterModule"};

struct ShellLinks {
    // Services that the permission galleries start (each once per run).
    std::function<void()> initializeCloudMessaging;
    std::function<void()> initializeCamera;
    std::function<void()> initializeLocationService;
    // The inbox window, not opened yet.
    std::function<Nimbrel::UI::Views::Window*()> inboxWindow;
    // The promotions module's profile view, and what puts its back button into the header.
    std::function<Nimbrel::UI::Views::View*(ApplicationManagement::Modules::Module&)> findProfileView;
    std::function<void(Nimbrel::UI::Views::View&)> addExitModuleBackButton;
};

// Registers MAIN_MENU_PATH and the clip events of the menu. The menu built from it sets the
// welcome tutorial's anchors on the application controller and takes its camera for taps.
void RegisterMainMenuScreens(ShellLinks links);

// Registers the menu and adds it, with the links, to the main scene built from `parts`.
void AddMainMenuToMainScene(MainSceneParts& parts, ShellLinks links);

}  // namespace Orvalis
