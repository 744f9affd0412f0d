/*
 * Turns a set of retailers into filter toggles and swaps each loading indicator for the logo once
 * that has arrived. Open stores the retailers, and OnViewOpened then calls Refresh, which has the
 * base class build the toggles and pairs them with the retailers by position. AfterStore clears
 * the stored retailers, so a Refresh after that builds from an empty set.
 */
#include "modules/promotions/windows/RetailersSearchFilterWindow.hpp"

#include "data/models/Retailer.hpp"
#include "framework/controls/ToggleControl.hpp"

namespace Orvalis::UI::Windows {

namespace {

std::string JoinWith(const std::vector<std::string>& parts, const std::string& separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? separator : "") + parts[i];
    return joined;
}

}  // namespace

void RetailersSearchFilterWindow::Open(Retailers value, bool fade) {
    // Has to come before the window opens, since Refresh reads this member from OnViewOpened.
    retailers = std::move(value);
    Window::Open(fade);
}

void RetailersSearchFilterWindow::OnViewOpened() {
    PromotionsSearchFilterWindow::OnViewOpened();
    Refresh();
}

PromotionsSearchFilterWindow::Filters* RetailersSearchFilterWindow::Dictionary() const {
    auto* manager = Views::Promotions::PromotionsFavoritesManager::Instance.Get();
    return manager ? &manager->RetailerSearchFilters : nullptr;
}

std::string RetailersSearchFilterWindow::JoinNames(const std::vector<std::string>& names) const {
    // Joined as the backend's lists are, then made readable.
    std::string joined = JoinWith(names, ";");
    std::string value;
    // {"A", "B"} is joined to "A;B" and comes out as "A, B".
    for (char c : joined) value += c == ';' ? std::string(", ") : std::string(1, c);
    return value;
}

void RetailersSearchFilterWindow::Refresh() {
    std::vector<Entry> entries;
    std::vector<Database::Models::Retailer*> listed;
    for (const auto& retailer : retailers) {
        if (!retailer) continue;
        entries.push_back({retailer->Id, retailer->Name, retailer->Name});
        // Filled in step with the entries, nulls skipped in both, so that listed[i] is the
        // retailer of made[i]; this relies on Build returning its toggles in entry order.
        listed.push_back(retailer.get());
    }
    std::vector<ToggleControl*> made = Build(entries);
    for (std::size_t i = 0; i < made.size(); ++i) {
        ToggleControl* toggle = made[i];
        Database::Models::Retailer* retailer = listed[i];
        if (!toggle) continue;
        if (retailer->LogoImage) {
            toggle->SetSprite(retailer->LogoImage);
            toggle->SetLoadingIndicatorState(false);
            continue;
        }
        toggle->SetSprite(nullptr);
        toggle->SetLoadingIndicatorState(true);
        // Owned by the toggle: a rebuild that destroys it drops the wait with it.
        Engine::Ref<Database::Models::Retailer> waited(retailer);
        // The handler needs its own connection to unsubscribe, but Subscribe returns it after the
        // lambda is made; the shared holder is captured first and filled afterwards.
        auto connection = std::make_shared<Engine::Connection>(0);
        *connection = retailer->OnLogoImageReady.Subscribe(toggle, [toggle, waited, connection] {
            Database::Models::Retailer* r = waited.Get();
            if (!r) return;
            r->OnLogoImageReady.Unsubscribe(*connection);
            toggle->SetLoadingIndicatorState(false);
            toggle->SetSprite(r->LogoImage);
        });
    }
    FinishBuild();
}

}  // namespace Orvalis::UI::Windows
