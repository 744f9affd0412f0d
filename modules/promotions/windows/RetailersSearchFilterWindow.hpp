#pragma once
// The retailer filter of the promotions list: one toggle per retailer with its logo (a loading
// indicator until the logo arrives), built each time the window opens.
#include <memory>
#include <vector>

#include "modules/promotions/windows/PromotionsSearchFilterWindow.hpp"

namespace Orvalis::Database::Models {
class Retailer;
}

namespace Orvalis::UI::Windows {

class RetailersSearchFilterWindow : public PromotionsSearchFilterWindow {
public:
    using Retailers = std::vector<std::shared_ptr<Database::Models::Retailer>>;

    // Remembers the retailers and opens the window; the list is built once it is open.
    void Open(Retailers retailers, bool fade);
    using PromotionsSearchFilterWindow::Open;

    const Retailers& ListedRetailers() const { return retailers; }
    void Refresh();

protected:
    void OnViewOpened() override;
    Filters* Dictionary() const override;
    const char* EventName() const override { return "search_filter_retailers"; }
    std::string JoinNames(const std::vector<std::string>& names) const override;
    void AfterStore() override { retailers.clear(); }

private:
    Retailers retailers;
};

}  // namespace Orvalis::UI::Windows
