/*
 * Asks for the name of a shopping list and saves it through TagsManager. Open stores the id and
 * the callback and fills the field; ApplyAndClose trims the name and, unless it is empty, closes
 * the window, saves and reports the saved id. Whether the list is new is decided by looking the id
 * up, not by a flag, and the title is worked out again when the locale changes while the window is
 * enabled.
 */
#include "modules/promotions/windows/RunningListCreateOrEditWindow.hpp"

#include "engine/ui/widgets/InputField.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/promotions/tags/TagsManager.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Windows {

using ApplicationManagement::LocalizationController;

namespace {

// False as well when there is no localization controller, so the Croatian texts are the fallback.
bool English() {
    auto* localization = LocalizationController::Instance.Get();
    return localization && localization->CurrentLocale() == ApplicationManagement::Locale::EN;
}

bool ListExists(const std::string& id) {
    auto* tags = User::TagsManager::Instance.Get();
    return tags && !id.empty() && tags->runningTagCollections.contains(id);
}

}  // namespace

void RunningListCreateOrEditWindow::Open(const std::string& listId, SavedCallback onSaved, bool fade) {
    Window::Open(fade);
    id = listId;
    onSavedCallback = std::move(onSaved);
    std::string name;
    // The lookup comes first because a map's operator[] adds an entry for a key it lacks.
    if (ListExists(id)) name = User::TagsManager::Instance->runningTagCollections[id].Name();
    if (Engine::InputField* field = nameInputField.Get()) field->SetTextWithoutNotify(name);
    UpdateTitle();
}

void RunningListCreateOrEditWindow::UpdateTitle() {
    bool existing = ListExists(id);
    std::string title = existing ? (English() ? "Edit list" : "Uredi listu") : (English() ? "New list" : "Nova lista");
    if (auto* header = Header()) header->SetTitleText(title);
}

void RunningListCreateOrEditWindow::OnEnable() {
    Window::OnEnable();
    if (auto* localization = LocalizationController::Instance.Get())
        localeListener = localization->OnLocaleChanged.Subscribe(this, [this](ApplicationManagement::Locale) { UpdateTitle(); });
}

void RunningListCreateOrEditWindow::OnDisable() {
    if (auto* localization = LocalizationController::Instance.Get(); localization && localeListener)
        localization->OnLocaleChanged.Unsubscribe(localeListener);
    // Zero means not subscribed, so a second OnDisable does not unsubscribe an old connection.
    localeListener = 0;
    Window::OnDisable();
}

void RunningListCreateOrEditWindow::ApplyAndClose(bool fade) {
    Engine::InputField* field = nameInputField.Get();
    std::string name = ExtensionMethods::TryTrim(field ? field->GetText() : "");
    if (field) field->SetTextWithoutNotify(name);
    if (name.empty()) {
        auto* windows = ApplicationManagement::WindowsController::Instance.Get();
        if (auto* message = windows ? windows->GetWindow<MessageWindow>() : nullptr)
            message->Open(English() ? "Name is not valid." : "Ime nije valjano.", MessageType::Error, true);
        return;
    }
    // The name is already copied into a local, so closing the window cannot change what is saved
    // below.
    Window::ApplyAndClose(fade);
    auto* tags = User::TagsManager::Instance.Get();
    if (!tags) return;
    // For a new list the id passed in matches nothing, so the callback gets the returned one.
    std::string savedId = tags->SaveRunningTagCollection(id, name);
    if (onSavedCallback) onSavedCallback(savedId);
}

}  // namespace Orvalis::UI::Windows
