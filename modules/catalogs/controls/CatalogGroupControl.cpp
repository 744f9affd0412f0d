/*
 * Shows one retailer's block in a recyclable tile and reacts to taps on it. Initialize resets the
 * tile, takes the new group, fills it and either shows the logo or waits for its ready event.
 * While enabled, the tile also listens for locale changes and rewrites its text. Taps open the
 * list window or change the favourites, both with an analytics event logged first. The list of
 * logged retailers is static, so all tiles share it.
 */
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
#include "modules/catalogs/views/CatalogsFavoritesView.hpp"
#include "modules/catalogs/views/CatalogsHomeView_Category.hpp"
#include "modules/catalogs/views/CatalogsSearchView.hpp"
#include "modules/catalogs/windows/ListCatalogsWindow.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::Controls {

using Database::Models::Retailer;
using EventLogging::AnalyticsEvent;
using EventLogging::AnalyticsEventDetails;

namespace {

void SetShown(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (Engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

void ShowIndicator(const Engine::Ref<UI::Misc::LoadingIndicator>& indicator, bool shown) {
    if (UI::Misc::LoadingIndicator* i = indicator.Get()) i->Show(shown);
}

// Croatian is also the fallback when there is no localization controller; every locale other than
// HR gets the English label.
std::string CatalogCountLabel() {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    bool croatian = !localization || localization->CurrentLocale() == ApplicationManagement::Locale::HR;
    return croatian ? "Broj kataloga" : "Number of catalogs";
}

// Without a favourites manager no retailer counts as a favourite.
bool IsFavorite(int retailerId) {
    auto* favorites = User::CatalogsFavoritesManager::Instance.Get();
    return favorites && favorites->Contains(retailerId);
}

// Falls back to "root" when there is no application controller, so taps are still logged under
// some module.
std::string ModuleTag() {
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    return app ? app->CurrentModuleTag() : "root";
}

AnalyticsEventDetails RetailerDetails(const Retailer& retailer) {
    AnalyticsEventDetails details;
    details.clientId = retailer.ClientId;
    details.retailerId = retailer.Id;
    details.retailerName = retailer.Name;
    return details;
}

// A view the module does not have counts as not open.
template <class V>
bool IsOpenIn(const ApplicationManagement::Modules::Module& module) {
    V* view = module.GetView<V>();
    return view && view->IsOpen();
}

}  // namespace

void CatalogGroupControl::Initialize(std::shared_ptr<Group> catalogGroup) {
    // A recycled tile must not take the logo of the block it showed before.
    StopWaitingForLogo();
    // The marks go off before the group is looked at, so an empty tile cannot keep those of its
    // earlier block.
    SetShown(_sponsoredBackgroundRoot, false);
    SetShown(_sponsoredForegroundRoot, false);
    ShowIndicator(loadingIndicator, true);
    group = std::move(catalogGroup);

    // A missing group and a group without a retailer take the same path: indicator, logo, text and
    // favourite button are all cleared, and nothing is logged.
    Retailer* retailer = group ? group->Retailer.get() : nullptr;
    if (!retailer) {
        ShowIndicator(loadingIndicator, false);
        if (auto* favorite = favoritesButton.Get()) {
            // Two separate switches: the control's SetActive sets the favourite state, while the
            // object's SetActive shows or hides the whole button.
            favorite->SetActive(false);
            favorite->Object()->SetActive(false);
        }
        if (Engine::Image* image = logo.Get()) image->SetEnabled(false);
        if (auto* text = info.Get()) text->SetText("");
        return;
    }

    bool marks = group->IsSponsored && SponsoredMarksWanted();
    SetShown(_sponsoredBackgroundRoot, marks);
    SetShown(_sponsoredForegroundRoot, marks);

    // Brings the button back if an earlier empty block hid it.
    if (auto* favorite = favoritesButton.Get()) favorite->Object()->SetActive(true);
    if (Engine::Image* image = logo.Get()) image->SetEnabled(false);
    // Asked for before the check below, so a logo already loaded appears at once and only a
    // missing one leads to a subscription.
    retailer->DownloadLogoImage();
    if (retailer->LogoImage) {
        ShowLogo(*retailer);
    } else {
        logoRetailer_ = retailer;
        logoConnection_ = retailer->OnLogoImageReady.Subscribe(this, [this] {
            // Read first, because StopWaitingForLogo clears the reference. The group is then
            // compared again, so the logo is drawn only if the tile still shows that retailer.
            Retailer* waitedFor = logoRetailer_.Get();
            StopWaitingForLogo();
            if (waitedFor && group && group->Retailer.get() == waitedFor) ShowLogo(*waitedFor);
        });
    }

    ShowInfo();
    if (auto* favorite = favoritesButton.Get()) favorite->SetActive(IsFavorite(retailer->Id));

    // Scrolling back to a retailer does not log it again: showing 5, 8 and 5 logs two events,
    // until ClearShownIds empties the list.
    if (std::find(shownIds.begin(), shownIds.end(), retailer->Id) == shownIds.end()) {
        shownIds.push_back(retailer->Id);
        EventLogging::AnalyticsEventDetails details;
        details.clientId = retailer->ClientId;
        details.retailerId = retailer->Id;
        details.retailerName = retailer->Name;
        EventLogging::AnalyticsEvent::Log("catalogs_module", "retailers_scroll", "[" + retailer->Name + "]", details);
    }
}

// Needs the catalogues module to be current and its category, search or favourites view to be
// open. With no current module host the answer is no.
bool CatalogGroupControl::SponsoredMarksWanted() {
    if (ModuleTag() != "catalogs_module") return false;
    auto* module = Nimbrel::UI::Views::IModuleHost::Current();
    if (!module) return false;
    using namespace UI::Views::Catalogs;
    return IsOpenIn<CatalogsHomeView_Category>(*module) || IsOpenIn<CatalogsSearchView>(*module) ||
           IsOpenIn<CatalogsFavoritesView>(*module);
}

// Gives for example "<b>Shop</b>", then on a second line "Number of catalogs: 3". The count is the
// size of the group's list, so null entries would be counted too.
void CatalogGroupControl::ShowInfo() {
    Retailer* retailer = group ? group->Retailer.get() : nullptr;
    auto* text = info.Get();
    if (!retailer || !text) return;
    text->SetText("<b>" + retailer->Name + "</b>\n" + CatalogCountLabel() + ": " + std::to_string(group->Catalogs.size()));
}

// Click listeners are added once here, while the locale subscription follows enabling and
// disabling.
void CatalogGroupControl::Awake() {
    Control::Awake();
    if (auto* favorite = favoritesButton.Get()) favorite->OnClick().AddListener([this] { OnFavoriteClick(); });
    if (Engine::Button* tap = button.Get()) tap->onClick.AddListener([this] { OnClick(); });
}

void CatalogGroupControl::OnEnable() {
    Control::OnEnable();
    if (auto* localization = ApplicationManagement::LocalizationController::Instance.Get()) {
        // Dropping earlier subscriptions first keeps it to one, even if enabling runs twice
        // without a disable between.
        localization->OnLocaleChanged.UnsubscribeAll(this);
        localization->OnLocaleChanged.Subscribe(this, [this](ApplicationManagement::Locale) { OnLocaleChanged(); });
    }
    // A favourite changed in another view shows when the tile comes back.
    if (group && group->Retailer)
        if (auto* favorite = favoritesButton.Get()) favorite->SetActive(IsFavorite(group->Retailer->Id));
}

void CatalogGroupControl::OnDisable() {
    if (auto* localization = ApplicationManagement::LocalizationController::Instance.Get())
        localization->OnLocaleChanged.UnsubscribeAll(this);
    Control::OnDisable();
}

// The new locale is not passed on, because ShowInfo looks up the current one when it builds the
// label.
void CatalogGroupControl::OnLocaleChanged() {
    if (group) ShowInfo();
}

// A group without a retailer still logs, with an empty name and default details, and still opens
// its list.
void CatalogGroupControl::OnClick() {
    if (!group) return;
    Retailer* retailer = group->Retailer.get();
    AnalyticsEventDetails details = retailer ? RetailerDetails(*retailer) : AnalyticsEventDetails{};
    AnalyticsEvent::Log(ModuleTag(), "retailer_window_open", retailer ? retailer->Name : std::string(), details);
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (auto* window = windows ? windows->GetWindow<UI::Windows::ListCatalogsWindow>() : nullptr)
        window->Open(group->Catalogs, true);
}

void CatalogGroupControl::OnFavoriteClick() {
    Retailer* retailer = group ? group->Retailer.get() : nullptr;
    auto* favorites = User::CatalogsFavoritesManager::Instance.Get();
    if (!retailer || !favorites) return;
    // Copied because the retailer may go away with the tile once the favourites change.
    const int id = retailer->Id;
    bool wasFavorite = favorites->Contains(id);
    // Logged before the change: removing a favourite may take this very tile away.
    AnalyticsEvent::Log(ModuleTag(), wasFavorite ? "retailer_unfavorited" : "retailer_favorited", retailer->Name,
                        RetailerDetails(*retailer));
    // Tells after the change whether the tile still exists. If it does not, its members must not
    // be touched, so the method returns at once.
    Engine::Ref<CatalogGroupControl> self(this);
    if (wasFavorite)
        favorites->RemoveFromFavorite(id);
    else
        favorites->AddToFavorite(id);
    if (!self) return;
    // Set from the state read before the change, without asking the manager again.
    if (auto* favorite = favoritesButton.Get()) favorite->SetActive(!wasFavorite);
}

void CatalogGroupControl::ShowLogo(const Retailer& retailer) {
    if (Engine::Image* image = logo.Get()) {
        image->SetSprite(retailer.LogoImage);
        image->SetEnabled(true);
    }
    // Runs even when the tile has no logo image, so the indicator does not keep spinning.
    ShowIndicator(loadingIndicator, false);
}

// Ends the pending wait, if there is one. Initialize calls it before taking a new group, so at
// most one logo subscription exists per tile.
void CatalogGroupControl::StopWaitingForLogo() {
    if (Retailer* retailer = logoRetailer_.Get()) retailer->OnLogoImageReady.Unsubscribe(logoConnection_);
    logoRetailer_ = nullptr;
    logoConnection_ = 0;
}

// Both subscriptions capture this and must end before the tile does. The locale one is dropped
// here as well, so teardown does not depend on OnDisable having run.
void CatalogGroupControl::OnDestroy() {
    StopWaitingForLogo();
    if (auto* localization = ApplicationManagement::LocalizationController::Instance.Get())
        localization->OnLocaleChanged.UnsubscribeAll(this);
    Control::OnDestroy();
}

}  // namespace Orvalis::Controls
