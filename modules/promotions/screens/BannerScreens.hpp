#pragma once
// The banner carousel that module screens place, and the two banner windows.
#include <string>

#include "framework/screens/ScreenKit.hpp"

namespace Orvalis::UI::Controls {
class PromotionControl;
class SinglePromotionControl;
}  // namespace Orvalis::UI::Controls

namespace Orvalis::Promotions {

// A carousel as a node of `parent`: the clipped strip of slides, previous and next buttons at
// its sides and the row of dots below. `aeModuleName` names the module in its events
// ("promotions_module", "offers_module", ...).
UI::Controls::PromotionControl* BuildPromotionControl(Engine::SceneObject* parent, const std::string& name,
                                                      const std::string& aeModuleName,
                                                      const Nimbrel::UI::Screens::Placement& place = {},
                                                      const Nimbrel::UI::Screens::Cell& cell = {});
// The one-banner variant.
UI::Controls::SinglePromotionControl* BuildSinglePromotionControl(Engine::SceneObject* parent, const std::string& name,
                                                                  const Nimbrel::UI::Screens::Cell& cell = {});

// Registers "Windows/PromotionBannerWindow" and "Windows/SpecialPromotionWindow".
void RegisterBannerScreens();

}  // namespace Orvalis::Promotions
