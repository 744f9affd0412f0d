#pragma once
// What the module's two map views share: the store map borrowed from the controller and moved
// under the view's holder, the place or store it is focused on, the selected retailer filter
// passed with every map request, the banner, and the filter, search and details windows they
// open. A view destroys the map when it is disabled only while the map is still under its own
// holder: the other map view may have taken it over meanwhile.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/json/DateTime.hpp"
#include "framework/views/View.hpp"

namespace Engine {
class RectTransform;
class SceneObject;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Orvalis::UI::Controls {
class PromotionControl;
}
namespace Orvalis::Database::Models {
class RetailerStore;
}

namespace Orvalis::UI::Views::WorkingHours {

class WorkingHoursMap;

class WorkingHoursMapViewBase : public Nimbrel::UI::Views::View {
public:
    using StorePointer = std::shared_ptr<Database::Models::RetailerStore>;

    // Set on the screen resource.
    Engine::Ref<Controls::PromotionControl> promotionControl;  // optional
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> retailersFilterButton;
    Engine::Ref<Engine::RectTransform> mapHolder;

    // The place the map is about; none for the user's position or the forced place.
    std::optional<std::string> currentLocation;
    // While set it wins over currentLocation.
    StorePointer currentStore;

    virtual void Refresh();
    void RefreshStore(StorePointer store, bool openStoreDetails);
    void RefreshLocation(const std::optional<std::string>& location);
    // Refresh now when the map is ready, else once it is.
    void ForceStartMap();
    void ForceChangeGeolocation(const std::string& name, Engine::Vector2 geolocation);
    void ResetForcedGeolocation();
    void Onboarding();

    // The shared map, taken under this view's holder in this view's open-stores mode.
    WorkingHoursMap* Map();
    // Whether the shared map is under this view's holder.
    bool HoldsMap() const;

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The Sunday view shows only the stores open on its day.
    virtual bool ShowSundayOnly() const = 0;
    // The moment the map checks the stores against.
    virtual Engine::DateTime MomentToCheck() = 0;
    // The button that opens the place and store search.
    virtual Nimbrel::UI::Controls::ButtonControl* SearchButton() const = 0;

    void OnViewOpened() override;
    // Shows the banner, filled with the module's special promotions on first use.
    void ActivateBanner();
    void WhenMapReady(std::function<void()> then);

private:
    void OnFiltersOrRadiusApplied();
    void OnMarkerClicked(StorePointer store);
    void OnRetailersFilterButtonClicked();
    void OnSearchButtonClicked();
    void DetachFromMap();

    Engine::Ref<WorkingHoursMap> subscribedMap_;
    Engine::Ref<WorkingHoursMap> readyMap_;
    Engine::Connection readyConnection_ = 0;
};

}  // namespace Orvalis::UI::Views::WorkingHours
