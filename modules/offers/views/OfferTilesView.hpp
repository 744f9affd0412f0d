#pragma once
// What the favourites and search views of the offers module share: the offer group tiles of
// one "offers/get" answer as screen objects in a plain scroll view, the no-results label, the
// expiring-soon icons started as tiles come into view, and the grow-in of the tiles. Only the
// answer to the latest request is shown; a failed one tells the user.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"
#include "modules/offers/controller/OffersQuery.hpp"
#include "modules/offers/records/OffersData_ClientDTO.hpp"

namespace Engine {
class SceneObject;
}
namespace Nimbrel::UI::Lists {
class ListAnimation;
}
namespace Orvalis::Controls {
class OfferGroupControl;
class ScrollViewControl;
}  // namespace Orvalis::Controls
namespace Orvalis::UI::Controls {
class ScrollViewVisibleMemberControl;
}

namespace Orvalis::UI::Views::Offers {

class OfferTilesView : public Nimbrel::UI::Views::View {
public:
    using Group = OffersData_ClientDTO::Group;

    // Set on the resource; the tracker may be absent.
    Engine::Ref<UI::Controls::ScrollViewVisibleMemberControl> scrollViewVisibleMemberControl;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    std::string controlTemplate;  // the tile's screen resource
    Engine::Ref<Engine::SceneObject> noResultsText;
    std::vector<Engine::Ref<Orvalis::Controls::OfferGroupControl>> controls;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;

    // Milliseconds the last answer took from its arrival to its tiles built.
    double LastBuildMilliseconds() const { return lastBuildMilliseconds_; }

    // Destroys every tile.
    void ClearTiles();
    // Builds one tile a group, in order, and starts their expiring-soon icons and grow-in.
    void ShowAnswer(const std::vector<std::shared_ptr<Group>>& groups);

protected:
    // Sends `query`; only the answer to the latest request is shown.
    void Request(const OffersQuery& query);
    // Any request still under way is no longer wanted.
    void ForgetPendingRequest() { ++generation_; }
    void ShowNoResults(bool show);
    // Destroys the tiles of `retailerId`'s group.
    void RemoveTilesOf(int retailerId);

private:
    void Untrack(std::size_t index);

    std::vector<Engine::Connection> shownListeners_;  // one per tile, in step with controls
    unsigned generation_ = 0;
    double lastBuildMilliseconds_ = 0;
};

}  // namespace Orvalis::UI::Views::Offers
