#pragma once
// The 3D main menu as a screen resource: the menu camera, one object per module on the menu
// layer (collider and box renderer), the intro and return clips, and the overlay with the
// logo, the profile and inbox buttons and the language toggle. Added to the main scene after
// the shell's controllers.

#include <functional>

namespace Engine {
class SceneObject;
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

// Registers MAIN_MENU_PATH and the clip events of the menu.
void RegisterMainMenuScreens();

// How the inbox badges its buttons: called with the menu's inbox button as the menu is built.
// Set by the inbox's screens; without it the button has no badge.
void SetInboxButtonBadge(std::function<void(Engine::SceneObject* inboxButton)> addBadge);

// Registers the menu and adds it to the main scene built from `parts`.
void AddMainMenuToMainScene(MainSceneParts& parts);

}  // namespace Orvalis
