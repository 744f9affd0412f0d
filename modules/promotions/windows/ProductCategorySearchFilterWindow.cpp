/*
 * Gives the base filter window its entries, its filter store and the wording of chosen names.
 * Refresh builds the toggles, and rebuildOnOpen_ decides who calls it: closing sets the flag,
 * OnEnable refreshes and thereby clears it, and OnViewOpened refreshes only if it is still set.
 */
#include "modules/promotions/windows/ProductCategorySearchFilterWindow.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/ProductCategory.hpp"
#include "modules/promotions/controller/PromotionsController.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Windows {

void ProductCategorySearchFilterWindow::OnEnable() {
    PromotionsSearchFilterWindow::OnEnable();
    Refresh();
}

void ProductCategorySearchFilterWindow::OnViewOpened() {
    PromotionsSearchFilterWindow::OnViewOpened();
    // After a normal reopening OnEnable has already cleared the flag, so the toggles aren't built
    // twice.
    if (rebuildOnOpen_) Refresh();
}

void ProductCategorySearchFilterWindow::Close(bool fade) {
    PromotionsSearchFilterWindow::Close(fade);
    rebuildOnOpen_ = true;
}

void ProductCategorySearchFilterWindow::ApplyAndClose(bool fade) {
    PromotionsSearchFilterWindow::ApplyAndClose(fade);
    // Set here as well, so the rebuild doesn't depend on whether the base class applies and closes
    // by way of Close.
    rebuildOnOpen_ = true;
}

// Points at the manager's own filters, not a copy, so changes made through it are seen by other
// users of the manager. Null without a manager.
PromotionsSearchFilterWindow::Filters* ProductCategorySearchFilterWindow::Dictionary() const {
    auto* manager = Views::Promotions::PromotionsFavoritesManager::Instance.Get();
    return manager ? &manager->ProductCategorySearchFilters : nullptr;
}

// The names are joined with ";", formatted as one text, and each ";" left is then turned into ",
// ". A ";" inside a name is replaced too. No names give an empty joined text, one name gets no
// separator.
std::string ProductCategorySearchFilterWindow::JoinNames(const std::vector<std::string>& names) const {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) joined += (i ? ";" : "") + names[i];
    std::string formatted = EventLogging::AnalyticsEvent::ToFormat(joined);
    std::string value;
    for (char c : formatted) value += c == ';' ? std::string(", ") : std::string(1, c);
    return value;
}

void ProductCategorySearchFilterWindow::Refresh() {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    const bool english = localization && localization->CurrentLocale() == ApplicationManagement::Locale::EN;
    std::vector<Entry> entries;
    auto* controller = Views::Promotions::PromotionsController::Instance.Get();
    // Without the start-up record the list stays empty and is still built. Each entry also carries
    // the English name whatever the app language.
    if (controller && controller->Data)
        for (const auto& category : controller->Data->ProductCategories)
            if (category) entries.push_back({category->Id, english ? category->NameEn : category->NameHr, category->NameEn});
    Build(entries);
    FinishBuild();
    rebuildOnOpen_ = false;
}

}  // namespace Orvalis::UI::Windows
