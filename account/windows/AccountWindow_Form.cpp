/*
 * Gives the account forms their common ground: switching the form's object on and off, finding the
 * window above it, access to controls that may be missing, and a loading overlay tied to the
 * account manager. EnableLoadingOverlay shows the overlay and starts a routine that polls
 * AccountBusy once a frame and hides the overlay when the manager is ready again. The routine
 * handle belongs to the calling form and tells both overlay methods whether a wait is under way,
 * so a form must pass the same overlay and handle to each.
 */
#include "account/windows/AccountWindow_Form.hpp"

#include "account/manager/AccountManager.hpp"
#include "account/windows/AccountWindow.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/InputFieldControl.hpp"

namespace Orvalis::UI::Windows {

using ApplicationManagement::AccountManager;
using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Controls::InputFieldControl;

AccountWindow* AccountWindow_Form::Window() {
    // The lookup is remembered even when it finds no window, so it is not repeated; without an
    // object nothing is remembered and the next call tries again.
    if (!windowLookedUp_ && Object()) {
        window_ = Object()->GetComponentInParent<AccountWindow>(true);
        windowLookedUp_ = true;
    }
    return window_.Get();
}

void AccountWindow_Form::Close() {
    if (Object()) Object()->SetActive(false);
}

void AccountWindow_Form::Open() {
    if (Object()) Object()->SetActive(true);
}

bool AccountWindow_Form::AccountBusy() {
    AccountManager* manager = AccountManager::Instance.Get();
    return manager && !manager->ReadyForNewWebRequest();
}

void AccountWindow_Form::EnableLoadingOverlay(Engine::SceneObject* overlay, Engine::RoutineHandle& routine) {
    if (routine.IsRunning()) return;
    // Shown before the routine starts, so that a routine finding the manager idle hides it last;
    // the other order could leave the overlay up.
    if (overlay) overlay->SetActive(true);
    routine = StartRoutine(LoadingOverlayRoutine(Engine::Ref<Engine::SceneObject>(overlay)), "LoadingOverlay");
    // A form that cannot run the routine (inactive) keeps no overlay that nothing would hide.
    if (!routine.IsRunning() && overlay) overlay->SetActive(false);
}

void AccountWindow_Form::DisableLoadingOverlay(Engine::SceneObject* overlay, Engine::RoutineHandle& routine) {
    // A routine also ends when the form's object goes inactive; its overlay must not outlive it.
    if (routine.IsRunning()) StopRoutine(routine);
    routine = {};
    if (overlay) overlay->SetActive(false);
}

Engine::Routine AccountWindow_Form::LoadingOverlayRoutine(Engine::Ref<Engine::SceneObject> overlay) {
    while (AccountBusy()) co_await Engine::NextFrame();
    // Looked up again through the Ref, since the overlay may have gone during the wait.
    if (Engine::SceneObject* shown = overlay.Get()) shown->SetActive(false);
}

std::string AccountWindow_Form::TextOf(const Engine::Ref<InputFieldControl>& input) {
    Engine::InputField* field = input ? input->InputField() : nullptr;
    return field ? field->GetText() : std::string();
}

void AccountWindow_Form::Clear(const Engine::Ref<InputFieldControl>& input) {
    if (input) input->SetValueWithoutNotify("");
}

void AccountWindow_Form::SetInteractable(const Engine::Ref<ButtonControl>& button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

void AccountWindow_Form::Apply(const Engine::Ref<ButtonControl>& button, const Appearance& appearance) {
    if (button) button->SetAppearance(appearance);
}

void AccountWindow_Form::Apply(const Engine::Ref<InputFieldControl>& input, const Appearance& appearance) {
    if (input) input->SetAppearance(appearance);
}

void AccountWindow_Form::OnInputChanged(const Engine::Ref<InputFieldControl>& input, std::function<void()> handler) {
    Engine::InputField* field = input ? input->InputField() : nullptr;
    if (!field) return;
    // The new text is dropped here; handlers read the inputs they need through TextOf.
    field->onValueChanged.AddListener(this, [handler = std::move(handler)](const std::string&) { handler(); });
}

void AccountWindow_Form::OnClick(const Engine::Ref<ButtonControl>& button, std::function<void()> handler) {
    if (button) button->OnClick().AddListener(this, std::move(handler));
}

}  // namespace Orvalis::UI::Windows
