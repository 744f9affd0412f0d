/*
 * Shows a grid of category buttons and, after a click, a paged list of the chosen category.
 * Enabling the view starts the count request and the grow-in animation side by side. When counts
 * arrive they are stored and the animation runs again; its last completion applies them to the
 * buttons. The completion counter, the failure flag and the request generation tie these two
 * asynchronous paths together, so a change to one of them affects the other.
 */
#include "modules/catalogs/views/CatalogsHomeView_Category.hpp"

#include <string>
#include <utility>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/json/EnumNames.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "modules/catalogs/controller/CatalogsController.hpp"
#include "modules/catalogs/views/CatalogsCategoryButton.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Views::Catalogs {

namespace {

std::string Localized(const std::string& table, const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString(table, entry) : entry;
}

Nimbrel::UI::Lists::MyListItemModel LetterRow(const std::string& text) {
    Nimbrel::UI::Lists::MyListItemModel row;
    row.AlphabetLetter = text;
    return row;
}

}  // namespace

CatalogsPagedListView::Rows CatalogsHomeView_Category::BuildRows(const std::vector<std::shared_ptr<Group>>& groups,
                                                                 const std::string& sponsored,
                                                                 const std::string& header) {
    Rows rows;
    // Each heading appears at most once, at the first group of its kind. Groups S1, A, S2, B (S
    // sponsored) give sponsored, S1, header, A, S2, B; S2 gets no second heading.
    bool sponsoredAdded = false, headerAdded = false;
    for (const auto& group : groups) {
        if (!group) continue;
        if (group->IsSponsored && !sponsoredAdded) {
            rows.push_back(LetterRow(sponsored));
            sponsoredAdded = true;
        } else if (!group->IsSponsored && !headerAdded) {
            rows.push_back(LetterRow(header));
            headerAdded = true;
        }
        Nimbrel::UI::Lists::MyListItemModel row;
        row.CatalogGroup = group;
        rows.push_back(std::move(row));
    }
    // The index counts headings too, so it is set once all rows are in place.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].Index = static_cast<int>(i);
    return rows;
}

CatalogsPagedListView::Rows CatalogsHomeView_Category::BuildRows() const {
    // The heading's entry is made from the enum name: "Home" looks up "HomeFilter".
    std::string name(Engine::EnumToName(static_cast<CatalogCategory>(selectedCategory)));
    return BuildRows(data, Localized("General", "Sponsored"), Localized("UsageFilters", name + "Filter"));
}

void CatalogsHomeView_Category::Awake() {
    CatalogsPagedListView::Awake();
    ShowNoResults(false);
}

void CatalogsHomeView_Category::Start() {
    CatalogsPagedListView::Start();
    if (promotionControl) StartRoutine(FillBannersWhenDataArrives(), "FillBanners");
}

Engine::Routine CatalogsHomeView_Category::FillBannersWhenDataArrives() {
    // The wait also ends when there is no controller, hence the second check before the data is
    // used.
    auto arrived = Engine::Until([] {
        CatalogsController* controller = CatalogsController::Instance.Get();
        return !controller || controller->Data != nullptr;
    });
    co_await arrived;
    CatalogsController* controller = CatalogsController::Instance.Get();
    if (!controller || !controller->Data) co_return;
    // Both banners get the same promotions, and either may be absent from the screen.
    if (auto* banner = promotionControl.Get()) banner->Initialize(controller->Data->SpecialPromotions, 0);
    if (auto* banner = promotionControlInList.Get()) banner->Initialize(controller->Data->SpecialPromotions, 0);
}

void CatalogsHomeView_Category::OnEnable() {
    CatalogsPagedListView::OnEnable();
    ListenToScroll(true);
    // The view comes back with the grid, not with the list that was open before.
    CloseList();
    for (auto& handle : categoryButtons) {
        if (CatalogsCategoryButton* button = handle.Get()) {
            if (Engine::RectTransform* r = button->Rect()) r->SetLocalScale({0, 0, 0});
            button->Enable(1, [this](CatalogCategory category) { OnCategoryButtonClickEventHandler(category); });
        }
    }
    // A failure from the previous showing must not enable every button in this one.
    countsFailed_ = false;
    if (CatalogsController* controller = CatalogsController::Instance.Get()) {
        Engine::Ref<CatalogsHomeView_Category> self(this);
        // Each enable outdates the requests before it: if the view is shown again while request 1
        // is pending, its answer finds 2 and is ignored.
        const unsigned asked = ++countGeneration_;
        controller->GET_COUNT_PER_CATEGORY(
            [self, asked](std::vector<std::shared_ptr<CountGroup>> counts) {
                if (auto* view = self.Get()) view->OnCounts(asked, std::move(counts));
            },
            [self, asked](const std::string&) {
                if (auto* view = self.Get()) view->OnCountsError(asked);
            });
    }
    // The buttons start to grow without waiting for the counts. Until new ones arrive, those of an
    // earlier showing are still used.
    RefreshCategoryButtons();
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get()) {
        // The tutorial points at the second button; with fewer than two, or an empty handle there,
        // it gets no anchor.
        Engine::SceneObject* anchor = categoryButtons.size() > 1 && categoryButtons[1] ? categoryButtons[1]->Object() : nullptr;
        windows->ShowOnboarding("CatalogsHomeIntro", {ApplicationManagement::Tutorial("Catalogs.HomeIntro", anchor, 0)},
                                false, {});
    }
    EventLogging::AnalyticsEvent::Log("catalogs_module", "home_tab", "by_category", {});
}

void CatalogsHomeView_Category::OnDisable() {
    ListenToScroll(false);
    CloseList();
    CatalogsPagedListView::OnDisable();
}

void CatalogsHomeView_Category::OnViewOpened() {
    CatalogsPagedListView::OnViewOpened();
    CloseList();
}

void CatalogsHomeView_Category::OnViewClosed() {
    CatalogsPagedListView::OnViewClosed();
    CloseList();
}

void CatalogsHomeView_Category::CloseList() {
    auto* list = listOfCatalogsInSelectedCategory.Get();
    if (!list) return;
    // The list is opened through the module host when there is one, so it is closed the same way;
    // without a host it is driven directly.
    if (auto* module = Nimbrel::UI::Views::IModuleHost::Current())
        module->CloseView(list);
    else
        list->Close(false);
}

void CatalogsHomeView_Category::RefreshCategoryButtons() {
    auto* animation = gridAnimation.Get();
    // The old run has to stop before the counter goes back to zero. Otherwise its late completions
    // would count towards the new run and apply the counts while buttons are still growing.
    if (animation) animation->StopAllRoutines();
    buttonAnimationFinishCounter = 0;
    std::vector<Engine::RectTransform*> rects;
    for (auto& handle : categoryButtons) {
        CatalogsCategoryButton* button = handle.Get();
        if (!button) continue;
        if (Engine::RectTransform* r = button->Rect()) {
            r->SetLocalScale({0, 0, 0});
            rects.push_back(r);
        }
        // The count of 1 is a placeholder that keeps the button in its own colours and clickable
        // while it grows; EnableWithCounts sets the real state.
        button->Enable(1, [this](CatalogCategory category) { OnCategoryButtonClickEventHandler(category); });
    }
    if (animation && Object()->ActiveInHierarchy())
        animation->Animate(
            rects, [this](int index, Engine::RectTransform* rect) { OnAnimationComplete(index, rect); }, false);
}

void CatalogsHomeView_Category::OnAnimationComplete(int, Engine::RectTransform*) {
    ++buttonAnimationFinishCounter;
    // Compared with all entries, not just the animated ones: with 8 entries the eighth completion
    // applies the counts. Each entry therefore needs a live button with a rect.
    if (buttonAnimationFinishCounter == static_cast<int>(categoryButtons.size())) EnableWithCounts();
}

void CatalogsHomeView_Category::EnableWithCounts() {
    for (auto& handle : categoryButtons) {
        CatalogsCategoryButton* button = handle.Get();
        if (!button) continue;
        // A category that is missing from the answer keeps 0, so its button is disabled.
        int count = 0;
        // With no counts to go by, every button is enabled, so that a failed count request does
        // not block the categories.
        if (countsFailed_) {
            count = 1;
        } else {
            for (const auto& entry : countPerCategory)
                if (entry && entry->Category == button->Category()) {
                    count = entry->Count;
                    break;
                }
        }
        button->Enable(count, [this](CatalogCategory category) { OnCategoryButtonClickEventHandler(category); });
    }
}

void CatalogsHomeView_Category::OnCounts(unsigned asked, std::vector<std::shared_ptr<CountGroup>> counts) {
    if (asked != countGeneration_) return;
    countsFailed_ = false;
    countPerCategory = std::move(counts);
    // The counts are not applied here; the grow-in starts over and its last completion applies
    // them.
    RefreshCategoryButtons();
}

void CatalogsHomeView_Category::OnCountsError(unsigned asked) {
    if (asked != countGeneration_) return;
    // Set before the check below: if buttons are still growing, the last completion finds the flag
    // and enables them all.
    countsFailed_ = true;
    // Buttons that have grown in already were disabled for want of counts.
    if (buttonAnimationFinishCounter == static_cast<int>(categoryButtons.size())) EnableWithCounts();
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (auto* message = windows ? windows->GetWindow<Windows::MessageWindow>() : nullptr)
        message->Open(CatalogsController::LOADING_ERROR_TEXT, Windows::MessageType::Error, true);
}

void CatalogsHomeView_Category::OnCategoryButtonClickEventHandler(CatalogCategory category) {
    // Set before the list is refreshed, because BuildRows takes its heading from this value.
    selectedCategory = static_cast<int>(category);
    if (auto* list = listOfCatalogsInSelectedCategory.Get()) {
        if (auto* module = Nimbrel::UI::Views::IModuleHost::Current())
            module->OpenView(list);
        else
            list->Open(false);
    }
    // Rows of the previously chosen category are dropped before the new ones are loaded.
    Clear();
    Refresh();
}

}  // namespace Orvalis::UI::Views::Catalogs
