#pragma once
// The store map's radius and saved-location screens: "Windows/MapRadiusWindow",
// "Windows/MapLocationsWindow" with its row "WorkingHours/MapLocationControl", the plain store
// window "Windows/RetailerOfficeWindow", and the radius slider that map views place on their
// own screens.
#include <string>

#include "framework/screens/ScreenKit.hpp"

namespace Engine {
class SceneObject;
}
namespace Nimbrel::UI::Controls {
class SliderControl;
}

namespace Orvalis::WorkingHours {

inline constexpr const char* MAP_LOCATION_CONTROL = "WorkingHours/MapLocationControl";

void RegisterWorkingHoursRadiusScreens();

// A radius slider under `parent`: the track over the radius table's eleven positions, the
// handle in the module's colour and the label ("100 m" to "30 km") above it. With a
// parameter name, letting go logs that event with the label.
Nimbrel::UI::Controls::SliderControl* AddRadiusSlider(Engine::SceneObject* parent, const std::string& name,
                                                      Nimbrel::UI::Screens::Placement place,
                                                      const std::string& parameterName = "");

}  // namespace Orvalis::WorkingHours
