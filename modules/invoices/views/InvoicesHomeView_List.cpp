/*
 * Loads the records of one kind and hands them to a recycling list. Opening the view, an applied
 * search and a record change in the store all end in Refresh, which starts a coroutine that waits
 * for the list adapter and then runs Clear and NextPage. NextPage sets hasLoadedAll after its one
 * load and Clear takes it back, so a reload fetches nothing unless Clear runs first. The store's
 * events are subscribed on opening and dropped on closing and on destruction.
 */
#include "modules/invoices/views/InvoicesHomeView_List.hpp"

#include <utility>

#include "engine/core/Resources.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "modules/invoices/controller/InvoicesController.hpp"
#include "modules/invoices/controls/InvoiceListFiltersControl.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "modules/invoices/windows/Invoices_EditInvoiceWindow.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/controls/SearchBarControl.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

using User::InvoicesDataManager;

namespace {

// True for a missing text as well as for whitespace alone: an empty string and a lone tab both
// hold no other character, so the search gives npos.
bool IsBlank(const std::optional<std::string>& text) {
    return !text || text->find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

}  // namespace

void InvoicesHomeView_List::Awake() {
    View::Awake();
    // The host is looked up at the click, so the button acts on whichever module is current then,
    // and does nothing when there is none.
    if (auto* back = backButton.Get()) back->OnClick().AddListener(this, [] {
        if (auto* module = Nimbrel::UI::Views::IModuleHost::Current()) module->OnExitButtonClickEventHandler(false);
    });
    for (auto& image : backgrounds)
        if (Engine::Image* i = image.Get()) i->SetEnabled(false);
    if (auto* add = addButton.Get()) add->OnClick().AddListener(this, [this] { OnAddButtonClick(); });
}

void InvoicesHomeView_List::OnViewOpened() {
    View::OnViewOpened();
    if (Engine::Text* title = titleText.Get()) title->SetText(Title);
    if (auto* store = InvoicesDataManager::Instance.Get()) {
        // Dropping earlier subscriptions first keeps one per event when the view is opened twice
        // without a close between; otherwise one change could start several reloads.
        StopListening();
        // Refresh is overloaded, so the cast picks the version whose parameters fit the event.
        store->OnSearchFiltersApplied.Subscribe(this, static_cast<void (InvoicesHomeView_List::*)()>(&InvoicesHomeView_List::Refresh));
        store->OnInvoiceAddedOrUpdated.Subscribe(this,
                                                 static_cast<void (InvoicesHomeView_List::*)(Invoice)>(&InvoicesHomeView_List::Refresh));
        store->OnInvoiceRemoved.Subscribe(this, static_cast<void (InvoicesHomeView_List::*)(Invoice)>(&InvoicesHomeView_List::Refresh));
    }
    if (auto* adapter = scrollView ? scrollView->BasicListAdapter() : nullptr) {
        // StopListening covers only the store's events, so this subscription outlives a close and
        // would be doubled on reopening without the removal here.
        adapter->ScrollPositionChanged.Unsubscribe(this, &InvoicesHomeView_List::OnScrollPositionChanged);
        adapter->ScrollPositionChanged.Subscribe(this, &InvoicesHomeView_List::OnScrollPositionChanged);
    }
    if (Engine::SceneObject* none = noResultsGO.Get()) none->SetActive(false);
    // The store's saved ordering replaces the view's copy on opening, so an ordering set with
    // overrideSave lasts only until then.
    if (auto* store = InvoicesDataManager::Instance.Get()) {
        _currentOrderingFilterType = static_cast<InvoiceOrderingFilterType>(store->CurrentOrderingFilterType());
        _currentOrderingFilterState = static_cast<InvoiceOrderingFilterState>(store->CurrentOrderingFilterState());
    }
    Refresh();
    ShowOnboarding();
}

// Each of the two kinds has its own tour id and text prefix, so their tours are tracked apart; any
// other kind leaves id null and shows none. For invoices the sort button's step gets the key
// InvoicesAndGuarantees.InvoicesListHeaderSortButton.
void InvoicesHomeView_List::ShowOnboarding() {
    const char* id = nullptr;
    const char* prefix = nullptr;
    if (ContentType == InvoiceContentType::Invoice) id = "InvoicesListHomeScreen", prefix = "InvoicesAndGuarantees.InvoicesList";
    if (ContentType == InvoiceContentType::Guarantee)
        id = "GuaranteesListHomeScreen", prefix = "InvoicesAndGuarantees.GuaranteesList";
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (!id || !windows || windows->HasOnboarding(id)) return;
    using ApplicationManagement::Tutorial;
    const std::string p = prefix;
    windows->ShowOnboarding(id,
                            {Tutorial(p + "HomeScreen", nullptr, 0), Tutorial(p + "HeaderSortButton", _headerSortButtonGO.Get(), 0),
                             Tutorial(p + "HeaderResetButton", _headerResetButtonGO.Get(), 0),
                             Tutorial(p + "Search", _searchInputFieldGO.Get(), 0), Tutorial(p + "AddNew", _addNewButtonGO.Get(), 0)},
                            false, nullptr);
}

void InvoicesHomeView_List::OnViewClosed() {
    View::OnViewClosed();
    StopListening();
}

// Covers a view destroyed while still open, so that no store event keeps a handler on it.
void InvoicesHomeView_List::OnDestroy() {
    StopListening();
    View::OnDestroy();
}

void InvoicesHomeView_List::StopListening() {
    auto* store = InvoicesDataManager::Instance.Get();
    if (!store) return;
    // The casts must name the same overloads as in OnViewOpened, as the handler to remove is given
    // by its member pointer.
    store->OnSearchFiltersApplied.Unsubscribe(this, static_cast<void (InvoicesHomeView_List::*)()>(&InvoicesHomeView_List::Refresh));
    store->OnInvoiceAddedOrUpdated.Unsubscribe(this,
                                               static_cast<void (InvoicesHomeView_List::*)(Invoice)>(&InvoicesHomeView_List::Refresh));
    store->OnInvoiceRemoved.Unsubscribe(this, static_cast<void (InvoicesHomeView_List::*)(Invoice)>(&InvoicesHomeView_List::Refresh));
}

void InvoicesHomeView_List::SetInvoiceListOrderingFilter(InvoiceOrderingFilterType type, InvoiceOrderingFilterState state,
                                                         bool overrideSave) {
    _currentOrderingFilterType = type;
    _currentOrderingFilterState = state;
    // Nothing here calls Refresh: the reload after a save comes by way of the store's events, to
    // which the view is subscribed only between opening and closing.
    if (overrideSave) return;
    if (auto* store = InvoicesDataManager::Instance.Get()) store->SetCurrentOrderFilter(type, state);
}

// An inactive view skips the reload; OnViewOpened catches up by reloading on the next opening.
void InvoicesHomeView_List::Refresh() {
    if (Object()->ActiveInHierarchy()) StartRoutine(RefreshCoroutine(), "Refresh");
}

// The record carried by the event is ignored: the whole list is read again instead of patching one
// row.
void InvoicesHomeView_List::Refresh(Invoice) { Refresh(); }

Engine::Routine InvoicesHomeView_List::RefreshCoroutine() {
    while (true) {
        // The adapter is looked up anew on each pass, as it may go away during the wait. Without
        // one the loop ends and Clear and NextPage still run, so data and the no-results notice
        // are kept up even with no rows to show.
        auto* adapter = scrollView ? scrollView->BasicListAdapter() : nullptr;
        if (!adapter || adapter->IsInitialized()) break;
        co_await Engine::NextFrame();
    }
    Clear();
    NextPage();
}

void InvoicesHomeView_List::Clear() {
    if (auto* carousel = topPromotionControl.Get()) {
        carousel->Object()->SetActive(true);
        // The promotions are set up only once the controller has its data, so a Clear that comes
        // too early leaves them to a later one.
        auto* controller = InvoicesController::Instance.Get();
        if (!carousel->IsInitialized() && controller && controller->Data)
            carousel->Initialize(controller->Data->SpecialPromotions, 0);
    }
    if (auto* container = scrollView.Get())
        if (auto* rect = Engine::RectTransform::Of(container->Object())) rect->SetAnchoredPosition({0, LIST_TOP});
    data.clear();
    auto* adapter = scrollView ? scrollView->BasicListAdapter() : nullptr;
    // Clear can also be called directly, while the adapter is still starting up, so both adapter
    // calls check that it is initialized.
    if (adapter && adapter->IsInitialized()) adapter->CustomClearAll();
    // Comes after data and the rows are emptied, when assets used by them alone can be dropped.
    Engine::Resources::UnloadUnusedAssets();
    // Position 1 is the start of the list and 0 its end, where OnScrollPositionChanged asks for a
    // page.
    if (adapter && adapter->IsInitialized()) adapter->SetNormalizedPosition(1);
    // The flags are reset last: while hasLoadedAll is still true from the previous load, a scroll
    // event raised by the calls above starts no load of its own.
    pageNumber = 0;
    hasLoadedAll = false;
    isLoading = false;
}

void InvoicesHomeView_List::NextPage() {
    // isLoading keeps out a scroll event that arrives while the rows are being handed over.
    if (isLoading || hasLoadedAll) return;
    isLoading = true;
    ++pageNumber;
    if (auto* container = scrollView.Get()) container->EnableLoadingIndicator(true);
    if (Engine::SceneObject* none = noResultsGO.Get()) none->SetActive(false);

    // A missing filter bar or search box counts as an empty search text, and the controller is
    // still asked.
    const std::string searchText = searchFilters && searchFilters->SearchBar() ? searchFilters->SearchBar()->Text() : std::string();
    std::vector<Invoice> records;
    if (auto* controller = InvoicesController::Instance.Get()) records = controller->GetInvoices(ContentType, searchText);
    if (!records.empty()) {
        data.insert(data.end(), records.begin(), records.end());
        std::vector<Nimbrel::UI::Lists::MyListItemModel> rows;
        // Rows are built from all of data and handed over as one set. A record with a blank id
        // gets no row but stays in data: of three records with one id blank, two rows are passed
        // on and the no-results notice stays hidden.
        for (const Invoice& invoice : data) {
            if (IsBlank(invoice.Id)) continue;
            Nimbrel::UI::Lists::MyListItemModel row;
            row.Invoice = invoice;
            rows.push_back(std::move(row));
        }
        if (auto* adapter = scrollView ? scrollView->BasicListAdapter() : nullptr) adapter->SetItems(std::move(rows));
    }
    hasLoadedAll = true;
    isLoading = false;
    if (auto* container = scrollView.Get()) container->EnableLoadingIndicator(false);
    if (Engine::SceneObject* none = noResultsGO.Get()) none->SetActive(data.empty());
    FixScrollRect();
}

void InvoicesHomeView_List::OnScrollPositionChanged(double value) {
    // The tolerance takes in a position that stops just short of the end: 0.00005 counts as the
    // end, 0.01 does not.
    if (value <= 0.0001 && !isLoading) NextPage();
}

// Sets the list's lower offset to 0 and its upper one to the lower offset of the promotions'
// parent, keeping both x offsets. With that parent's offset at -440 the list's top becomes -440
// too, which meets the parent's lower edge when both are measured from the same anchor. Without
// promotions the list keeps its own top.
void InvoicesHomeView_List::FixScrollRect() {
    auto* container = scrollView ? Engine::RectTransform::Of(scrollView->Object()) : nullptr;
    if (!container) return;
    float top = container->OffsetMax().y;
    if (auto* carousel = topPromotionControl.Get())
        if (auto* parent = carousel->Object()->Parent())
            if (auto* parentRect = parent->GetComponent<Engine::RectTransform>()) top = parentRect->OffsetMin().y;
    container->SetOffsetMin({container->OffsetMin().x, 0});
    container->SetOffsetMax({container->OffsetMax().x, top});
}

// The new record starts with this list's kind. It is not put into data here; the list shows it
// after the store reports it.
void InvoicesHomeView_List::OnAddButtonClick() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (auto* window = windows ? windows->GetWindow<Invoices_EditInvoiceWindow>() : nullptr)
        window->Open(Invoice::Create(ContentType), true);
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
