#pragma once
// The list of one retailer's catalogues, one row per catalogue, rebuilt at each opening. Its
// closing drops the rows and the catalogues' first pages, which the next opening downloads
// again.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Orvalis::Controls {
class ScrollViewControl;
}
namespace Orvalis::Database::Models {
class Catalog;
}
class CatalogControl;

namespace Orvalis::UI::Windows {

class ListCatalogsWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the screen resource: the scroll view and the row's screen resource.
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    std::string controlTemplate;

    void Open(const std::vector<std::shared_ptr<Database::Models::Catalog>>& catalogs, bool fade);
    using Window::Open;
    // Destroys the rows and the first pages they showed.
    void Clear();

    // The live rows, in catalogue order.
    std::vector<CatalogControl*> Controls() const;

protected:
    void OnViewClosed() override;

private:
    std::vector<Engine::Ref<CatalogControl>> controls;
};

}  // namespace Orvalis::UI::Windows
