#pragma once
// The user's favourite stores, fetched by their handles each time the list is enabled; a tap
// focuses the all-stores map on the store with its details. A store un-favourited while the
// list is open leaves it at once. Without any favourite nothing is asked and the no-results
// note shows; only the answer to the latest request builds the list.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"
#include "modules/working_hours/records/WorkingHoursData_ClientDTO.hpp"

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

class WorkingHoursHomeView_FavoriteStores : public Nimbrel::UI::Views::View {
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
    void Instance_OnRemoved(std::string handle);

    // Component
    void Awake() override;
    void OnEnable() override;

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    void ShowStores(std::vector<std::shared_ptr<Views::WorkingHours::WorkingHoursData_ClientDTO::Group>> groups);
    void ShowNoResults();

    int generation_ = 0;
    // The answer shown: its rows' stores find their retailers and types in it.
    std::vector<std::shared_ptr<Views::WorkingHours::WorkingHoursData_ClientDTO::Group>> shown_;
};

}  // namespace Orvalis::UI::Views::Loyalty
