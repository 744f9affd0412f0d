#pragma once
// The loyalty module's views, rows, tiles and provider window as screen resources.
#include <string>

#include "engine/core/SceneObject.hpp"
#include "framework/views/View.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::Loyalty {

inline constexpr const char* PROVIDER_ROW = "Loyalty/ProviderRow";
inline constexpr const char* SEARCH_ROW = "Loyalty/SearchRow";
inline constexpr const char* CARD_TILE = "Loyalty/CardTile";
inline constexpr const char* APP_TILE = "Loyalty/AppTile";
inline constexpr const char* PROVIDER_WINDOW = "Windows/LoyaltyProviderWindow";

// The row resource and the provider window.
void RegisterLoyaltyViewScreens();

Nimbrel::UI::Views::View* BuildHomeView(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildCardsTab(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildAppsTab(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildFavoritesTab(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildSearchView(Engine::SceneObject* views);
// Gives the card tabs and favourite cards the module's one code view.
void ConnectCodeView(ApplicationManagement::Modules::Module& module);

}  // namespace Orvalis::Loyalty
