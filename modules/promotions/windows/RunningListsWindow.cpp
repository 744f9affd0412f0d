/*
 * Shows the shopping lists held by TagsManager as selectable rows and passes selections and
 * deletions on to it. Rebuild discards the rows and makes new ones from the manager's collections,
 * then MarkActive switches on the row of the active list; RebuildAndMark runs both in that order,
 * because the marks are set on the new rows. It runs when the window is enabled, on a locale
 * change and after a row or the create window reports a change. The window keeps no copy of the
 * lists, just references to its rows.
 */
#include "modules/promotions/windows/RunningListsWindow.hpp"

#include <algorithm>

#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/utilities/DateTimeUtility.hpp"
#include "modules/promotions/controls/RunningListControl.hpp"
#include "modules/promotions/tags/TagsManager.hpp"
#include "modules/promotions/windows/RunningListCreateOrEditWindow.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Windows {

using ApplicationManagement::LocalizationController;
using Controls::RunningListControl;

namespace {

bool English() {
    auto* localization = LocalizationController::Instance.Get();
    return localization && localization->CurrentLocale() == ApplicationManagement::Locale::EN;
}

// Folds the letters A to Z; other characters must match exactly. The sizes are compared first
// because this form of std::equal reads as many characters from b as a has.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

// A list named Party with 3 tags gives the bold name, "3 items" and the date on three lines; with
// no tags the middle line is "- empty -". The date is converted from UTC to local time first.
std::string RunningListsWindow::RowText(const User::TagCollection& list, bool english) {
    std::string date = Utility::DateTimeUtility::GetUserFriendlyFileName(list.DateTimeUTC().ToLocalTime());
    std::size_t count = list.Tags().size();
    std::string head = "<b>" + list.Name() + "</b>\n";
    if (count == 0) return head + "- " + (english ? "empty" : "prazno") + " -\n" + date;
    if (count == 1) return head + "1 " + (english ? "item" : "stavka") + "\n" + date;
    return head + std::to_string(count) + " " + (english ? "items" : "stavke") + "\n" + date;
}

void RunningListsWindow::Awake() {
    Window::Awake();
    Engine::Ref<RunningListsWindow> self(this);
    if (auto* button = newButton.Get()) button->OnClick().AddListener(this, [self] {
        if (self) self->OpenNewList();
    });
}

void RunningListsWindow::OnEnable() {
    Window::OnEnable();
    // Row texts hold translated words, so a locale change needs new rows.
    if (auto* localization = LocalizationController::Instance.Get())
        localeListener = localization->OnLocaleChanged.Subscribe(this, [this](ApplicationManagement::Locale) { RebuildAndMark(); });
    RebuildAndMark();
}

void RunningListsWindow::OnDisable() {
    if (auto* localization = LocalizationController::Instance.Get(); localization && localeListener)
        localization->OnLocaleChanged.Unsubscribe(localeListener);
    localeListener = 0;
    Window::OnDisable();
}

// Leaves out rows that are gone or already marked for destruction.
std::vector<RunningListControl*> RunningListsWindow::Rows() const {
    std::vector<RunningListControl*> rows;
    for (const auto& row : toggles)
        if (row && !row->Object()->IsDestroyPending()) rows.push_back(row.Get());
    return rows;
}

void RunningListsWindow::RebuildAndMark() {
    Rebuild();
    MarkActive();
}

void RunningListsWindow::Rebuild() {
    // A row asking for this runs in its own handler: its object goes at the end of the frame.
    for (auto& row : toggles)
        if (row) Engine::Destroy(row->Object());
    // The old rows are forgotten at once, though their objects live on until the end of the frame.
    // This happens before the early return below, which then leaves the window without rows.
    toggles.clear();
    auto* tags = User::TagsManager::Instance.Get();
    Engine::SceneObject* content = scrollView ? scrollView->Object() : nullptr;
    RunningListControl* rowTemplate = controlTemplate.empty() ? nullptr : Engine::Resources::Load<RunningListControl>(controlTemplate);
    if (!tags || !rowTemplate) return;

    // Pointers into the manager's own collection, good for this pass while the collection does not
    // change; the handlers below capture a copy of the id instead.
    std::vector<const User::TagCollection*> lists;
    for (const auto& [id, list] : tags->runningTagCollections) lists.push_back(&list);
    // Lists with equal dates keep the collection's order.
    std::stable_sort(lists.begin(), lists.end(),
                     [](const auto* a, const auto* b) { return a->DateTimeUTC() < b->DateTimeUTC(); });
    const bool english = English();
    Engine::Ref<RunningListsWindow> self(this);
    for (const User::TagCollection* list : lists) {
        RunningListControl* row = Engine::Resources::Instantiate(rowTemplate, content);
        // Above the new button, which stays last.
        if (auto* button = newButton.Get(); button && button->Object()->Parent() == content)
            row->Object()->SetSiblingIndex(std::max(0, button->Object()->SiblingIndex()));
        row->Object()->SetActive(true);
        const std::string id = list->Id();
        row->SetStringValue(id);
        row->SetText(RowText(*list, english));
        row->OnValueChanged().AddListener(this, [self, id](bool isOn) {
            if (self) self->OnRowSelected(id, isOn);
        });
        row->OnChangedCallback.Subscribe(this, [self](const std::string&) {
            if (self) self->RebuildAndMark();
        });
        row->OnDeletedCallback.Subscribe(this, [self](const std::string& listId) {
            if (self) self->OnListDeleteAsked(listId);
        });
        toggles.emplace_back(row);
    }
}

void RunningListsWindow::MarkActive() {
    auto* tags = User::TagsManager::Instance.Get();
    User::TagCollection* active = tags ? tags->GetActiveRunningTagCollection() : nullptr;
    // Set without notifying, as a normal change would run OnRowSelected and close the window.
    // Without an active list every row is switched off.
    for (auto* row : Rows()) row->SetIsOnWithoutNotify(active && EqualsIgnoringCase(row->StringValue(), active->Id()));
}

// The list becomes active even when isOn is false, so switching off the marked row keeps its list
// in use; the window closes in both cases.
void RunningListsWindow::OnRowSelected(const std::string& id, bool isOn) {
    if (auto* tags = User::TagsManager::Instance.Get()) tags->SetActiveRunningTagCollection(id);
    if (isOn) MarkActive();
    Close(true);
}

void RunningListsWindow::OnListDeleteAsked(const std::string& id) {
    auto* tags = User::TagsManager::Instance.Get();
    // A false result means the manager refused, which is reported; without a manager nothing is
    // deleted and no message appears.
    if (tags && !tags->DeleteRunningTagCollection(id)) {
        auto* windows = ApplicationManagement::WindowsController::Instance.Get();
        if (auto* message = windows ? windows->GetWindow<MessageWindow>() : nullptr)
            message->Open(English() ? "Cannot delete currently active shopping list."
                                    : "Nije moguće obrisati trenutno odabranu kupovnu listu.",
                          MessageType::Error, true);
    }
    RebuildAndMark();
}

void RunningListsWindow::OpenNewList() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    auto* window = windows ? windows->GetWindow<RunningListCreateOrEditWindow>() : nullptr;
    if (!window) return;
    Engine::Ref<RunningListsWindow> self(this);
    // The empty id matches no list, so the window opens for a new one.
    window->Open("", [self](const std::string&) {
        if (self) self->RebuildAndMark();
    }, true);
}

}  // namespace Orvalis::UI::Windows
