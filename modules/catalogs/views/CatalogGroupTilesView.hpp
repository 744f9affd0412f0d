#pragma once
// What the search and favourites views of the catalogues module share: the retailer tiles of
// one "catalogs/get" answer made from a template in a plain scroll view, the no-results label
// and the grow-in of the tiles. Only the answer to the latest request is shown; a failed one
// tells the user.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"
#include "modules/catalogs/records/CatalogsData_ClientDTO.hpp"

namespace Engine {
class SceneObject;
}
namespace Nimbrel::UI::Lists {
class ListAnimation;
}
namespace Orvalis::Controls {
class CatalogGroupControl;
class ScrollViewControl;
}  // namespace Orvalis::Controls

namespace Orvalis::UI::Views::Catalogs {

class CatalogGroupTilesView : public Nimbrel::UI::Views::View {
public:
    using Group = CatalogsData_ClientDTO::Group;

    // Set on the screen resource.
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    std::string controlTemplate;  // the tile's screen resource
    Engine::Ref<Engine::SceneObject> noResultsText;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;

    // Destroys every tile; an answer still on its way is no longer wanted.
    void Clear();
    // One tile a group, in order, grown in one after another.
    void Refresh(const std::vector<std::shared_ptr<Group>>& groups);

    // The live tiles, in order.
    std::vector<Orvalis::Controls::CatalogGroupControl*> Controls() const;

    // Component
    void Awake() override;

protected:
    void Request(const std::vector<int>& ids, const std::optional<std::string>& searchText);
    void ShowNoResults(bool shown);
    // Destroys the tiles of `retailerId`.
    void RemoveTilesOf(int retailerId);

    std::vector<Engine::Ref<Orvalis::Controls::CatalogGroupControl>> controls;

private:
    unsigned generation_ = 0;
};

}  // namespace Orvalis::UI::Views::Catalogs
