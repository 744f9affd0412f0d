/*
 * Wires up the tab of owned apps: Awake makes the add button switch the tab group to tab 1, and
 * OnGridEnabled requests the tab's tutorial and logs the visit. The grid itself comes from
 * LoyaltyCardsGridView.
 */
#include "modules/loyalty/views/LoyaltyHomeView_MyAppsView.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TabGroup.hpp"
#include "shell/app/WindowsController.hpp"

namespace Orvalis::UI::Views::Loyalty {

void LoyaltyHomeView_MyAppsView::Awake() {
    LoyaltyCardsGridView::Awake();
    // The tab group is looked up at the click, so a group that is gone by then is simply skipped.
    if (auto* add = addButton.Get()) add->OnClick().AddListener(this, [this] {
        if (auto* tabs = tabGroup.Get()) tabs->ShowTab(1);
    });
}

void LoyaltyHomeView_MyAppsView::OnGridEnabled() {
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get())
        windows->ShowOnboarding("LoyaltyMyApps", {ApplicationManagement::Tutorial("Loyalty.MyApps")}, false, {});
    EventLogging::AnalyticsEvent::Log("loyalty_module", "apps_tab", "owned");
}

}  // namespace Orvalis::UI::Views::Loyalty
