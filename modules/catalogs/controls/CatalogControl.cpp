/*
 * Fills a reusable catalogue row and completes it as its pictures arrive. Initialize clears the
 * row, writes the texts, shows each picture that is already loaded and subscribes to the ready
 * event of each that is not. The two waits are kept as a reference and a connection each, and
 * StopWaiting ends both before the row is refilled or destroyed. A click on the button goes
 * through OpenPdf to the module's controller.
 */
#include "modules/catalogs/controls/CatalogControl.hpp"

#include <string>
#include <utility>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/Catalog.hpp"
#include "data/models/Retailer.hpp"
#include "engine/ui/Image.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/catalogs/controller/CatalogsController.hpp"
#include "shell/app/ApplicationController.hpp"

using Orvalis::Database::Models::Retailer;
using Orvalis::EventLogging::AnalyticsEvent;
using Orvalis::EventLogging::AnalyticsEventDetails;

namespace {

void ShowIndicator(const Engine::Ref<Orvalis::UI::Misc::LoadingIndicator>& indicator, bool shown) {
    if (auto* i = indicator.Get()) i->Show(shown);
}

}  // namespace

// The click listener is added here and not in Initialize, which runs again for every refill and
// would stack up listeners.
void CatalogControl::Awake() {
    Component::Awake();
    if (auto* open = openPdfButton.Get()) open->OnClick().AddListener([this] { OpenPdf(); });
}

void CatalogControl::Initialize(std::shared_ptr<Catalog> shown) {
    // Done while catalog still holds the earlier catalogue, before the assignment below can
    // release it.
    StopWaiting();
    ShowIndicator(loadingIndicator, true);
    if (auto* text = nameText.Get()) text->SetText("");
    if (auto* text = descriptionText.Get()) text->SetText("");
    if (Engine::Image* image = retailerLogoImage.Get()) image->SetEnabled(false);
    if (Engine::Image* image = catalogImage.Get()) image->SetEnabled(false);
    catalog = std::move(shown);
    if (!catalog) return;

    // Requested before the check, so a page that is already there is shown at once and only a
    // missing one is waited for.
    catalog->DownloadPage1();
    if (catalog->Page1) {
        ShowPage1(*catalog);
    } else {
        page1Catalog_ = catalog.get();
        // Fires once: it copies the awaited catalogue, unsubscribes and clears the wait, and only
        // then draws. The pointer comparison keeps the picture out of a row that has moved on to
        // another catalogue.
        page1Connection_ = catalog->OnPage1ImageReady.Subscribe(this, [this] {
            Catalog* waitedFor = page1Catalog_.Get();
            if (waitedFor) waitedFor->OnPage1ImageReady.Unsubscribe(page1Connection_);
            page1Catalog_ = nullptr;
            page1Connection_ = 0;
            if (waitedFor && catalog.get() == waitedFor) ShowPage1(*waitedFor);
        });
    }

    if (auto* text = nameText.Get()) text->SetText("<b>" + catalog->Name + "</b>\n" + catalog->GetPromoValidityDateText());
    if (auto* text = descriptionText.Get()) text->SetText(catalog->Description.value_or(""));

    if (Retailer* retailer = catalog->Retailer.get()) {
        // The retailer's tile has started the download already.
        if (retailer->LogoImage) {
            ShowLogo(*retailer);
        } else {
            logoRetailer_ = retailer;
            // Same one-time pattern as for the page, but matched on the retailer, since the logo
            // belongs to it and not to the catalogue.
            logoConnection_ = retailer->OnLogoImageReady.Subscribe(this, [this] {
                Retailer* waitedFor = logoRetailer_.Get();
                if (waitedFor) waitedFor->OnLogoImageReady.Unsubscribe(logoConnection_);
                logoRetailer_ = nullptr;
                logoConnection_ = 0;
                if (waitedFor && catalog && catalog->Retailer.get() == waitedFor) ShowLogo(*waitedFor);
            });
        }
    }

    auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
    std::string module = app ? app->CurrentModuleTag() : std::string();
    // Without a module tag nothing is logged; the row is already filled by now.
    if (module.empty()) return;
    AnalyticsEventDetails details;
    std::string value;
    if (Retailer* retailer = catalog->Retailer.get()) {
        // Retailer "Shop" with catalogue "Summer" gives "[Shop] [Summer]"; without a retailer it
        // is "[/] [Summer]" and the details keep their defaults.
        value = "[" + retailer->Name + "] [" + catalog->Name + "]";
        details.clientId = retailer->ClientId;
        details.retailerId = catalog->RetailerId;
        details.retailerName = retailer->Name;
        details.catalogId = catalog->Id;
        details.catalogName = catalog->Name;
    } else {
        value = "[/] [" + catalog->Name + "]";
    }
    AnalyticsEvent::Log(module, "catalog_scroll", value, details);
}

void CatalogControl::OpenPdf() {
    if (!catalog) return;
    if (auto* controller = Orvalis::UI::Views::Catalogs::CatalogsController::Instance.Get()) controller->Read(catalog);
}

void CatalogControl::ShowPage1(const Catalog& shown) {
    if (Engine::Image* image = catalogImage.Get()) {
        image->SetSprite(shown.Page1);
        image->SetEnabled(true);
    }
    ShowIndicator(loadingIndicator, false);
}

// Leaves the loading indicator alone, as that follows the first page only.
void CatalogControl::ShowLogo(const Retailer& retailer) {
    if (Engine::Image* image = retailerLogoImage.Get()) {
        image->SetSprite(retailer.LogoImage);
        image->SetEnabled(true);
    }
}

// A picture's owner that is already gone reads as null and needs no unsubscribing. With nothing
// pending, the call changes nothing.
void CatalogControl::StopWaiting() {
    if (Catalog* waited = page1Catalog_.Get()) waited->OnPage1ImageReady.Unsubscribe(page1Connection_);
    page1Catalog_ = nullptr;
    page1Connection_ = 0;
    if (Retailer* waited = logoRetailer_.Get()) waited->OnLogoImageReady.Unsubscribe(logoConnection_);
    logoRetailer_ = nullptr;
    logoConnection_ = 0;
}

void CatalogControl::OnDestroy() {
    // The ready handlers capture this, so they must be gone before the row is.
    StopWaiting();
    Component::OnDestroy();
}
