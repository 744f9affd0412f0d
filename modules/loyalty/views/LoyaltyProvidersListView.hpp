#pragma once
// What the catalogues of all cards and all apps share: "loyalty/get" page by page for the
// selected categories and the search text, the next page when the list is pulled past its
// end, and the rows: the sponsored entries under their heading, then the list heading and
// one heading per first letter. Each clear starts a new generation: a page asked for before
// it is dropped when it arrives.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/models/LoyaltyGeneralType.hpp"
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"
#include "modules/lists/MyListItemModel.hpp"

namespace Engine {
class Text;
}
namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Nimbrel::UI::Lists {
class ProductScrollViewControl;
}
namespace Orvalis::UI::Controls {
class SearchBarControl;
class SideMenu;
}  // namespace Orvalis::UI::Controls
namespace Orvalis::Database::Models {
class LoyaltyProvider;
}

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyProvidersListView : public Nimbrel::UI::Views::View {
public:
    using LoyaltyProvider = Database::Models::LoyaltyProvider;
    using LoyaltyGeneralType = Database::Models::LoyaltyGeneralType;
    // A card entry (provider and card kind) or an app (kind App).
    using Entry = std::pair<std::shared_ptr<LoyaltyProvider>, LoyaltyGeneralType>;

    // Set on the screen resource.
    Engine::Ref<Orvalis::UI::Controls::SearchBarControl> searchBar;
    Engine::Ref<Nimbrel::UI::Lists::ProductScrollViewControl> infiniteScrollList;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> sideMenuToggleButton;
    Engine::Ref<Orvalis::UI::Controls::SideMenu> sideMenu;
    Engine::Ref<Engine::Text> noResultsText;
    Engine::Ref<Nimbrel::UI::Views::View> parentView;  // the tab whose header holds the toggle

    explicit LoyaltyProvidersListView(bool apps) : apps_(apps) {}

    // The rows of the entries: for cards the add-your-own-card row first; sponsored entries
    // under `sponsored`; the first other entry under `listHeading`, and a letter heading
    // whenever an entry's name does not start with the current letter (ignoring case). An
    // entry without a name joins the current heading.
    static std::vector<Nimbrel::UI::Lists::MyListItemModel> BuildRows(const std::vector<Entry>& data, bool apps,
                                                                     const std::string& sponsored,
                                                                     const std::string& listHeading);

    // Empties the list and starts a new generation.
    void Clear();
    // Asks for the next page (nothing while loading or when everything was loaded).
    void Refresh();
    void OnSearchSubmitted(const std::string& text);
    void OnSideMenuChanged();
    void OnScrollPositionChanged(double position);

    const std::vector<Entry>& Data() const { return data; }
    int PageNumber() const { return pageNumber; }
    bool IsLoading() const { return isLoading; }
    bool HasLoadedAll() const { return hasLoadedAll; }

    void Open(bool fade) override;
    void Close(bool fade) override;

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    void OnPage(int generation, const std::vector<std::shared_ptr<LoyaltyProvider>>& providers);
    void OnPageFailed(int generation);
    void ShowLoading(bool shown);
    void ShowNoResults(bool shown, bool failed);

    bool apps_;
    std::vector<Entry> data;
    int pageNumber = 0;
    bool isLoading = false;
    bool hasLoadedAll = false;
    int generation_ = 0;
    std::string noResultsDefault_;
    bool noResultsDefaultKnown_ = false;
};

}  // namespace Orvalis::UI::Views::Loyalty
