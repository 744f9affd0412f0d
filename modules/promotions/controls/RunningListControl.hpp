#pragma once
// One row of the shopping lists window: a toggle that picks the list (its id in the toggle's
// string value), its label, and buttons to rename and delete the list.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/ToggleControl.hpp"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Nimbrel::UI::Controls {
class ButtonControl;
}

namespace Orvalis::UI::Controls {

class RunningListControl : public Nimbrel::UI::Controls::ToggleControl {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Image> isActiveImage;
    Engine::Ref<Engine::Button> selectButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> editButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> deleteButton;

    // The list was renamed through this row; the list was asked to be deleted. Both carry its id.
    Engine::Event<const std::string&> OnChangedCallback;
    Engine::Event<const std::string&> OnDeletedCallback;

    void Edit();
    void AskToDelete();

    // Component
    void Awake() override;
};

}  // namespace Orvalis::UI::Controls
