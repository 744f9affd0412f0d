/*
 * Puts the banner up at once but holds the store focus back until the map is ready.
 */
#include "modules/working_hours/views/WorkingHoursHomeView_AllView.hpp"

#include <utility>

#include "engine/core/SceneObject.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"

namespace Orvalis::UI::Views::WorkingHours {

void WorkingHoursHomeView_AllView::ForceStartMap(StorePointer store) {
    ActivateBanner();
    // The callback owns its pointer to the store, because it may run after this call has returned.
    WhenMapReady([this, store = std::move(store)] { RefreshStore(store, true); });
}

void WorkingHoursHomeView_AllView::ForceStartBanner() {
    auto* banner = promotionControl.Get();
    if (!banner || banner->IsInitialized()) return;
    ActivateBanner();
}

}  // namespace Orvalis::UI::Views::WorkingHours
