#pragma once
// One row of the inbox: subject, text without its size markup, date, the unread mark and the
// small picture. Swiped left past the delete zone it stays open on its delete and unread
// buttons; in selection mode it shows a toggle.
#include <memory>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class ToggleControl;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis {
class GifPlayer;
}
namespace Orvalis::Database::Models {
class Message;
}
namespace Orvalis::UI::Windows {
class InboxWindow;
}

namespace Orvalis::UI::Controls {

class RectSwipeControl;

enum class MessageControlSwipeState : int { Center = 0, Left = 1, Right = 2 };

class MessageControl : public Nimbrel::UI::Controls::Control {
public:
    // The share of the row's width a left swipe must pass to open the row.
    static constexpr float SWIPE_DELETE_ZONE = 0.225f;

    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::ToggleControl> selectToggle;
    Engine::Ref<Engine::SceneObject> selectToggleArea;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> openMessageButton;
    Engine::Ref<Engine::Text> subjectText;
    Engine::Ref<Engine::Text> messageText;
    Engine::Ref<Engine::Text> dateText;
    Engine::Ref<Engine::SceneObject> isReadFlagImage;
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<GifPlayer> gifPlayer;
    Engine::Ref<RectSwipeControl> swipeControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _deleteButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _unreadButton;
    Engine::Ref<Engine::RectTransform> _group1Rect;
    Engine::Ref<Engine::RectTransform> rect;
    float _swipeAccelerationRate = 1;
    Engine::Color _titleUnreadColor{0, 0, 0, 1};
    Engine::Color _titleReadColor{0.5f, 0.5f, 0.5f, 1};
    Engine::Color _messageUnreadColor{0, 0, 0, 1};
    Engine::Color _messageReadColor{0.5f, 0.5f, 0.5f, 1};
    Engine::Color _backgroundUnreadColor{1, 1, 1, 1};
    Engine::Color _backgroundReadColor{0.5f, 0.5f, 0.5f, 1};

    // Set by the inbox that made the row.
    Engine::Ref<Windows::InboxWindow> inbox;

    Engine::Event<bool> OnSelectedStateChanged;

    void Initialize(std::shared_ptr<Database::Models::Message> message);
    const std::shared_ptr<Database::Models::Message>& Message() const { return message; }
    int MessageId() const;
    Engine::RectTransform* Rect() const { return rect.Get(); }

    bool IsSelected() const;
    void SetSelectedWithoutNotify(bool state);
    void EnableToggleControlParentRectGO(bool enable);

    MessageControlSwipeState SwipeState() const { return _currentSwipeState; }
    void OverrideSetSwipeState(MessageControlSwipeState newState);

    void OnOpenMessageButtonClickedEventHandler();
    void DeleteButtonClicked();
    void UnreadButtonClicked();

    void StartSwipe();
    void SwipeDeltaChanged(float delta);
    void EndSwipe(float delta);

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowSwipeButtons(bool show);
    void SnapTo(MessageControlSwipeState state);
    Engine::Vector2 DeletePosition() const;
    void ShowSmallPicture();
    Engine::Routine SwipeBehaviour();

    MessageControlSwipeState _currentSwipeState = MessageControlSwipeState::Center;
    float _currentSwipeDelta = 0;
    Engine::Vector2 _defaultRootRectPosition{0, 0};
    Engine::Vector2 _deleteRootRectPosition{0, 0};
    float _swipeDeleteZone = 0;
    Engine::RoutineHandle _swipeBehaviourCRT;
    bool _swiping = false;
    std::shared_ptr<Database::Models::Message> message;
    int binding_ = 0;
    Engine::Connection swipeStarted_ = 0;
    Engine::Connection swipeDelta_ = 0;
    Engine::Connection swipeEnded_ = 0;
};

}  // namespace Orvalis::UI::Controls
