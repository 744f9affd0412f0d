#pragma once
// The map of the stores open on a Sunday or holiday: up to three days (the coming Sunday and
// the module's holidays, earliest first) as buttons above the map, the chosen one not
// tappable. The map checks the stores at the chosen day's date with the present time of day.
// The day labels follow the language while the view is enabled, and are set again each time
// it is enabled.
#include <memory>
#include <string>
#include <vector>

#include "modules/working_hours/views/WorkingHoursMapViewBase.hpp"
#include "shell/localization/Locale.hpp"

namespace Orvalis::Database::Models {
class Holiday;
}

namespace Orvalis::UI::Views::WorkingHours {

class WorkingHoursHomeView_SundayView : public WorkingHoursMapViewBase {
public:
    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> storesFilterButton;
    std::string dayButtonTemplate;  // the day button's screen resource
    Engine::Ref<Engine::RectTransform> dayButtonsParent;

    std::vector<Engine::Ref<Nimbrel::UI::Controls::ButtonControl>> dayButtons;
    std::vector<std::shared_ptr<Database::Models::Holiday>> holidays;
    int daySelection = -1;

    void RefreshDayButtons();
    void ClearDayButtons();
    void SelectDay(int index, bool greenStyle);
    // "Nedjelja\n26.12.2027." or "Sunday\n26.12.2027." by the current language.
    static std::string DayLabel(const Database::Models::Holiday& day);

    // The moment the map checks: the chosen day's date at the present time of day.
    Engine::DateTime MomentToCheck() override;

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    bool ShowSundayOnly() const override { return true; }
    Nimbrel::UI::Controls::ButtonControl* SearchButton() const override { return storesFilterButton.Get(); }

private:
    void OnLocaleChanged(ApplicationManagement::Locale locale);
    void RelabelDayButtons();
    int ClampedSelection() const;
};

}  // namespace Orvalis::UI::Views::WorkingHours
