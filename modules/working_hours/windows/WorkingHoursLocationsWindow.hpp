#pragma once
// The place and store search over a map view: the same search as the search tab, and a button
// that takes the map back to the user's own position. Its rows act on whichever map view is
// open, the all-stores view first. Only the answer to the latest search builds the list.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"
#include "modules/working_hours/records/WorkingHoursSearchResultClientDTO.hpp"

namespace Engine {
class SceneObject;
}
namespace Nimbrel::UI::Controls {
class ButtonControl;
class WorkingHoursButtonTemplate;
}  // namespace Nimbrel::UI::Controls
namespace Nimbrel::UI::Lists {
class ListAnimation;
}
namespace Orvalis::Controls {
class ScrollViewControl;
}
namespace Orvalis::UI::Controls {
class SearchBarControl;
}

namespace Orvalis::UI::Windows {

class WorkingHoursLocationsWindow : public Nimbrel::UI::Views::Window {
public:
    using Row = Nimbrel::UI::Controls::WorkingHoursButtonTemplate;
    using StorePointer = std::shared_ptr<Database::Models::RetailerStore>;
    using PlacePointer = std::shared_ptr<Views::WorkingHours::PlaceClientDTO>;
    using LocationCallback = std::function<void(const std::optional<std::string>&)>;
    using StoreCallback = std::function<void(StorePointer)>;

    // Set on the screen resource.
    Engine::Ref<UI::Controls::SearchBarControl> searchBar;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> myLocationButton;
    std::string buttonTemplate;  // the row's screen resource
    Engine::Ref<Engine::SceneObject> noResults;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;

    std::vector<Engine::Ref<Row>> buttons;
    LocationCallback onLocationChangedCallback;
    StoreCallback onStoreChangedCallback;
    bool showSundayOnly = false;

    // Opens with the search field holding `currentLocation` (without bold tags) and its results.
    void Open(const std::optional<std::string>& currentLocation, bool showSundayOnly, LocationCallback onLocationChanged,
              StoreCallback onStoreChanged, bool fade);
    using Window::Open;
    void Refresh(const std::string& searchText);
    void Clear();
    void OnMyLocationButtonClickEventHandler();

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlaceTapped(PlacePointer place);
    void OnStoreTapped(StorePointer store);

    int generation_ = 0;
    std::shared_ptr<Views::WorkingHours::WorkingHoursSearchResultClientDTO> shown_;
};

}  // namespace Orvalis::UI::Windows
