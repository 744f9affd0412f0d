/*
 * Forwards the row's two buttons to its owner: renaming goes through the edit window and is
 * reported once that window calls back, while deletion is only requested.
 */
#include "modules/promotions/controls/RunningListControl.hpp"

#include "framework/controls/ButtonControl.hpp"
#include "modules/promotions/windows/RunningListCreateOrEditWindow.hpp"
#include "shell/app/WindowsController.hpp"

namespace Orvalis::UI::Controls {

void RunningListControl::Awake() {
    ToggleControl::Awake();
    Engine::Ref<RunningListControl> self(this);
    if (auto* edit = editButton.Get()) edit->OnClick().AddListener(this, [self] {
        if (self) self->Edit();
    });
    if (auto* remove = deleteButton.Get()) remove->OnClick().AddListener(this, [self] {
        if (self) self->AskToDelete();
    });
}

void RunningListControl::Edit() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    auto* window = windows ? windows->GetWindow<Windows::RunningListCreateOrEditWindow>() : nullptr;
    if (!window) return;
    Engine::Ref<RunningListControl> self(this);
    // The id is copied now, so the report names the list that was opened even if the row's value
    // changes meanwhile.
    std::string id = StringValue();
    window->Open(id, [self, id](const std::string&) {
        if (self) self->OnChangedCallback.Raise(id);
    }, true);
}

// Removes nothing itself; it only passes the id on.
void RunningListControl::AskToDelete() { OnDeletedCallback.Raise(StringValue()); }

}  // namespace Orvalis::UI::Controls
