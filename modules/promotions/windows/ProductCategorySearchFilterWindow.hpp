#pragma once
// The product-category filter of the promotions list: one toggle per category of the module's
// start-up record, named in the app language, built each time the window is shown.
#include "modules/promotions/windows/PromotionsSearchFilterWindow.hpp"

namespace Orvalis::UI::Windows {

class ProductCategorySearchFilterWindow : public PromotionsSearchFilterWindow {
public:
    void Refresh();

    // Component
    void OnEnable() override;

protected:
    Filters* Dictionary() const override;
    const char* EventName() const override { return "search_filter_categories"; }
    std::string JoinNames(const std::vector<std::string>& names) const override;
};

}  // namespace Orvalis::UI::Windows
