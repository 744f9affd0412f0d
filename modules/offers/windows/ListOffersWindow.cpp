/*
 * Fills the window with rows made by the builder under the scroll content, each initialized with
 * the retailer and its own offer. The rows are kept as Refs, so Controls can pass over those that
 * are gone.
 */
#include "modules/offers/windows/ListOffersWindow.hpp"

#include <string>

#include "data/models/Offer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "modules/offers/controls/OfferControl.hpp"

namespace Orvalis::UI::Windows {

void ListOffersWindow::Awake() {
    Window::Awake();
    if (OfferControl* row = controlTemplate.Get()) row->Object()->SetActive(false);
}

void ListOffersWindow::Open(std::shared_ptr<Database::Models::Retailer> retailer,
                            const std::vector<std::shared_ptr<Database::Models::Offer>>& offers, bool fade) {
    Window::Open(fade);
    // The old rows go before the check for a builder and content, so a window that can build
    // nothing opens empty instead of with the previous retailer's offers.
    for (auto& row : controls)
        if (OfferControl* live = row.Get()) Engine::Destroy(live->Object());
    controls.clear();
    auto* view = scrollView.Get();
    Engine::RectTransform* content = view ? view->Content() : nullptr;
    if (!controlBuilder || !content) return;
    for (const auto& offer : offers) {
        OfferControl* row = controlBuilder(content->Object());
        // A failed row takes no number: if the second of three fails, the names are OfferRow1 and
        // OfferRow2.
        if (!row) continue;
        controls.emplace_back(row);
        // Numbered, so that each row can be told apart by its path.
        row->Object()->SetName("OfferRow" + std::to_string(controls.size()));
        row->Initialize(retailer, offer);
        row->Object()->SetActive(true);
    }
}

std::vector<OfferControl*> ListOffersWindow::Controls() const {
    std::vector<OfferControl*> live;
    for (const auto& row : controls)
        if (OfferControl* r = row.Get()) live.push_back(r);
    return live;
}

}  // namespace Orvalis::UI::Windows
