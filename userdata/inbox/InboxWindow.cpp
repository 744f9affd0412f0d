/*
 * Builds the inbox rows from the application's messages and turns checked rows into deletes.
 * Opening the view subscribes to the message state store and fills the list; until the view
 * closes, a state change discards the rows and builds new ones, so a row pointer must not be kept
 * across an update. Clear has to come before Refresh, because Refresh only appends to
 * messageControls. The delete button moves currentDeleteButtonState between its two values, and
 * the row checkboxes and the select-all toggle update each other without raising further events.
 */
#include "userdata/inbox/InboxWindow.hpp"

#include <algorithm>
#include <cctype>

#include "data/models/Message.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "shell/app/ApplicationController.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/inbox/MessageControl.hpp"

namespace Orvalis::UI::Windows {

namespace {

using Controls::MessageControl;

// An empty text counts as blank too, so Refresh skips its filter both for "" and for a few spaces.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The lambda takes unsigned char because passing a negative char to std::tolower is undefined.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Lowers the text but not the needle, so the caller must pass the needle already lowered: "Big
// SALE" contains "sale" but would never match "SALE".
bool Contains(const std::string& text, const std::string& lowerNeedle) {
    return Lower(text).find(lowerNeedle) != std::string::npos;
}

}  // namespace

void InboxWindow::Awake() {
    Window::Awake();
    // The template is only copied from; Refresh activates each copy itself.
    if (auto* row = messageControlTemplate.Get()) row->Object()->SetActive(false);
    if (!GetModule())
        if (auto* background = scrollViewBackground.Get()) background->SetColor(ROOT_COLOR);
    if (auto* toggle = selectAllToggle.Get())
        toggle->OnValueChanged().AddListener(this, [this](bool state) { OnSelectAllToggleValueChanged(state); });
    if (auto* button = deleteSelectedButton.Get())
        button->OnClick().AddListener(this, [this] { OnDeleteSelectedButtonClick(); });
}

void InboxWindow::OnViewOpened() {
    Window::OnViewOpened();
    ChangeDeleteButtonState(DeleteButtonState::Idle);
    // listening_ keeps a second opening without a close from subscribing twice, which would
    // rebuild the list twice per change. When the store does not exist yet the flag stays false,
    // and the next opening tries again.
    if (auto* states = User::ApplicationFavoritesManager::Instance.Get(); states && !listening_) {
        states->OnMessageStateChanged.Subscribe(this, &InboxWindow::OnMessageStateChanged);
        listening_ = true;
    }
    Clear();
    Refresh();
}

void InboxWindow::OnViewClosed() {
    Window::OnViewClosed();
    if (auto* states = User::ApplicationFavoritesManager::Instance.Get(); states && listening_)
        states->OnMessageStateChanged.Unsubscribe(this, &InboxWindow::OnMessageStateChanged);
    // Reset even when the store has gone, so that the next opening subscribes to whichever store
    // exists then.
    listening_ = false;
    _initialAnimation = false;
}

void InboxWindow::OnMessageStateChanged(User::MessageState) {
    Clear();
    Refresh();
}

// Filters, sorts and then instantiates one row per message. The search matches the subject or the
// body, ignoring case. Without an application controller, a row template or scroll content it
// returns with no rows added.
void InboxWindow::Refresh(const std::string& searchText) {
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    if (!app) return;
    std::vector<std::shared_ptr<Database::Models::Message>> messages = app->Messages();
    if (auto* states = User::ApplicationFavoritesManager::Instance.Get())
        messages = states->FilterOutDeletedMessages(messages);
    if (!Blank(searchText)) {
        const std::string needle = Lower(searchText);
        std::erase_if(messages, [&needle](const auto& message) {
            return !Contains(message->Subject, needle) && !Contains(message->Body, needle);
        });
    }
    // Messages with the same date keep the order the application gave them, so rows do not swap
    // places between rebuilds.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const auto& a, const auto& b) { return a->DateFromUtc > b->DateFromUtc; });

    if (!messageControlTemplate && !messageControlResourcePath.empty())
        messageControlTemplate = Engine::Resources::Load<MessageControl>(messageControlResourcePath);
    MessageControl* prototype = messageControlTemplate.Get();
    Engine::ScrollRect* scroll = scrollView.Get();
    Engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!prototype || !content) return;
    std::vector<Engine::RectTransform*> rows;
    for (const auto& message : messages) {
        MessageControl* row = Engine::Resources::Instantiate(prototype, content->Object());
        if (!row) continue;
        row->inbox = this;
        messageControls.emplace_back(row);
        Engine::RectTransform* rowRect = Engine::RectTransform::Of(row->Object());
        // Rows start at scale zero so that none shows at full size before the list animation
        // reaches it; the branches after the loop bring them to full size when no animation does.
        if (rowRect) rowRect->SetLocalScale({0, 0, 0});
        row->Initialize(message);
        row->OnSelectedStateChanged.Subscribe(this, &InboxWindow::Control_OnSelectedStateChanged);
        row->Object()->SetActive(true);
        if (rowRect) rows.push_back(rowRect);
    }
    if (Object()->ActiveInHierarchy()) {
        scroll->SetVerticalNormalizedPosition(1);
        // _initialAnimation is cleared on closing and set again just below, so the first rebuild
        // in an active window after reopening passes false and later ones pass true.
        if (auto* animation = listAnimation.Get()) animation->Animate(rows, nullptr, _initialAnimation);
        else
            for (auto* rowRect : rows) rowRect->SetLocalScale({1, 1, 1});
        _initialAnimation = true;
    } else {
        for (auto* rowRect : rows) rowRect->SetLocalScale({1, 1, 1});
    }
}

void InboxWindow::Clear() {
    // A row may be clearing the list from its own button handler; it is taken out of the list
    // at once and destroyed at the end of the frame, once that handler has returned.
    std::vector<Engine::Ref<MessageControl>> rows;
    // The member is empty from here on, so a Refresh that follows at once fills a fresh list while
    // the old rows wait for destruction.
    rows.swap(messageControls);
    for (auto& ref : rows) {
        MessageControl* row = ref.Get();
        if (!row) continue;
        // An outgoing row must no longer report checkbox changes to the window.
        row->OnSelectedStateChanged.Clear();
        row->Object()->SetActive(false);
        Engine::Destroy(row->Object());
    }
}

// A row without a message has the id 0 and is left out. The pointers hold only until the next
// rebuild.
std::vector<MessageControl*> InboxWindow::SelectableRows() const {
    std::vector<MessageControl*> out;
    for (const auto& ref : messageControls) {
        MessageControl* row = ref.Get();
        if (row && row->Object()->ActiveInHierarchy() && row->MessageId() > 0) out.push_back(row);
    }
    return out;
}

void InboxWindow::ChangeDeleteButtonState(DeleteButtonState newState) {
    const bool selection = newState == DeleteButtonState::Selection;
    if (auto* panel = _scrollViewPanelRect.Get()) {
        // In selection mode the panel's top edge moves down by the header's height: a header 60
        // high gives an offset of -60. Otherwise it returns to 0.
        float top = 0;
        if (selection)
            if (auto* header = _deleteHeaderPanelRect.Get()) top = -header->GetRect().height;
        panel->SetOffsetMax({panel->OffsetMax().x, top});
    }
    if (auto* text = _deleteSelectedTextGO.Get()) text->SetActive(selection);
    if (auto* toggle = selectAllToggle.Get()) toggle->Object()->SetActive(selection);
    if (auto* text = deleteButtonTextGO.Get()) text->SetActive(selection);
    // Both directions recentre the rows, so no row stays swiped open when the mode changes.
    for (const auto& ref : messageControls) {
        if (MessageControl* row = ref.Get()) {
            row->EnableToggleControlParentRectGO(selection);
            row->OverrideSetSwipeState(Controls::MessageControlSwipeState::Center);
        }
    }
    currentDeleteButtonState = newState;
}

void InboxWindow::ResetMessageControlsSwipeState() {
    for (const auto& ref : messageControls)
        if (MessageControl* row = ref.Get()) row->OverrideSetSwipeState(Controls::MessageControlSwipeState::Center);
}

// The first click enters selection mode; the second deletes the checked rows and leaves it, also
// when none is checked. An empty list ignores the click and keeps its mode.
void InboxWindow::OnDeleteSelectedButtonClick() {
    if (messageControls.empty()) return;
    if (currentDeleteButtonState == DeleteButtonState::Selection) {
        std::vector<std::shared_ptr<Database::Models::Message>> selected;
        for (MessageControl* row : SelectableRows()) {
            if (!row->IsSelected()) continue;
            row->OnSelectedStateChanged.Clear();
            selected.push_back(row->Message());
        }
        // Each delete rebuilds the list, so the messages are gathered before the first.
        if (auto* states = User::ApplicationFavoritesManager::Instance.Get())
            for (const auto& message : selected)
                states->UpdateMessageDeletedState(message->Id, true, message->Subject, message.get());
    }
    ChangeDeleteButtonState(currentDeleteButtonState == DeleteButtonState::Idle ? DeleteButtonState::Selection
                                                                                : DeleteButtonState::Idle);
}

void InboxWindow::OnSelectAllToggleValueChanged(bool state) {
    // Set silently, since a notification per row would run Control_OnSelectedStateChanged midway:
    // after the first of three rows it would find two unchecked and switch the toggle off again.
    for (MessageControl* row : SelectableRows()) row->SetSelectedWithoutNotify(state);
}

void InboxWindow::Control_OnSelectedStateChanged(bool) {
    auto* toggle = selectAllToggle.Get();
    if (!toggle) return;
    std::vector<MessageControl*> rows = SelectableRows();
    // With two of three rows checked the toggle goes off; checking the third turns it on. Setting
    // it silently keeps it from writing its state back to the rows.
    const bool all = std::all_of(rows.begin(), rows.end(), [](MessageControl* row) { return row->IsSelected(); });
    toggle->SetIsOnWithoutNotify(all);
}

// Rows that are gone or have no subject text are skipped, so the result can be shorter than
// messageControls.
std::vector<std::string> InboxWindow::RowTexts() const {
    std::vector<std::string> out;
    for (const auto& ref : messageControls)
        if (MessageControl* row = ref.Get())
            if (auto* text = row->subjectText.Get()) out.push_back(text->GetText());
    return out;
}

}  // namespace Orvalis::UI::Windows
