/*
 * Wires the tab buttons and the step buttons to ShowTab, which does all the switching. CurrentTab
 * holds the selection that the step methods start from. Start shows the first tab, so the tabs
 * must be filled in before it runs.
 */
#include "framework/controls/TabGroup.hpp"

#include <algorithm>

#include "framework/controls/ButtonControl.hpp"
#include "framework/views/View.hpp"

namespace Nimbrel::UI::Controls {

void TabGroup::Start() {
    Engine::Ref<TabGroup> self(this);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (ButtonControl* button = tabs[i].Button.Get()) {
            int index = static_cast<int>(i);
            // The index is captured by value, so each button keeps its own tab number.
            button->OnClick().AddListener(this, [self, index] {
                if (self) self->ShowTab(index);
            });
        }
    }
    ShowTab(0);
    if (prevButton) prevButton->OnClick().AddListener(this, [self] {
        if (self) self->ShowPrevTab();
    });
    if (nextButton) nextButton->OnClick().AddListener(this, [self] {
        if (self) self->ShowNextTab();
    });
}

void TabGroup::ShowTab(int index) {
    int n = static_cast<int>(tabs.size());
    // With three tabs, index 5 selects tab 2. Without tabs the selection is -1, which also
    // disables both step buttons below.
    CurrentTab = n == 0 ? -1 : std::clamp(index, 0, n - 1);
    if (prevButton) prevButton->SetInteractableFlag(CurrentTab > 0);
    if (nextButton) nextButton->SetInteractableFlag(CurrentTab < n - 1);
    for (int i = 0; i < n; ++i) {
        bool active = i == CurrentTab;
        if (ButtonControl* button = tabs[static_cast<std::size_t>(i)].Button.Get()) {
            button->SetInteractableFlag(!active);
            button->SetActive(active);
        }
        if (!active)
            if (Views::View* content = tabs[static_cast<std::size_t>(i)].Content.Get()) content->Close(true);
    }
    // Tests the index as passed, not the clamped one: stepping back from tab 0 asks for -1, keeps
    // tab 0 selected and neither reopens its view nor raises OnTabChanged.
    if (index < 0 || index >= n) return;
    Views::View* content = tabs[static_cast<std::size_t>(index)].Content.Get();
    if (!content) return;
    content->Open(true);
    OnTabChanged.Raise(content);
}

void TabGroup::ShowPrevTab() { ShowTab(--CurrentTab); }

void TabGroup::ShowNextTab() { ShowTab(++CurrentTab); }

int TabGroup::GetIndexOf(const Views::View* view) const {
    if (!view) return -1;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].Content.Get() == view) return static_cast<int>(i);
    return -1;
}

}  // namespace Nimbrel::UI::Controls
