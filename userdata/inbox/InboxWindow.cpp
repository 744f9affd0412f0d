#include "userdata/inbox/InboxWindow.hpp"

#include "data/models/Message.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "shell/app/ApplicationController.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"

namespace Orvalis::UI::Windows {

void InboxWindow::OnViewOpened() {
    Window::OnViewOpened();
    Rebuild();
}

void InboxWindow::Rebuild() {
    if (!content) return;
    // A row's teardown may take other rows with it, so the list is walked by weak handle.
    auto rows = content->Object()->Children();
    std::vector<Engine::Ref<Engine::SceneObject>> refs(rows.begin(), rows.end());
    for (auto& row : refs)
        if (Engine::SceneObject* r = row.Get()) Engine::DestroyImmediate(r);
    ApplicationManagement::ApplicationController* app = ApplicationManagement::ApplicationController::Instance.Get();
    if (!app) return;
    User::ApplicationFavoritesManager* states = User::ApplicationFavoritesManager::Instance.Get();
    for (const auto& message : app->Messages()) {
        if (states) {
            auto state = states->MessageStates.find(message->Id);
            if (state != states->MessageStates.end() && state->second.IsDeleted) continue;
        }
        auto* row = Engine::RectTransform::Create("Message " + std::to_string(message->Id), content->Object());
        row->SetSizeDelta({0, 120});
        auto* text = row->Object()->AddComponent<Engine::Text>();
        text->SetText(message->SubjectSmall.empty() ? message->Subject : message->SubjectSmall);
    }
}

std::vector<std::string> InboxWindow::RowTexts() const {
    std::vector<std::string> out;
    if (!content) return out;
    for (Engine::SceneObject* row : content->Object()->Children())
        if (auto* text = row->GetComponent<Engine::Text>()) out.push_back(text->GetText());
    return out;
}

}  // namespace Orvalis::UI::Windows
