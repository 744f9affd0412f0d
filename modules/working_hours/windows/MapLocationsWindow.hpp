#pragma once
// The list of the saved map locations: picking one hands it to the opener and closes the
// window; deleting one removes it from the saved locations and rebuilds the list.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"
#include "modules/working_hours/favorites/MapLocation.hpp"

namespace Orvalis::Controls {
class ScrollViewControl;
}
namespace Orvalis::UI::Controls {
class MapLocationControl;
}

namespace Orvalis::UI::Windows {

class MapLocationsWindow : public Nimbrel::UI::Views::Window {
public:
    using SelectedCallback = std::function<void(const Orvalis::WorkingHours::MapLocation&)>;

    // Set on the screen resource: the list and the resource each row is built from.
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    std::string controlTemplate;

    std::vector<Engine::Ref<Orvalis::UI::Controls::MapLocationControl>> controls;

    void Open(SelectedCallback onSelectedCallback, bool fade);
    using Window::Open;
    // One row per saved location, in the order they were saved.
    void Refresh();
    void OnSelectedEventHandler(Engine::Vector2 id);
    void OnChangedEventHandler(Engine::Vector2 id);
    void OnDeletedEventHandler(Engine::Vector2 id);

protected:
    void OnViewOpened() override;
    void OnViewClosed() override {}

private:
    SelectedCallback onSelectedCallback;
};

}  // namespace Orvalis::UI::Windows
