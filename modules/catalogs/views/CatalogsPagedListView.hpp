#pragma once
// What the two paged catalogue lists share (all retailers by letter, and one category): pages
// of "catalogs/get" appended in arrival order, the rows rebuilt from everything received and
// handed to the recycling list, the next page only when the list is pulled past its end, and
// paging ended by an empty page. Each clear starts a new generation: an answer to a request
// made before it is dropped. A failed page tells the user and is asked again at the next pull.
#include <memory>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"
#include "modules/catalogs/records/CatalogsData_ClientDTO.hpp"
#include "modules/lists/MyListItemModel.hpp"

namespace Engine {
class SceneObject;
}
namespace Nimbrel::UI::Lists {
class BasicListAdapter;
class ProductScrollViewControl;
}  // namespace Nimbrel::UI::Lists

namespace Orvalis::UI::Views::Catalogs {

class CatalogsPagedListView : public Nimbrel::UI::Views::View {
public:
    using Group = CatalogsData_ClientDTO::Group;
    using Rows = std::vector<Nimbrel::UI::Lists::MyListItemModel>;

    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Lists::ProductScrollViewControl> infiniteScrollList;
    Engine::Ref<Engine::SceneObject> noResultsText;  // optional

    // Back to no page, the list emptied, every retailer to be logged again.
    void Clear();
    // Asks for the next page unless one is under way or the last one was empty.
    void Refresh();
    // 1 at the start of the list, 0 at its end, below 0 when pulled past it.
    void OnScrollPositionChanged(double position);

    int PageNumber() const { return pageNumber; }
    bool IsLoading() const { return isLoading; }
    bool HasLoadedAll() const { return hasLoadedAll; }
    const std::vector<std::shared_ptr<Group>>& Data() const { return data; }

protected:
    // The categories sent with every page.
    virtual std::vector<int> Categories() const = 0;
    // The rows of everything received so far.
    virtual Rows BuildRows() const = 0;

    void ListenToScroll(bool listen);
    Nimbrel::UI::Lists::BasicListAdapter* Adapter() const;
    void ShowNoResults(bool shown);

    std::vector<std::shared_ptr<Group>> data;
    int pageNumber = 0;
    bool isLoading = false;
    bool hasLoadedAll = false;

private:
    void OnPage(unsigned asked, std::vector<std::shared_ptr<Group>> groups);
    void OnPageError(unsigned asked);
    void ShowLoading(bool shown);

    unsigned generation_ = 0;
    bool pageFailed_ = false;  // the last page asked for failed: the next pull asks it again
};

}  // namespace Orvalis::UI::Views::Catalogs
