/*
 * Closes the running module first and then opens the message window with the error; each of the
 * two steps is left out when its controller, or the window itself, is not there.
 */
#include "shell/app/ModuleLoadingError.hpp"

#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::ApplicationManagement {

void CloseModuleWithLoadingError(const std::string& errorMessage) {
    if (auto* app = ApplicationController::Instance.Get()) app->CloseModule();
    auto* windows = WindowsController::Instance.Get();
    auto* message = windows ? windows->GetWindow<UI::Windows::MessageWindow>() : nullptr;
    if (message) message->Open(errorMessage, UI::Windows::MessageType::Error, true);
}

}  // namespace Orvalis::ApplicationManagement
