#pragma once
// The user's favourite places; a tap moves the all-stores map to the place. A place removed
// from the favourites while the list is open leaves it at once.
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"

namespace Engine {
class SceneObject;
}
namespace Nimbrel::UI::Controls {
class WorkingHoursButtonTemplate;
}
namespace Nimbrel::UI::Lists {
class ListAnimation;
}
namespace Orvalis::Controls {
class ScrollViewControl;
}

namespace Orvalis::UI::Views::Loyalty {

class WorkingHoursHomeView_FavoriteLocations : public Nimbrel::UI::Views::View {
public:
    using Row = Nimbrel::UI::Controls::WorkingHoursButtonTemplate;

    // Set on the screen resource.
    std::string controlTemplate;  // the row's screen resource
    Engine::Ref<Engine::SceneObject> noResultsGO;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;

    std::vector<Engine::Ref<Row>> controls;

    void Refresh();
    void Clear();
    void Instance_OnRemoved(std::string location);

    // Component
    void Awake() override;
    void OnEnable() override;

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    void ShowNoResults();
};

}  // namespace Orvalis::UI::Views::Loyalty
