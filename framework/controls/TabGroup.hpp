#pragma once
// Pairs tab buttons with the views they show, as in every module's bottom menu: one tab's view
// is open at a time, its button is marked active and cannot be pressed, and optional previous
// and next buttons step through the tabs.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace Nimbrel::UI::Views {
class View;
}

namespace Nimbrel::UI::Controls {

class ButtonControl;

class TabGroup final : public Engine::Component {
public:
    struct Tab {
        Engine::Ref<ButtonControl> Button;
        Engine::Ref<Views::View> Content;
    };

    // Set on the screen object, in display order.
    std::vector<Tab> tabs;
    Engine::Ref<ButtonControl> prevButton;
    Engine::Ref<ButtonControl> nextButton;
    // A direct write changes nothing on screen.
    int CurrentTab = 0;

    // Raised with the content of the tab just shown.
    Engine::Event<Views::View*> OnTabChanged;

    const std::vector<Tab>& Tabs() const { return tabs; }

    // Closes the other tabs' views, then opens this one's; an index outside the tabs selects
    // the nearest tab for the buttons and opens nothing.
    void ShowTab(int index);
    void ShowPrevTab();
    void ShowNextTab();
    // The index of the first tab showing `view`, or -1.
    int GetIndexOf(const Views::View* view) const;

    // Component
    void Start() override;
};

}  // namespace Nimbrel::UI::Controls
