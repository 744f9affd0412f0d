#pragma once
// The catalogue category grid: nine buttons that grow in one after another and then take the
// number of catalogues of their category (a category without any is greyed out), and the
// paged list of the category a button opens. Only the answer to the latest count request is
// taken; a failed one tells the user and leaves every button usable.
#include <memory>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "modules/catalogs/records/CatalogsCountPerCategory_ClientDTO.hpp"
#include "modules/catalogs/views/CatalogsPagedListView.hpp"

namespace Engine {
class RectTransform;
}
namespace Nimbrel::UI::Lists {
class ListAnimation;
}
namespace Orvalis::UI::Controls {
class PromotionControl;
}

namespace Orvalis::UI::Views::Catalogs {

class CatalogsCategoryButton;

class CatalogsHomeView_Category : public CatalogsPagedListView {
public:
    using CountGroup = CatalogsCountPerCategory_ClientDTO::Group;

    // Set on the screen resource.
    Engine::Ref<Controls::PromotionControl> promotionControl;
    Engine::Ref<Controls::PromotionControl> promotionControlInList;
    Engine::Ref<Nimbrel::UI::Views::View> listOfCatalogsInSelectedCategory;
    std::vector<Engine::Ref<CatalogsCategoryButton>> categoryButtons;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> gridAnimation;

    // The sponsored blocks under `sponsored`, the others under `header`, each heading once.
    static Rows BuildRows(const std::vector<std::shared_ptr<Group>>& groups, const std::string& sponsored,
                          const std::string& header);

    void RefreshCategoryButtons();
    void OnAnimationComplete(int index, Engine::RectTransform* rect);
    void OnCategoryButtonClickEventHandler(CatalogCategory category);

    int SelectedCategory() const { return selectedCategory; }
    int ButtonAnimationFinishCounter() const { return buttonAnimationFinishCounter; }

    // Component
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;
    std::vector<int> Categories() const override { return {selectedCategory}; }
    Rows BuildRows() const override;

private:
    void OnCounts(unsigned asked, std::vector<std::shared_ptr<CountGroup>> counts);
    void OnCountsError(unsigned asked);
    void CloseList();
    // Every button at its count once all have grown in; at 1 while the counts are unknown
    // because their request failed.
    void EnableWithCounts();
    Engine::Routine FillBannersWhenDataArrives();

    int buttonAnimationFinishCounter = 0;
    std::vector<std::shared_ptr<CountGroup>> countPerCategory;
    int selectedCategory = -1;
    unsigned countGeneration_ = 0;
    bool countsFailed_ = false;
};

}  // namespace Orvalis::UI::Views::Catalogs
