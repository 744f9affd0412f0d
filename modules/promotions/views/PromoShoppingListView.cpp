/*
 * Moves data both ways between the active list and the rows on screen. Refresh destroys the rows
 * and builds them again from the list's tags, while Save collects the tags from the rows and
 * replaces the list's tags with them. Row callbacks edit, stamp or remove and then end in Save.
 * The active list is looked up anew in each method instead of being kept, because it can change
 * between calls. Both event subscriptions last from OnViewOpened to OnViewClosed, and their
 * handles are 0 outside that time.
 */
#include "modules/promotions/views/PromoShoppingListView.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/utilities/DateTimeUtility.hpp"
#include "framework/utilities/ShareUtility.hpp"
#include "modules/promotions/controls/TagControl.hpp"
#include "modules/promotions/tags/TagsManager.hpp"
#include "modules/promotions/windows/ListPromotionsWindow.hpp"
#include "modules/promotions/windows/RunningListsWindow.hpp"
#include "shell/app/IShoppingListTagsListener.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Views::Promotions {

using Nimbrel::UI::Controls::TagControl;
using User::TagCollection;
using User::TagsManager;

namespace {

// Without a localization controller this is false, so the texts fall back to Croatian.
bool English() {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization && localization->CurrentLocale() == ApplicationManagement::Locale::EN;
}

// Null when there is no manager or no active list; callers must check before use.
TagCollection* ActiveList() {
    auto* tags = TagsManager::Instance.Get();
    return tags ? tags->GetActiveRunningTagCollection() : nullptr;
}

// The stamp is kept in UTC and converted before formatting, so the day is the user's own: 23:30
// UTC gives the next day's date in a zone one hour ahead.
std::string LocalDate(const TagCollection& list) {
    return Utility::DateTimeUtility::GetUserFriendlyFileName(list.DateTimeUTC().ToLocalTime());
}

}  // namespace

// Takes the language as an argument and reads nothing but the list, so the caller decides on one
// language for the whole text.
std::string PromoShoppingListView::ToText(const TagCollection& list, bool english) {
    std::string text = std::string(english ? "SHOPPING LIST FOR" : "KUPOVNA LISTA ZA") + " " + LocalDate(list) + ":\n";
    for (const User::Tag& tag : list.Tags()) {
        // A quantity of 1 is left out: "Kruh" with 1 becomes "- Kruh", with 3 it becomes "- Kruh
        // x3". Any other number is printed as it is.
        if (tag.Quantity() == 1) text += "- " + tag.Text() + "\n";
        else text += "- " + tag.Text() + " x" + std::to_string(tag.Quantity()) + "\n";
    }
    return text;
}

void PromoShoppingListView::Awake() {
    View::Awake();
    Engine::Ref<PromoShoppingListView> self(this);
    // Buttons not set on the screen resource are skipped. The click handler holds a Ref and checks
    // it at each click, so a click that arrives after the view is gone does nothing.
    auto wire = [&](Nimbrel::UI::Controls::ButtonControl* button, void (PromoShoppingListView::*handler)()) {
        if (button) button->OnClick().AddListener(this, [self, handler] {
            if (PromoShoppingListView* view = self.Get()) (view->*handler)();
        });
    };
    wire(viewPromotions.Get(), &PromoShoppingListView::OnViewPromotionsClicked);
    wire(tagCollectionButton.Get(), &PromoShoppingListView::OnListsClicked);
    wire(addTagButton.Get(), &PromoShoppingListView::AddTag);
    wire(shareButton.Get(), &PromoShoppingListView::OnShareClicked);
}

void PromoShoppingListView::OnViewOpened() {
    View::OnViewOpened();
    if (auto* module = GetModule(); module && shareButton)
        module->AddControlsToHeader(this, this, true, {shareButton.Get()});
    if (auto* tags = TagsManager::Instance.Get())
        activeListener = tags->OnActiveRunningTagCollectionChanged.Subscribe(this, [this] { Refresh(); });
    // This event belongs to the type, not to one list, so it can come from a list that isn't
    // active; UpdateLabels reads the active one itself. Only the labels follow it: a full Refresh
    // here would destroy the row the user is typing in.
    changedListener = TagCollection::OnChanged.Subscribe(this, [this] { UpdateLabels(); });
    Refresh();
    if (auto* share = shareButton.Get()) share->Object()->SetActive(true);
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get()) {
        windows->ShowOnboarding(
            "PromotionsShoppingListIntro",
            {ApplicationManagement::Tutorial("Promotions.ShoppingListIntro_0"),
             ApplicationManagement::Tutorial("Promotions.ShoppingListIntro_1", viewPromotions ? viewPromotions->Object() : nullptr, 60),
             ApplicationManagement::Tutorial("Promotions.ShoppingListIntro_2",
                                             tagCollectionButton ? tagCollectionButton->Object() : nullptr, 0)},
            false, nullptr);
    }
}

void PromoShoppingListView::OnViewClosed() {
    // The manager may already be gone; then there is nothing to unsubscribe from and the handle is
    // just reset. Zeroing both handles keeps a second close from unsubscribing again.
    if (auto* tags = TagsManager::Instance.Get(); tags && activeListener)
        tags->OnActiveRunningTagCollectionChanged.Unsubscribe(activeListener);
    activeListener = 0;
    if (changedListener) TagCollection::OnChanged.Unsubscribe(changedListener);
    changedListener = 0;
    View::OnViewClosed();
}

void PromoShoppingListView::Close(bool fade) {
    // Taken out of the header before the base class starts to close, since OnViewOpened put the
    // share button there on behalf of this view.
    if (auto* module = GetModule()) module->RemoveControlsFromHeader(this);
    View::Close(fade);
}

// Leaves out rows whose object no longer exists. The order is that of tagControls, which is the
// order of creation, so Save writes the tags in the order they were read or added.
std::vector<TagControl*> PromoShoppingListView::Rows() const {
    std::vector<TagControl*> rows;
    for (const auto& row : tagControls)
        if (row) rows.push_back(row.Get());
    return rows;
}

// With no active list the labels keep their last texts.
void PromoShoppingListView::UpdateLabels() {
    TagCollection* list = ActiveList();
    if (!list) return;
    if (auto* button = tagCollectionButton.Get()) button->SetText(list->Name());
    if (auto* date = tagCollectionDateText.Get()) date->SetText(LocalDate(*list));
}

void PromoShoppingListView::Refresh() {
    UpdateLabels();
    // Rows asking for this run in their own handlers: their objects go at the end of the frame.
    for (auto& row : tagControls)
        if (row) Engine::Destroy(row->Object());
    // Emptied at once, because the destroyed rows live until the end of the frame and a Save
    // before then would still collect their tags.
    tagControls.clear();
    if (TagCollection* list = ActiveList()) {
        // Works on a copy, so the loop stays valid even if setting up a row changes the list's
        // tags.
        std::vector<User::Tag> items = list->Tags();
        for (const User::Tag& tag : items) CreateRow(tag);
    }
}

// Returns null when the template name is empty, the template can't be loaded or the parent is
// missing; nothing is added then. The new row starts as the last child, behind the add button.
// With two rows and the button there are 4 children after it is added, so it moves to index 2 and
// the button ends at 3.
TagControl* PromoShoppingListView::CreateRow(const User::Tag& tag) {
    TagControl* rowTemplate = tagTemplate.empty() ? nullptr : Engine::Resources::Load<TagControl>(tagTemplate);
    Engine::SceneObject* parent = tagsParent ? tagsParent->Object() : nullptr;
    if (!rowTemplate || !parent) return nullptr;
    TagControl* row = Engine::Resources::Instantiate(rowTemplate, parent);
    row->Object()->SetActive(true);
    // Just before the add button, the parent's last child.
    row->Object()->SetSiblingIndex(std::max(0, parent->ChildCount() - 2));
    Engine::Ref<PromoShoppingListView> self(this);
    row->Initialize(
        tag,
        [self](TagControl* changed) {
            if (self) self->OnRowChanged(changed);
        },
        [self](TagControl* deleted) {
            if (self) self->OnRowDeleted(deleted);
        });
    tagControls.emplace_back(row);
    return row;
}

void PromoShoppingListView::AddTag() {
    // The new row is only on the screen: the list itself gets it at the next Save, if its tag is
    // valid by then. A Refresh before that drops it.
    if (TagControl* row = CreateRow(User::Tag("", 1))) row->Focus();
}

void PromoShoppingListView::OnRowChanged(TagControl*) {
    // Stamped before Save, so the list already has its new date when its tags are replaced and the
    // listener is told.
    if (TagCollection* list = ActiveList()) list->SetDateTimeUTC(Engine::DateTime::UtcNow());
    Save();
}

void PromoShoppingListView::OnRowDeleted(TagControl* row) {
    // The row must leave tagControls before Save: its object outlives Destroy until the end of the
    // frame, so Save would otherwise write the deleted tag back.
    auto it = std::find_if(tagControls.begin(), tagControls.end(), [row](const auto& r) { return r.Get() == row; });
    if (it != tagControls.end()) tagControls.erase(it);
    if (row) Engine::Destroy(row->Object());
    Save();
}

void PromoShoppingListView::Save() {
    TagCollection* list = ActiveList();
    if (!list) return;
    std::vector<User::Tag> items;
    for (TagControl* row : Rows()) {
        User::Tag tag = row->GetTag();
        // An invalid row is left out of the list but stays on the screen, so the user can go on
        // editing it.
        if (tag.IsValid()) items.push_back(std::move(tag));
    }
    // Replaces the whole tag list, so rows have to be complete before this is called. The listener
    // comes after it because GetTagTexts reads the tags just set.
    list->SetTags(std::move(items));
    if (auto* listener = Engine::Service<ApplicationManagement::IShoppingListTagsListener>::Get())
        listener->PromoShoppingListViewTagsChanged(list->GetTagTexts(), ";");
}

void PromoShoppingListView::WarnEmpty() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (auto* message = windows ? windows->GetWindow<Windows::MessageWindow>() : nullptr)
        message->Open(English() ? "List is empty!" : "Lista je prazna!", Windows::MessageType::Warning, true);
}

void PromoShoppingListView::OnViewPromotionsClicked() {
    TagCollection* list = ActiveList();
    // Judges by the tags stored in the list, not by the rows on the screen.
    if (!list || list->Tags().empty()) {
        WarnEmpty();
        return;
    }
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (auto* window = windows ? windows->GetWindow<Windows::ListPromotionsWindow>() : nullptr)
        window->Open(list->GetTagTexts(), true);
}

void PromoShoppingListView::OnListsClicked() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (auto* window = windows ? windows->GetWindow<Windows::RunningListsWindow>() : nullptr) window->Open(true);
}

void PromoShoppingListView::OnShareClicked() {
    TagCollection* list = ActiveList();
    if (!list || list->Tags().empty()) {
        WarnEmpty();
        return;
    }
    // Stamped and saved first, so the shared heading carries today's date and the lines match the
    // rows.
    list->SetDateTimeUTC(Engine::DateTime::UtcNow());
    Save();
    // Looked up again because Save calls out to a listener, after which the earlier pointer may no
    // longer be the active list.
    list = ActiveList();
    if (!list) return;
    // Read once, so the title and the text are in the same language.
    const bool english = English();
    std::string text = ToText(*list, english);
    Engine::Log::Info(text);
    Utility::Sharing::ShareUtility::ShareText(english ? "Shopping List" : "Kupovna lista", text);
}

}  // namespace Orvalis::UI::Views::Promotions
