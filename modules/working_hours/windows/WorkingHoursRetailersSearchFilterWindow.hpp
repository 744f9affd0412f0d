#pragma once
// The store map's filter: fixed store-type toggles, and the retailers the backend reports for
// the chosen types near the user, asked again at every type change. Every toggle writes
// straight into the favourites manager's two filters; however the window closes, it stores
// all toggles once more and applies the filters. A tap on a retailer's name keeps that
// retailer alone, also against retailers of lists shown earlier, and closes the window. Only
// the answer to the latest request builds the retailer list.
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"
#include "modules/working_hours/records/WorkingHoursData_ClientDTO.hpp"

namespace Nimbrel::UI::Controls {
class ToggleControl;
}
namespace Nimbrel::UI::Lists {
class ListAnimation;
}
namespace Orvalis::Controls {
class ScrollViewControl;
}

namespace Orvalis::UI::Windows {

class WorkingHoursRetailersSearchFilterWindow : public Nimbrel::UI::Views::Window {
public:
    using ToggleControl = Nimbrel::UI::Controls::ToggleControl;

    // Set on the screen resource.
    Engine::Ref<ToggleControl> typesSelectAllToggle;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> typesScrollView;
    std::vector<Engine::Ref<ToggleControl>> storeTypesToggles;  // ids in their values
    Engine::Ref<ToggleControl> retailersSelectAllToggle;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> retailersScrollView;
    std::string retailersTogglePrefab;  // the retailer toggle's screen resource
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> typesListAnimation;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> retailersListAnimation;

    std::vector<Engine::Ref<ToggleControl>> retailerToggles;

    void Open(bool sundayOnly, bool fade);
    using Window::Open;
    void Close(bool fade) override;
    void ApplyAndClose(bool fade) override;

    // Asks for the retailers of the chosen types again and rebuilds their list.
    void Refresh();
    void RefreshTypesSelectAllToggle();
    void RefreshRetailersSelectAllToggle();
    void OnTypesSelectAllToggleValueChangedEventHandler(bool state);
    void OnRetailersSelectAllToggleValueChangedEventHandler(bool state);
    void OnStoreTypeToggleValueChangedEventHandler(bool value);
    // A tap on a retailer's name.
    void SelectOne(ToggleControl* tapped);

    // Requests sent; an answer to an earlier one is dropped.
    int Generation() const { return generation_; }

    // Component
    void Awake() override;
    void OnDisable() override;

private:
    void ClearRetailerToggles();
    void ShowRetailers(std::vector<std::shared_ptr<Views::WorkingHours::WorkingHoursData_ClientDTO::Group>> groups);
    void StoreToggles();

    // The retailers of the list shown, kept while their logos load.
    std::vector<std::shared_ptr<Views::WorkingHours::WorkingHoursData_ClientDTO::Group>> shownGroups_;
    bool typeListenersAttached_ = false;
    int generation_ = 0;
};

}  // namespace Orvalis::UI::Windows
