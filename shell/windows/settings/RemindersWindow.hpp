#pragma once
// A window with a time field for reminders; the app has no reminders, so nothing opens it.
#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Nimbrel::UI::Controls {
class InputFieldControl;
}

namespace Orvalis::UI::Windows {

class RemindersWindow : public Nimbrel::UI::Views::Window {
public:
    Engine::Ref<Nimbrel::UI::Controls::InputFieldControl> notificationTimeInput;
};

}  // namespace Orvalis::UI::Windows
