#pragma once
// A search over all of the user's records, whatever their kind: one row per match, scaled in
// one after another. A blank search text shows nothing.
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"
#include "modules/invoices/records/Invoice.hpp"

namespace Nimbrel::UI::Lists {
class ListAnimation;
}
namespace Orvalis::Controls {
class ScrollViewControl;
}
namespace Orvalis::UI::Controls {
class SearchBarControl;
}

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

class InvoiceControl;

class InvoicesSearchView : public Nimbrel::UI::Views::View {
public:
    // Set on the screen resource.
    Engine::Ref<Controls::SearchBarControl> searchBar;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    std::string controlTemplate;  // the row's screen resource
    Engine::Ref<Engine::SceneObject> noResultsText;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;

    void SearchBar_OnSubmitEventHandler(std::string searchText);
    void Clear();
    void Refresh(const std::vector<Invoice>& invoices);

    // The rows shown, in order.
    std::vector<InvoiceControl*> Controls() const;

    // Component
    void Awake() override;

protected:
    void OnViewOpened() override;

private:
    std::vector<Engine::Ref<InvoiceControl>> controls;
};

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
