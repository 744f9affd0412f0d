#pragma once
// The inbox: one row per downloaded message that the user has not deleted, newest first.
// Every state change of a message rebuilds the list. The header's delete button flips a
// selection mode in which checked rows are deleted together.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"
#include "userdata/inbox/MessageState.hpp"

namespace Engine {
class Image;
class RectTransform;
class SceneObject;
class ScrollRect;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class ToggleControl;
}  // namespace Nimbrel::UI::Controls
namespace Nimbrel::UI::Lists {
class ListAnimation;
}
namespace Orvalis::UI::Controls {
class MessageControl;
}

namespace Orvalis::UI::Windows {

enum class DeleteButtonState : int { Idle = 0, Selection = 1 };

class InboxWindow : public Nimbrel::UI::Views::Window {
public:
    // The scroll view's colour on the main menu, where no module lends its colours.
    static constexpr Engine::Color ROOT_COLOR{0, 150 / 255.f, 250 / 255.f, 1};

    // Set on the resource.
    Engine::Ref<Nimbrel::UI::Controls::ToggleControl> selectAllToggle;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> deleteSelectedButton;
    Engine::Ref<Engine::ScrollRect> scrollView;
    Engine::Ref<Engine::Image> scrollViewBackground;
    Engine::Ref<Controls::MessageControl> messageControlTemplate;
    // The stored resource the row template comes from: closing a module unloads every
    // resource's prototype, so the template is loaded again from here when it has gone.
    std::string messageControlResourcePath;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;
    Engine::Ref<Engine::SceneObject> deleteButtonTextGO;
    Engine::Ref<Engine::RectTransform> _deleteHeaderPanelRect;
    Engine::Ref<Engine::RectTransform> _scrollViewPanelRect;
    Engine::Ref<Engine::SceneObject> _deleteSelectedTextGO;

    const std::vector<Engine::Ref<Controls::MessageControl>>& MessageControls() const { return messageControls; }
    DeleteButtonState CurrentDeleteButtonState() const { return currentDeleteButtonState; }
    // The rows' subject texts, top first.
    std::vector<std::string> RowTexts() const;

    void ChangeDeleteButtonState(DeleteButtonState newState);
    void ResetMessageControlsSwipeState();
    void Refresh(const std::string& searchText = "");
    void Clear();

    void OnSelectAllToggleValueChanged(bool state);
    void OnDeleteSelectedButtonClick();
    void Control_OnSelectedStateChanged(bool state);
    void OnMessageStateChanged(User::MessageState state);

    // Component
    void Awake() override;

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    // Rows that count for select-all and delete: active and showing a message.
    std::vector<Controls::MessageControl*> SelectableRows() const;

    std::vector<Engine::Ref<Controls::MessageControl>> messageControls;
    DeleteButtonState currentDeleteButtonState = DeleteButtonState::Idle;
    bool _initialAnimation = true;
    bool listening_ = false;
};

}  // namespace Orvalis::UI::Windows
