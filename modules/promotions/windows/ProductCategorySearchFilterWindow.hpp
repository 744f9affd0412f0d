#pragma once
// The product-category filter of the promotions list: one toggle per category of the module's
// start-up record, named in the app language, built each time the window is shown.
#include "modules/promotions/windows/PromotionsSearchFilterWindow.hpp"

namespace Orvalis::UI::Windows {

class ProductCategorySearchFilterWindow : public PromotionsSearchFilterWindow {
public:
    void Refresh();

    void Close(bool fade) override;
    void ApplyAndClose(bool fade) override;

    // Component
    void OnEnable() override;

protected:
    // Opened again during its closing fade the window was never disabled: it builds here then.
    void OnViewOpened() override;
    Filters* Dictionary() const override;
    const char* EventName() const override { return "search_filter_categories"; }
    std::string JoinNames(const std::vector<std::string>& names) const override;

private:
    bool rebuildOnOpen_ = false;
};

}  // namespace Orvalis::UI::Windows
