/*
 * Wires up the tab of owned cards: the add button leads to tab 1 of the tab group, and enabling
 * the grid requests the tab's tutorial and logs the visit. Loading and showing the cards is left
 * to LoyaltyCardsGridView.
 */
#include "modules/loyalty/views/LoyaltyHomeView_MyCardsView.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TabGroup.hpp"
#include "shell/app/WindowsController.hpp"

namespace Orvalis::UI::Views::Loyalty {

void LoyaltyHomeView_MyCardsView::Awake() {
    // The base class has its own Awake, which would not run without this call.
    LoyaltyCardsGridView::Awake();
    if (auto* add = addButton.Get()) add->OnClick().AddListener(this, [this] {
        if (auto* tabs = tabGroup.Get()) tabs->ShowTab(1);
    });
}

void LoyaltyHomeView_MyCardsView::OnGridEnabled() {
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get())
        windows->ShowOnboarding("LoyaltyMyCards", {ApplicationManagement::Tutorial("Loyalty.MyCards")}, false, {});
    EventLogging::AnalyticsEvent::Log("loyalty_module", "cards_tab", "owned");
}

}  // namespace Orvalis::UI::Views::Loyalty
