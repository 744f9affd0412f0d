#pragma once
// One form of the account window: a child object that the window shows alone. Forms take the
// window's colours when it opens over the main menu; the log-in and register forms cover
// themselves with a loading overlay while the account manager works on their request.
#include <functional>
#include <string>

#include "account/windows/AccountWindowForm.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/controls/Appearance.hpp"

namespace Engine {
class SceneObject;
}
namespace Nimbrel::UI::Controls {
class ButtonControl;
class InputFieldControl;
}  // namespace Nimbrel::UI::Controls

namespace Orvalis::UI::Windows {

class AccountWindow;

class AccountWindow_Form : public Engine::Component {
public:
    using Appearance = ApplicationManagement::Modules::Appearance;

    // Set on the resource.
    AccountWindowForm form = AccountWindowForm::None;

    AccountWindowForm Form() const { return form; }
    // The account window above the form, looked up once.
    AccountWindow* Window();

    virtual void SetAppearance(const Appearance& /*appearance*/) {}
    virtual void Close();
    virtual void Open();

    // Component
    void Awake() override {}

protected:
    // The overlay shows until the account manager is ready for a new request; starting it
    // again while it runs changes nothing.
    void EnableLoadingOverlay(Engine::SceneObject* overlay, Engine::RoutineHandle& routine);
    void DisableLoadingOverlay(Engine::SceneObject* overlay, Engine::RoutineHandle& routine);
    static bool AccountBusy();

    // The text of an input, empty without one.
    static std::string TextOf(const Engine::Ref<Nimbrel::UI::Controls::InputFieldControl>& input);
    static void Clear(const Engine::Ref<Nimbrel::UI::Controls::InputFieldControl>& input);
    static void SetInteractable(const Engine::Ref<Nimbrel::UI::Controls::ButtonControl>& button, bool interactable);
    static void Apply(const Engine::Ref<Nimbrel::UI::Controls::ButtonControl>& button, const Appearance& appearance);
    static void Apply(const Engine::Ref<Nimbrel::UI::Controls::InputFieldControl>& input, const Appearance& appearance);
    // Calls `handler` on every change of the input's text / every tap of the button, while the
    // form lives.
    void OnInputChanged(const Engine::Ref<Nimbrel::UI::Controls::InputFieldControl>& input,
                        std::function<void()> handler);
    void OnClick(const Engine::Ref<Nimbrel::UI::Controls::ButtonControl>& button, std::function<void()> handler);

private:
    Engine::Routine LoadingOverlayRoutine(Engine::Ref<Engine::SceneObject> overlay);

    Engine::Ref<AccountWindow> window_;
    bool windowLookedUp_ = false;
};

}  // namespace Orvalis::UI::Windows
