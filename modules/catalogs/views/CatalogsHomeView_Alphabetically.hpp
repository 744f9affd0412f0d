#pragma once
// Every retailer's catalogue block in one paged list under letter headings, narrowed by the
// categories chosen in the side menu, with the module's banner above it.
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "modules/catalogs/views/CatalogsPagedListView.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Orvalis::UI::Controls {
class PromotionControl;
class SideMenu;
}  // namespace Orvalis::UI::Controls

namespace Orvalis::UI::Views::Catalogs {

class CatalogsHomeView;

class CatalogsHomeView_Alphabetically : public CatalogsPagedListView {
public:
    // Set on the screen resource.
    Engine::Ref<Controls::PromotionControl> promotionControl;  // optional
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> sideMenuToggleButton;
    Engine::Ref<Controls::SideMenu> sideMenu;
    Engine::Ref<CatalogsHomeView> homeView;  // the view holding this tab

    // The sponsored blocks under `sponsored`, then `header` once and a heading per first
    // letter, in the order the blocks came. A retailer without a name stays under the current
    // heading.
    static Rows BuildRows(const std::vector<std::shared_ptr<Group>>& groups, const std::string& sponsored,
                          const std::string& header);
    // The name's first character upper-cased; empty for an empty name.
    static std::string FirstLetter(const std::string& name);

    void OnSideMenuChanged();
    void OnToggleButtonClicked();

    void Open(bool fade) override;
    void Close(bool fade) override;

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnViewOpened() override;
    std::vector<int> Categories() const override;
    Rows BuildRows() const override;

private:
    Engine::Routine FillBannerWhenDataArrives();
};

}  // namespace Orvalis::UI::Views::Catalogs
