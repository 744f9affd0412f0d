/*
 * Fills a reusable list tile from a retailer's group of offers and handles taps on it. Initialize
 * is the entry point and may be called again with another group: it ends the wait for the old
 * logo, stores the new group, then sets marks, text and icons from it. The logo may come later,
 * through a subscription that ends in ShowLogo. The click handlers read the stored group at the
 * moment of the tap. The list of logged retailer ids is static, so the tiles share it.
 */
#include "modules/offers/controls/OfferGroupControl.hpp"

#include <algorithm>
#include <utility>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/Offer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/offers/controls/ExpiresSoonIcon.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/offers/windows/ListOffersWindow.hpp"
#include "modules/offers/windows/OfferWindow.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::Controls {

using Database::Models::Offer;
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

// Falls back to the key itself when there is no localization controller, so a label reads "Store"
// rather than being blank.
std::string Localized(const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("OffersModule", entry) : entry;
}

// Null entries count as not matching, and an empty group gives false.
template <class P>
bool AnyOffer(const OfferGroupControl::Group& group, P predicate) {
    return std::any_of(group.Offers.begin(), group.Offers.end(),
                       [&](const std::shared_ptr<Offer>& offer) { return offer && predicate(*offer); });
}

std::string ModuleTag() {
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    return app ? app->CurrentModuleTag() : "root";
}

// The offer fields stay unset here; OnClick fills them in for the event about a single offer.
AnalyticsEventDetails RetailerDetails(const Retailer& retailer) {
    AnalyticsEventDetails details;
    details.clientId = retailer.ClientId;
    details.retailerId = retailer.Id;
    details.retailerName = retailer.Name;
    return details;
}

ApplicationManagement::WindowsController* Windows() { return ApplicationManagement::WindowsController::Instance.Get(); }

}  // namespace

// The listeners look up the group when they fire, so rebinding the tile in Initialize needs no new
// ones.
void OfferGroupControl::Awake() {
    Control::Awake();
    if (Engine::Button* tap = button.Get()) tap->onClick.AddListener([this] { OnClick(); });
    if (auto* favorite = favoritesButton.Get()) favorite->OnClick().AddListener([this] { OnFavoriteClick(); });
}

// A kind appears once however many offers have it, and one offer can add several. A group with a
// store coupon and an online-store offer gives the words for Store, OnlineStore and Coupon, in
// that order, joined by ", ".
std::string OfferGroupControl::KindsLine(const Group& group) {
    std::vector<std::string> kinds;
    if (AnyOffer(group, [](const Offer& o) { return o.IsShoppingCenter; })) kinds.push_back(Localized("ShoppingCenter"));
    if (AnyOffer(group, [](const Offer& o) { return o.IsStore; })) kinds.push_back(Localized("Store"));
    if (AnyOffer(group, [](const Offer& o) { return o.IsOnlineStore; })) kinds.push_back(Localized("OnlineStore"));
    if (AnyOffer(group, [](const Offer& o) { return o.IsCoupon; })) kinds.push_back(Localized("Coupon"));
    if (AnyOffer(group, [](const Offer& o) { return o.IsSeason; })) kinds.push_back(Localized("Season"));
    if (kinds.empty()) return " ";
    std::string line = kinds[0];
    for (std::size_t i = 1; i < kinds.size(); ++i) line += ", " + kinds[i];
    return line;
}

void OfferGroupControl::Initialize(std::shared_ptr<Group> offerGroup, std::optional<std::string> storyTypeNameOverride) {
    // A recycled tile must not take the logo of the group it showed before.
    StopWaitingForLogo();
    // The indicator stays on until ShowLogo runs, or until a branch below finds that there is no
    // logo to come.
    ShowIndicator(loadingIndicator, true);
    group = std::move(offerGroup);

    // Without a group the tile is blanked piece by piece, because a reused tile still carries the
    // marks, text and picture of its last group.
    if (!group) {
        SetShown(topOfferBackground, false);
        SetShown(topOfferForeground, false);
        SetShown(sponsoredOfferBackground, false);
        SetShown(sponsoredOfferForeground, false);
        ShowIndicator(loadingIndicator, false);
        if (Engine::Image* image = logo.Get()) image->SetEnabled(false);
        if (auto* text = detailsText.Get()) text->SetText("");
        ShowFavorite(false);
        if (ExpiresSoonIcon* icon = expiresSoonIcon.Get()) icon->Init(false, false);
        return;
    }

    Retailer* retailer = group->Retailer.get();
    // Hides the previous retailer's picture until the new one can be shown.
    if (Engine::Image* image = logo.Get()) image->SetEnabled(false);
    if (retailer) {
        // The image is tested after the request, so a logo that is already present is shown at
        // once and no subscription is made.
        retailer->DownloadLogoImage();
        if (retailer->LogoImage) {
            ShowLogo(*retailer);
        } else {
            logoRetailer_ = retailer;
            logoConnection_ = retailer->OnLogoImageReady.Subscribe(this, [this] {
                // The retailer is read first because StopWaitingForLogo clears logoRetailer_. The
                // comparison with the current group keeps a logo off a tile that now shows another
                // retailer.
                Retailer* waitedFor = logoRetailer_.Get();
                StopWaitingForLogo();
                if (waitedFor && group && group->Retailer.get() == waitedFor) ShowLogo(*waitedFor);
            });
        }
    } else {
        // A group without a retailer has no logo to wait for.
        ShowIndicator(loadingIndicator, false);
    }

    // One matching offer is enough to mark the whole tile, and a tile can carry both marks.
    bool top = AnyOffer(*group, [](const Offer& o) { return o.IsTopOffer; });
    bool sponsored = AnyOffer(*group, [](const Offer& o) { return o.IsSponsored; });
    SetShown(topOfferBackground, top);
    SetShown(topOfferForeground, top);
    SetShown(sponsoredOfferBackground, sponsored);
    SetShown(sponsoredOfferForeground, sponsored);

    // An empty override counts as no override, so the kinds line is still built from the offers.
    std::string kinds = storyTypeNameOverride && !storyTypeNameOverride->empty() ? *storyTypeNameOverride
                                                                                 : KindsLine(*group);
    // With 3 offers and the sale text "40%", the first line ends in ": 3", the second shows "40%"
    // in red, and the kinds line follows. The count is the size of the vector, null entries
    // included.
    if (auto* text = detailsText.Get())
        text->SetText("<b>" + Localized("OffersCount") + ": " + std::to_string(group->Offers.size()) + "</b>\n<b>" +
                      Localized("Sale") + ": <color=red>" + group->MaxSalePercentageDescriptionHeader +
                      "</color></b>\n" + kinds);

    // Read once, so the toggle and the icon get the same answer.
    bool favorite = IsFavorite();
    ShowFavorite(favorite);
    if (ExpiresSoonIcon* icon = expiresSoonIcon.Get()) icon->Init(group->HasSoonExpiringOffer, favorite);

    // Scrolling back to a retailer binds a tile to it again, but its id is then found here and it
    // is not logged twice. ClearShownIds starts the count afresh.
    if (retailer && std::find(shownIds.begin(), shownIds.end(), retailer->Id) == shownIds.end()) {
        shownIds.push_back(retailer->Id);
        AnalyticsEvent::Log("offers_module", "retailers_scroll", "[" + retailer->Name + "]", RetailerDetails(*retailer));
    }

    for (const auto& offer : group->Offers)
        if (offer) offer->DownloadImage();
}

void OfferGroupControl::OnClick() {
    if (!group) return;
    Retailer* retailer = group->Retailer.get();
    auto* windows = Windows();
    // An empty group also takes this path and opens the list, so index 0 exists in the code below.
    if (group->Offers.size() != 1) {
        if (retailer)
            AnalyticsEvent::Log(ModuleTag(), "retailer_window_open", retailer->Name, RetailerDetails(*retailer));
        if (auto* window = windows ? windows->GetWindow<UI::Windows::ListOffersWindow>() : nullptr)
            window->Open(group->Retailer, group->Offers, true);
        return;
    }
    const std::shared_ptr<Offer>& offer = group->Offers[0];
    if (!offer) return;
    // The block dereferences the retailer, so it depends on CanLog refusing a null one. The offer
    // window opens whether or not anything is logged.
    if (UI::Windows::OfferWindow::CanLog(retailer, *offer)) {
        AnalyticsEvent::Log(ModuleTag(), "retailer_window_open", retailer->Name, RetailerDetails(*retailer));
        AnalyticsEventDetails details = RetailerDetails(*retailer);
        details.offerId = offer->Id;
        details.offerName = offer->Name;
        AnalyticsEvent::Log("offers_module", "offer_window_open", UI::Windows::OfferWindow::AnalyticsValue(retailer, *offer),
                            details);
    }
    if (auto* window = windows ? windows->GetWindow<UI::Windows::OfferWindow>() : nullptr)
        window->Open(group->Retailer, offer, true);
}

void OfferGroupControl::OnFavoriteClick() {
    Retailer* retailer = group ? group->Retailer.get() : nullptr;
    auto* favorites = User::OffersFavoritesManager::Instance.Get();
    if (!retailer || !favorites) return;
    // The new state is worked out before the manager changes, because the log entry, the update
    // and the display all depend on it.
    bool nowFavorite = !favorites->Contains(retailer->Id);
    AnalyticsEvent::Log(ModuleTag(), nowFavorite ? "retailer_favorited" : "retailer_unfavorited", retailer->Name,
                        RetailerDetails(*retailer));
    if (nowFavorite)
        favorites->AddToFavorite(retailer->Id);
    else
        favorites->RemoveFromFavorite(retailer->Id);
    ShowFavorite(nowFavorite);
    if (ExpiresSoonIcon* icon = expiresSoonIcon.Get()) icon->SetFavorite(nowFavorite);
}

// The null test comes first because a tile with an unset rect would otherwise match a null
// argument.
void OfferGroupControl::PlayExpiresSoonAnimation(Engine::RectTransform* shownMember) {
    if (shownMember && shownMember == rect.Get()) PlayExpiresSoonAnimation();
}

void OfferGroupControl::PlayExpiresSoonAnimation() {
    if (!group) return;
    if (ExpiresSoonIcon* icon = expiresSoonIcon.Get()) icon->Init(group->HasSoonExpiringOffer, IsFavorite());
}

bool OfferGroupControl::IsFavorite() const {
    auto* favorites = User::OffersFavoritesManager::Instance.Get();
    return favorites && group && group->Retailer && favorites->Contains(group->Retailer->Id);
}

void OfferGroupControl::ShowFavorite(bool favorite) {
    if (auto* toggle = favoritesButton.Get()) toggle->SetActive(favorite);
}

// The indicator goes off even when the tile has no image element, so it cannot keep spinning after
// the logo has arrived.
void OfferGroupControl::ShowLogo(const Retailer& retailer) {
    if (Engine::Image* image = logo.Get()) {
        image->SetSprite(retailer.LogoImage);
        image->SetEnabled(true);
    }
    ShowIndicator(loadingIndicator, false);
}

// Can be called when nothing is awaited: it then just resets the two fields. Rebinding, the logo
// callback and destruction all go through here.
void OfferGroupControl::StopWaitingForLogo() {
    if (Retailer* retailer = logoRetailer_.Get()) retailer->OnLogoImageReady.Unsubscribe(logoConnection_);
    logoRetailer_ = nullptr;
    logoConnection_ = 0;
}

void OfferGroupControl::OnDestroy() {
    // The logo callback captures this tile, so the subscription must end before the tile goes
    // away.
    StopWaitingForLogo();
    Control::OnDestroy();
}

}  // namespace Orvalis::Controls
