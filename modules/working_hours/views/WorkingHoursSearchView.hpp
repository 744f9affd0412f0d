#pragma once
// The search tab: places and stores found for a submitted text, places first. A place moves
// the all-stores map there, a store focuses it with the store's details. Only the answer to
// the latest submit builds the list; a blank submit clears it and asks nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"
#include "modules/working_hours/records/WorkingHoursSearchResultClientDTO.hpp"

namespace Engine {
class RectTransform;
class SceneObject;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class WorkingHoursButtonTemplate;
}
namespace Nimbrel::UI::Lists {
class ListAnimation;
}
namespace Orvalis::Controls {
class ScrollViewControl;
}
namespace Orvalis::UI::Controls {
class SearchBarControl;
}

namespace Orvalis::UI::Views::WorkingHours {

class WorkingHoursSearchView : public Nimbrel::UI::Views::View {
public:
    using Row = Nimbrel::UI::Controls::WorkingHoursButtonTemplate;
    using StorePointer = std::shared_ptr<Database::Models::RetailerStore>;
    using PlacePointer = std::shared_ptr<PlaceClientDTO>;

    // Set on the screen resource.
    Engine::Ref<UI::Controls::SearchBarControl> searchBar;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    std::string buttonTemplate;  // the row's screen resource
    Engine::Ref<Engine::SceneObject> noResults;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;

    std::vector<Engine::Ref<Row>> buttons;

    void Refresh(const std::string& searchText);
    void Clear();

    // What the search view and the search window share: one row per place, then one per store
    // that has its retailer and type, under the scroll view's content; scrolled to the top,
    // the no-results object shown when there is no row, the rows animated when `animate`.
    struct SearchList {
        Orvalis::Controls::ScrollViewControl* scrollView = nullptr;
        const std::string* rowResource = nullptr;
        Engine::SceneObject* noResults = nullptr;
        Nimbrel::UI::Lists::ListAnimation* listAnimation = nullptr;
        bool animate = false;
        bool showSundayOnly = false;
    };
    static void ShowResult(WorkingHoursSearchResultClientDTO& result, const SearchList& list,
                           std::vector<Engine::Ref<Row>>& rows, std::function<void(PlacePointer)> onPlace,
                           std::function<void(StorePointer)> onStore);
    static void DestroyRows(std::vector<Engine::Ref<Row>>& rows);
    // A row made from `rowResource` under the scroll view's content and added to `rows`, or
    // null; `shown` makes it active at zero size and adds its rectangle to `rects`.
    static Row* MakeRow(const std::string& rowResource, Orvalis::Controls::ScrollViewControl* scrollView,
                        std::vector<Engine::Ref<Row>>& rows);
    static void ShowRow(Row& row, std::vector<Engine::RectTransform*>& rects);

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnViewOpened() override;

private:
    void OnPlaceTapped(PlacePointer place);
    void OnStoreTapped(StorePointer store);

    int generation_ = 0;
    // The answer shown: its rows' stores find their retailers and types in it.
    std::shared_ptr<WorkingHoursSearchResultClientDTO> shown_;
};

}  // namespace Orvalis::UI::Views::WorkingHours
