#pragma once
// A category filter panel that slides in from the left edge of a module view: category toggles
// that each carry an integer value, and a select-all toggle. The owning view sets which are on,
// opens it from a header button and reads the values back when the selection changes. While it
// is open the side-menu controller shows its blocker behind it; the blocker and the back key
// close it. Each change made through the panel is logged as an analytics event.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace Engine {
class RectTransform;
}
namespace Nimbrel::UI::Controls {
class ToggleControl;
}

namespace Orvalis::UI::Controls {

class SideMenu : public Engine::Component {
public:
    // The side menu that is open now, or none.
    static inline Engine::Ref<SideMenu> Instance;

    // Set on the resource.
    float slideDuration = 0.4f;
    Engine::Ref<Nimbrel::UI::Controls::ToggleControl> selectAllControl;
    // Each one's IntValue is its category, its Tag its analytics name.
    std::vector<Engine::Ref<Nimbrel::UI::Controls::ToggleControl>> toggleControls;
    bool analyticsEnabled = false;
    std::string parameterPrefix;

    // The selection changed through the panel.
    Engine::Event<> OnValueChanged;

    bool IsOpen() const { return isOpen_; }
    void OpenMenu();
    void CloseMenu();
    // Closed at once, without sliding.
    void ResetSideMenu();
    // Each category toggle is on exactly when its value is among `values`; nothing is raised.
    void SetValues(const std::vector<int>& values);
    // The values of the toggles that are on, in toggle order.
    std::vector<int> GetValues() const;

    float ClosedX() const { return -(width_ + 10); }

    // Component
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnToggleValueChanged(bool isOn);
    void OnSelectAllValueChanged(bool isOn);
    void RefreshSelectAll();
    void SendAnalytics();
    void Slide(float targetX);
    Engine::Routine SlideRoutine(float targetX);
    // Forgets being open and takes this panel off the controller.
    void MarkClosed();

    bool isOpen_ = false;
    Engine::Ref<Engine::RectTransform> myTransform_;
    float width_ = 0;
    Engine::RoutineHandle slide_;
};

}  // namespace Orvalis::UI::Controls
