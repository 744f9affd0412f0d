/*
 * Runs a list of toggles as a picker for one setting. Enabling the window subscribes to the
 * toggles, shrinks their rows for the grow-in animation and marks the entry in use; a change by
 * the user then goes through the subclass's Apply and closes the window. A toggle's position in
 * the list is the index that IsCurrent and Apply receive.
 */
#include "shell/windows/settings/SettingsWindow.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/lists/ListAnimation.hpp"

namespace Orvalis::UI::Windows {

void SettingsWindow::OnEnable() {
    Window::OnEnable();
    // OnEnable can run again on the same window; without the flag the listeners would be added
    // twice and one tap would be handled twice.
    if (!_didSubscribe) {
        _didSubscribe = true;
        for (int i = 0; i < static_cast<int>(toggles.size()); ++i)
            if (ToggleControl* toggle = toggles[i].Get())
                toggle->OnValueChanged().AddListener(this, [this, i](bool isOn) { OnToggleValueChanged(i, isOn); });
    }
    std::vector<Engine::RectTransform*> rows;
    for (const auto& toggle : toggles) {
        if (!toggle) continue;
        if (auto* row = Engine::RectTransform::Of(toggle->Object())) {
            row->SetLocalScale({0, 0, 0});
            rows.push_back(row);
        }
    }
    if (listAnimation && Object()->ActiveInHierarchy()) listAnimation->Animate(rows, nullptr, false);
    ShowCurrent();
}

void SettingsWindow::ShowCurrent() {
    // Set without notifying, because a notification would come back through OnToggleValueChanged,
    // which applies and closes.
    for (int i = 0; i < static_cast<int>(toggles.size()); ++i)
        if (ToggleControl* toggle = toggles[i].Get()) toggle->SetIsOnWithoutNotify(IsCurrent(i, *toggle));
}

void SettingsWindow::OnToggleValueChanged(int index, bool isOn) {
    ToggleControl* toggle = toggles[index].Get();
    if (!toggle) return;
    if (ActsOnEveryChange()) {
        Apply(index, *toggle);
        if (isOn) ShowCurrent();
    } else if (isOn) {
        Apply(index, *toggle);
        ShowCurrent();
    }
    Close(true);
}

}  // namespace Orvalis::UI::Windows
