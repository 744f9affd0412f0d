#include "modules/catalogs/controls/CatalogGroupControl.hpp"

#include <algorithm>
#include <string>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::Controls {

using Database::Models::Retailer;

namespace {

void SetShown(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (Engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

void ShowIndicator(const Engine::Ref<UI::Misc::LoadingIndicator>& indicator, bool shown) {
    if (UI::Misc::LoadingIndicator* i = indicator.Get()) i->Show(shown);
}

std::string CatalogCountLabel() {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    bool croatian = !localization || localization->CurrentLocale() == ApplicationManagement::Locale::HR;
    return croatian ? "Broj kataloga" : "Number of catalogs";
}

bool IsFavorite(int retailerId) {
    auto* favorites = User::CatalogsFavoritesManager::Instance.Get();
    if (!favorites) return false;
    const auto& ids = favorites->catalogFavorites;
    return std::find(ids.begin(), ids.end(), retailerId) != ids.end();
}

}  // namespace

void CatalogGroupControl::Initialize(std::shared_ptr<Group> catalogGroup) {
    // A recycled tile must not take the logo of the block it showed before.
    StopWaitingForLogo();
    SetShown(_sponsoredBackgroundRoot, false);
    SetShown(_sponsoredForegroundRoot, false);
    ShowIndicator(loadingIndicator, true);
    group = std::move(catalogGroup);

    Retailer* retailer = group ? group->Retailer.get() : nullptr;
    if (!retailer) {
        ShowIndicator(loadingIndicator, false);
        if (auto* favorite = favoritesButton.Get()) {
            favorite->SetActive(false);
            favorite->Object()->SetActive(false);
        }
        if (Engine::Image* image = logo.Get()) image->SetEnabled(false);
        if (auto* text = info.Get()) text->SetText("");
        return;
    }

    // The sponsored marks belong to the module's category, search and favourites views only;
    // they stay hidden until the catalogues module provides those views.

    if (auto* favorite = favoritesButton.Get()) favorite->Object()->SetActive(true);
    if (Engine::Image* image = logo.Get()) image->SetEnabled(false);
    retailer->DownloadLogoImage();
    if (retailer->LogoImage) {
        ShowLogo(*retailer);
    } else {
        logoRetailer_ = retailer;
        logoConnection_ = retailer->OnLogoImageReady.Subscribe(this, [this] {
            Retailer* waitedFor = logoRetailer_.Get();
            StopWaitingForLogo();
            if (waitedFor && group && group->Retailer.get() == waitedFor) ShowLogo(*waitedFor);
        });
    }

    if (auto* text = info.Get())
        text->SetText("<b>" + retailer->Name + "</b>\n" + CatalogCountLabel() + ": " +
                      std::to_string(group->Catalogs.size()));
    if (auto* favorite = favoritesButton.Get()) favorite->SetActive(IsFavorite(retailer->Id));

    if (std::find(shownIds.begin(), shownIds.end(), retailer->Id) == shownIds.end()) {
        shownIds.push_back(retailer->Id);
        EventLogging::AnalyticsEventDetails details;
        details.clientId = retailer->ClientId;
        details.retailerId = retailer->Id;
        details.retailerName = retailer->Name;
        EventLogging::AnalyticsEvent::Log("catalogs_module", "retailers_scroll", "[" + retailer->Name + "]", details);
    }
}

void CatalogGroupControl::ShowLogo(const Retailer& retailer) {
    if (Engine::Image* image = logo.Get()) {
        image->SetSprite(retailer.LogoImage);
        image->SetEnabled(true);
    }
    ShowIndicator(loadingIndicator, false);
}

void CatalogGroupControl::StopWaitingForLogo() {
    if (Retailer* retailer = logoRetailer_.Get()) retailer->OnLogoImageReady.Unsubscribe(logoConnection_);
    logoRetailer_ = nullptr;
    logoConnection_ = 0;
}

void CatalogGroupControl::OnDestroy() {
    StopWaitingForLogo();
    Control::OnDestroy();
}

}  // namespace Orvalis::Controls
