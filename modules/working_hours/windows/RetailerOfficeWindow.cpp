/*
 * Fills the window from one store in two passes: it first resets the logo, text, address and
 * button, then fills in what the store offers. A null store therefore leaves a blank window, and a
 * store without a web address leaves the button hidden. The address is kept in a member because
 * the click handler reads it later.
 */
#include "modules/working_hours/windows/RetailerOfficeWindow.hpp"

#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "engine/ui/Image.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "modules/working_hours/windows/WorkingHoursRetailerStoreDetailsWindow.hpp"

namespace Orvalis::UI::Windows {

void RetailerOfficeWindow::Open(const std::shared_ptr<Database::Models::RetailerStore>& store, bool fade) {
    Window::Open(fade);
    if (auto* logo = retailerLogoImage.Get()) {
        logo->SetSprite(nullptr);
        logo->SetEnabled(false);
    }
    if (auto* info = officeInfoText.Get()) info->SetText("");
    url.clear();
    if (auto* button = openUrlButton.Get()) {
        button->Object()->SetActive(false);
        // A listener is added below on each opening with a web address; without this removal one
        // click would open the page several times.
        button->OnClick().RemoveAllListeners();
    }
    if (!store) return;

    Database::Models::Retailer* retailer = store->Retailer.Get();
    if (auto* logo = retailerLogoImage.Get()) {
        logo->SetSprite(retailer ? retailer->LogoImage : nullptr);
        logo->SetEnabled(true);
    }
    if (auto* info = officeInfoText.Get())
        info->SetText("<b>" + (retailer ? retailer->Name : std::string()) + "</b>\n" + store->Name + "\n" + store->Address +
                      "\n" + store->City + "\n\n<b>Radno vrijeme:</b>\n" + store->OpenHoursMonday + "\n" +
                      store->OpenHoursSunday);
    if (!WorkingHoursRetailerStoreDetailsWindow::IsWebAddress(store->WebPageUrl)) return;
    // The check above judges the trimmed text, so the trimmed text is also what gets stored and
    // opened.
    url = ExtensionMethods::TryTrim(store->WebPageUrl);
    if (auto* button = openUrlButton.Get()) {
        button->Object()->SetActive(true);
        button->OnClick().AddListener(this, [this] { OnOpenUrlButtonClick(); });
    }
}

void RetailerOfficeWindow::OnOpenUrlButtonClick() {
    if (url.find_first_not_of(" \t\r\n") == std::string::npos) return;
    Engine::ExternalOpener::Open(url);
}

}  // namespace Orvalis::UI::Windows
