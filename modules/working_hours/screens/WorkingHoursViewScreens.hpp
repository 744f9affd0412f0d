#pragma once
// The working-hours module's views and their row resources: the home view, the two map views,
// the search tab and the favourites tab with its two lists; the store and place row
// ("WorkingHours/ButtonTemplate") and the Sunday view's day button ("WorkingHours/DayButton").
#include <string>

namespace Engine {
class SceneObject;
}
namespace Nimbrel::UI::Views {
class View;
}

namespace Orvalis::WorkingHours {

inline constexpr const char* BUTTON_TEMPLATE = "WorkingHours/ButtonTemplate";
inline constexpr const char* DAY_BUTTON = "WorkingHours/DayButton";

// The Croatian or the English text by the language of the moment the screen is built.
std::string ByLocale(const char* hr, const char* en);

Nimbrel::UI::Views::View* BuildHomeView(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildSundayView(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildAllView(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildFavoritesView(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildSearchView(Engine::SceneObject* views);

// The search field with its button, as a row; the search bar control is on the row.
Engine::SceneObject* BuildSearchRow(Engine::SceneObject* parent, const std::string& name, const char* analyticsPrefix);

void RegisterWorkingHoursRowScreens();

}  // namespace Orvalis::WorkingHours
