/*
 * Shows one message as an inbox row and handles its clicks and swipes. Initialize binds a message
 * and fills the row; the body text and the small picture may arrive later and are dropped if the
 * row has been bound to something else by then. The delete and unread buttons only update the
 * state store, whose event makes the inbox replace its rows. A swipe runs as a routine between
 * StartSwipe and EndSwipe: it eases the row towards a target each frame and records the state that
 * EndSwipe snaps to.
 */
#include "userdata/inbox/MessageControl.hpp"

#include <algorithm>

#include "data/media/GifPlayer.hpp"
#include "data/models/Message.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/RectSwipeControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/utilities/RichTextProcessor.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/inbox/InboxMessageWindow.hpp"
#include "userdata/inbox/InboxWindow.hpp"

namespace Orvalis::UI::Controls {

namespace {

// These helpers skip references that are not set, so a row resource may leave out parts.
void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}
void SetColor(const Engine::Ref<Engine::Text>& text, Engine::Color color) {
    if (auto* t = text.Get()) t->SetColor(color);
}
void Show(const Engine::Ref<Engine::SceneObject>& object, bool show) {
    if (auto* o = object.Get()) o->SetActive(show);
}

}  // namespace

void MessageControl::Awake() {
    Control::Awake();
    // The resting position is read once, before any swipe moves the row; the open and closed
    // positions are both computed from it.
    if (auto* r = rect.Get()) _defaultRootRectPosition = r->AnchoredPosition();
    if (auto* button = openMessageButton.Get())
        button->OnClick().AddListener(this, [this] { OnOpenMessageButtonClickedEventHandler(); });
    if (auto* button = _deleteButton.Get()) button->OnClick().AddListener(this, [this] { DeleteButtonClicked(); });
    if (auto* button = _unreadButton.Get()) button->OnClick().AddListener(this, [this] { UnreadButtonClicked(); });
    if (auto* toggle = selectToggle.Get())
        toggle->OnValueChanged().AddListener(this, [this](bool state) { OnSelectedStateChanged.Raise(state); });
    if (auto* swipe = swipeControl.Get()) {
        // The returned handles are kept because OnDestroy removes the swipe listeners by handle.
        swipeStarted_ = swipe->OnSwipeStarted.AddListener(this, [this] { StartSwipe(); });
        swipeDelta_ = swipe->OnSwipeDeltaChanged.AddListener(this, [this](float delta) { SwipeDeltaChanged(delta); });
        swipeEnded_ = swipe->OnSwipeEnded.AddListener(this, [this](float delta) { EndSwipe(delta); });
    }
    ShowSwipeButtons(false);
}

void MessageControl::OnDestroy() {
    if (auto* swipe = swipeControl.Get()) {
        swipe->OnSwipeStarted.RemoveListener(swipeStarted_);
        swipe->OnSwipeDeltaChanged.RemoveListener(swipeDelta_);
        swipe->OnSwipeEnded.RemoveListener(swipeEnded_);
    }
    if (message) {
        // The message is shared and can outlive the row, so its event must not keep a callback
        // into a destroyed row.
        message->OnSmallImageReady.UnsubscribeAll(this);
    }
    Control::OnDestroy();
}

// Returns 0 for an empty row, which the inbox takes as not selectable.
int MessageControl::MessageId() const { return message ? message->Id : 0; }

// May be called again on the same row; null leaves it blank. The subscription to the previous
// message goes first, so its picture cannot arrive in a row that shows another one.
void MessageControl::Initialize(std::shared_ptr<Database::Models::Message> shown) {
    if (message) message->OnSmallImageReady.UnsubscribeAll(this);
    message = std::move(shown);
    // Each call gets its own number, by which a late text result can tell that it is outdated.
    const int binding = ++binding_;
    if (auto* player = gifPlayer.Get()) {
        player->Clear();
        player->Object()->SetActive(false);
    }
    EnableToggleControlParentRectGO(false);
    if (!message) {
        SetText(subjectText, "");
        SetText(messageText, "");
        SetText(dateText, "");
        Show(isReadFlagImage, false);
        return;
    }

    SetText(subjectText, message->SubjectSmall.empty() ? message->Subject : message->SubjectSmall);
    // Emptied now, so the previous message's body does not stay visible until the processed text
    // arrives.
    SetText(messageText, "");
    Engine::Ref<MessageControl> self(this);
    const Database::Models::Message* bound = message.get();
    // The callback holds a Ref, not this, as the row may be destroyed before the text is ready. If
    // the row was bound as 1 and then as 2, the result for 1 finds binding_ at 2 and is dropped.
    // The bound pointer is only compared, never dereferenced.
    Utility::RichTextProcessor::RemoveSizeTagAsync(message->Body).Then([self, binding, bound](const std::string& text) {
        MessageControl* row = self.Get();
        if (!row || row->binding_ != binding || row->message.get() != bound) return;
        SetText(row->messageText, text);
    });

    Engine::RectTransform* group = _group1Rect.Get();
    if (message->ShowDate) {
        SetText(dateText, message->DateFromUtc.ToString("dd.MM.yyyy."));
    } else {
        SetText(dateText, "");
        // Without a date the group's right offset goes to 0; the unread check further down may
        // change it again.
        if (group) group->SetOffsetMax({0, group->OffsetMax().y});
    }

    User::MessageState state;
    auto* states = User::ApplicationFavoritesManager::Instance.Get();
    // Without a store, or without an entry in it, the message counts as unread.
    const bool hasState = states && states->TryGetMessageState(message->Id, state);
    const bool unread = !hasState || !state.IsRead;
    Show(isReadFlagImage, unread);
    // With no date, an unread message ends at -80 and a read one stays at 0. With a date, only a
    // message without an entry whose offset is 0 is moved; others keep the offset they had.
    if (group && ((!message->ShowDate && hasState && !state.IsRead) || (!hasState && group->OffsetMax().x == 0)))
        group->SetOffsetMax({-80, group->OffsetMax().y});

    // A read row is told by its colours as well as by the missing mark.
    SetColor(subjectText, unread ? _titleUnreadColor : _titleReadColor);
    SetColor(messageText, unread ? _messageUnreadColor : _messageReadColor);
    SetColor(dateText, unread ? _messageUnreadColor : _messageReadColor);
    if (auto* background = backgroundImage.Get()) background->SetColor(unread ? _backgroundUnreadColor : _backgroundReadColor);

    // Three cases: no pictures activates the cleared player, a loaded picture is shown at once,
    // and one still to come is shown when the message reports it.
    if (message->ImagesCount < 1) {
        if (auto* player = gifPlayer.Get()) player->Object()->SetActive(true);
    } else if (message->SmallImage) {
        ShowSmallPicture();
    } else {
        message->OnSmallImageReady.Subscribe(this, [this, bound](int) {
            if (message.get() == bound) ShowSmallPicture();
        });
    }
}

// Also runs from the message's event, so it checks again that there is a picture to show.
void MessageControl::ShowSmallPicture() {
    auto* player = gifPlayer.Get();
    if (!player || !message || !message->SmallImage) return;
    player->Object()->SetActive(true);
    player->AssignSprites(message->SmallImage, message->ImageSmallPath.value_or(""), 1);
}

bool MessageControl::IsSelected() const {
    auto* toggle = selectToggle.Get();
    return toggle && toggle->IsOn();
}

// Does not raise OnSelectedStateChanged, so the inbox can set many rows without being called back
// for each.
void MessageControl::SetSelectedWithoutNotify(bool state) {
    if (auto* toggle = selectToggle.Get()) toggle->SetIsOnWithoutNotify(state);
}

void MessageControl::EnableToggleControlParentRectGO(bool enable) { Show(selectToggleArea, enable); }

void MessageControl::OnOpenMessageButtonClickedEventHandler() {
    // A click that arrives during a swipe belongs to the drag and must not open the message.
    if (_swiping || !message) return;
    Windows::InboxWindow* window = inbox.Get();
    // Leaving selection mode hides the checkboxes and recentres the rows before the message window
    // opens.
    if (window) window->ChangeDeleteButtonState(Windows::DeleteButtonState::Idle);
    if (auto* messageWindow = Windows::InboxMessageWindow::Find()) messageWindow->Open(message, true);
}

void MessageControl::DeleteButtonClicked() {
    if (!inbox || !message) return;
    auto* states = User::ApplicationFavoritesManager::Instance.Get();
    if (!states) return;
    // The inbox is about to drop this row, so it stops listening to the checkbox first.
    OnSelectedStateChanged.Clear();
    // The state change rebuilds the inbox, this row included: keep the message alive for it.
    std::shared_ptr<Database::Models::Message> shown = message;
    states->UpdateMessageDeletedState(shown->Id, true, shown->Subject, shown.get());
}

void MessageControl::UnreadButtonClicked() {
    if (!message) return;
    auto* states = User::ApplicationFavoritesManager::Instance.Get();
    if (!states) return;
    // Held for the same reason as in DeleteButtonClicked: this update rebuilds the list as well.
    std::shared_ptr<Database::Models::Message> shown = message;
    states->UpdateMessageReadState(shown->Id, false, shown->Subject, shown.get());
}

void MessageControl::ShowSwipeButtons(bool show) {
    for (auto* button : {_deleteButton.Get(), _unreadButton.Get()})
        if (button) button->Object()->SetActive(show);
}

// Lies two delete button widths left of the resting position: at rest x 0 and a width of 90, x
// becomes -180. Without the button the width is 0 and the row has nowhere to open to.
Engine::Vector2 MessageControl::DeletePosition() const {
    float width = 0;
    if (auto* button = _deleteButton.Get())
        if (auto* buttonRect = Engine::RectTransform::Of(button->Object())) width = buttonRect->GetRect().width;
    return {_defaultRootRectPosition.x - 2 * width, _defaultRootRectPosition.y};
}

// Moves at once, without easing, and shows the buttons only in the open state.
void MessageControl::SnapTo(MessageControlSwipeState state) {
    _currentSwipeState = state;
    const bool open = state == MessageControlSwipeState::Left;
    if (auto* r = rect.Get()) r->SetAnchoredPosition(open ? DeletePosition() : _defaultRootRectPosition);
    ShowSwipeButtons(open);
}

void MessageControl::OverrideSetSwipeState(MessageControlSwipeState newState) { SnapTo(newState); }

void MessageControl::StartSwipe() {
    // Must come before the buttons are shown: the reset snaps every row of the inbox to the
    // centre, this one included, and hides its buttons.
    if (auto* window = inbox.Get()) window->ResetMessageControlsSwipeState();
    ShowSwipeButtons(true);
    _swiping = true;
    // Cleared so that the routine's first pass does not act on the end of the previous swipe.
    _currentSwipeDelta = 0;
    float width = 0;
    if (auto* r = rect.Get()) width = r->GetRect().width;
    // The threshold is negative because left is negative: a row 400 wide with a zone of 0.25 would
    // give -100.
    _swipeDeleteZone = width * -SWIPE_DELETE_ZONE;
    _deleteRootRectPosition = DeletePosition();
    // A routine left running would move the same rect as the new one.
    if (_swipeBehaviourCRT) StopRoutine(_swipeBehaviourCRT);
    _swipeBehaviourCRT = StartRoutine(SwipeBehaviour());
}

// Only stores the distance; SwipeBehaviour reads it on its next pass.
void MessageControl::SwipeDeltaChanged(float delta) { _currentSwipeDelta = delta; }

void MessageControl::EndSwipe(float delta) {
    _currentSwipeDelta = delta;
    _swiping = false;
    if (_swipeBehaviourCRT) StopRoutine(_swipeBehaviourCRT);
    // Uses the state SwipeBehaviour recorded on its last pass, so the row ends either fully open
    // or at rest.
    SnapTo(_currentSwipeState);
}

// Picks a target each frame from the swipe distance. With a threshold of -100, a distance of -120
// aims at the open position, -50 at 50 left of rest, and 30 at rest.
Engine::Routine MessageControl::SwipeBehaviour() {
    while (_swiping) {
        Engine::Vector2 target = _defaultRootRectPosition;
        if (_currentSwipeDelta < _swipeDeleteZone) {
            target = _deleteRootRectPosition;
            _currentSwipeState = MessageControlSwipeState::Left;
        } else {
            // The row follows the finger to the left, never to the right.
            if (_currentSwipeDelta <= 0) target.x += _currentSwipeDelta;
            _currentSwipeState = MessageControlSwipeState::Center;
        }
        if (auto* r = rect.Get()) {
            // The share of the remaining way covered this frame: a rate of 10 and a frame of 0.02
            // s give 0.2, so a row at 0 heading for -100 moves to -20. The clamp makes a long
            // frame land on the target, not beyond it.
            const float t = std::clamp(_swipeAccelerationRate * Engine::Time::DeltaTime(), 0.f, 1.f);
            Engine::Vector2 now = r->AnchoredPosition();
            r->SetAnchoredPosition({now.x + (target.x - now.x) * t, now.y + (target.y - now.y) * t});
        }
        co_await Engine::NextFrame();
    }
}

}  // namespace Orvalis::UI::Controls
