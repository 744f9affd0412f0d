#pragma once
// Names a new shopping list or renames one: the title says which, and an empty name is
// refused with a message while the window stays open.
#include <functional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class InputField;
}

namespace Orvalis::UI::Windows {

class RunningListCreateOrEditWindow : public Nimbrel::UI::Views::Window {
public:
    using SavedCallback = std::function<void(const std::string& id)>;

    // Set on the screen resource.
    Engine::Ref<Engine::InputField> nameInputField;

    using Window::Open;
    // Edits the list with `id`, or makes a new one when no list has it; `onSaved` gets the
    // saved list's id.
    void Open(const std::string& id, SavedCallback onSaved, bool fade);
    void ApplyAndClose(bool fade) override;

    const std::string& Id() const { return id; }

    // Component
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateTitle();

    std::string id;
    SavedCallback onSavedCallback;
    Engine::Connection localeListener = 0;
};

}  // namespace Orvalis::UI::Windows
