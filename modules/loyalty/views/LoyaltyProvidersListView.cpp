/*
 * Loads a catalogue of cards or apps page by page and turns it into list rows. Opening the view,
 * submitting a search or changing the side menu runs Clear and then Refresh; OnPage appends the
 * answer to data and gives the adapter new rows. The order matters, because Refresh does nothing
 * while isLoading or hasLoadedAll is set, and Clear resets both. Requests carry the value of
 * generation_ from when they were made, and an answer whose number is no longer current is
 * ignored.
 */
#include "modules/loyalty/views/LoyaltyProvidersListView.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/LoyaltyProvider.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/Text.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/controls/LoyaltyProviderControl.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "modules/loyalty/records/LoyaltyType.hpp"
#include "modules/loyalty/views/LoyaltyCardsGridView.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/sidemenu/SideMenu.hpp"

namespace Orvalis::UI::Views::Loyalty {

using Nimbrel::UI::Lists::MyListItemModel;
using User::LoyaltyFavoritesManager;

namespace {

std::string Localized(const char* table, const char* entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString(table, entry) : entry;
}

// Only EN gives English; another language, or a missing controller, gives Croatian. FirstLetter
// uses it for upper-casing.
icu::Locale CurrentLocale() {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    bool english = localization && localization->CurrentLocale() == ApplicationManagement::Locale::EN;
    return english ? icu::Locale("en") : icu::Locale("hr");
}

// Whether `name` starts with `key`, letter case aside.
bool StartsWithIgnoringCase(const std::string& name, const std::string& key) {
    // Compared as UTF-16 with case folding, so that "č" matches "Č", which a comparison of the
    // UTF-8 bytes would miss.
    icu::UnicodeString n = icu::UnicodeString::fromUTF8(name);
    icu::UnicodeString k = icu::UnicodeString::fromUTF8(key);
    if (n.length() < k.length()) return false;
    return n.caseCompare(0, k.length(), k, U_FOLD_CASE_DEFAULT) == 0;
}

// The first character of `name` in upper case, as the user's language writes it.
std::string FirstLetter(const std::string& name) {
    icu::UnicodeString n = icu::UnicodeString::fromUTF8(name);
    // moveIndex32 steps over one code point, not one UTF-16 unit, so a character stored as a
    // surrogate pair is not cut in half. "čaj" gives "Č".
    icu::UnicodeString first(n, 0, n.moveIndex32(0, 1));
    first.toUpper(CurrentLocale());
    std::string out;
    first.toUTF8String(out);
    return out;
}

}  // namespace

// For cards with one sponsored entry S followed by Alfa, beta and Bravo, the rows are: add card 0,
// sponsored heading 1, S 2, list heading 3, "A" 4, Alfa 5, "B" 6, beta 7, Bravo 8. The entries are
// not sorted here, so a letter that returns after another one gets its heading again.
std::vector<MyListItemModel> LoyaltyProvidersListView::BuildRows(const std::vector<Entry>& data, bool apps,
                                                                const std::string& sponsored,
                                                                const std::string& listHeading) {
    std::vector<MyListItemModel> rows;
    auto heading = [&rows](const std::string& text) {
        MyListItemModel row;
        row.AlphabetLetter = text;
        rows.push_back(std::move(row));
    };
    if (!apps) {
        MyListItemModel add;
        add.CustomCardType = LoyaltyGeneralType::PhysicalCard;
        rows.push_back(std::move(add));
    }
    // Holds the heading now in force, either the sponsored text or a letter. The starting value is
    // a placeholder, so that a first entry such as "Alfa" does not match it and opens its own
    // heading.
    std::string key = "_";
    bool listHeadingAdded = false;
    for (const Entry& entry : data) {
        const auto& provider = entry.first;
        if (!provider) continue;
        const bool isSponsored = apps ? provider->IsAppSponsored : provider->IsCardSponsored;
        if (isSponsored) {
            if (key != sponsored) {
                heading(sponsored);
                key = sponsored;
            }
        } else if (!provider->Name.empty() && !StartsWithIgnoringCase(provider->Name, key)) {
            if (!listHeadingAdded) heading(listHeading);
            key = FirstLetter(provider->Name);
            heading(key);
            listHeadingAdded = true;
        }
        MyListItemModel row;
        row.LoyaltyProvider = provider;
        row.LoyaltyProviderType = entry.second;
        rows.push_back(std::move(row));
    }
    // Numbered once all headings are in, so that Index equals the row's position in the finished
    // list.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].Index = static_cast<std::int32_t>(i);
    return rows;
}

void LoyaltyProvidersListView::Awake() {
    View::Awake();
    // This first call also stores the label's original text in noResultsDefault_, before an error
    // text can replace it.
    ShowNoResults(false, false);
    if (auto* bar = searchBar.Get()) bar->OnSubmit.Subscribe(this, &LoyaltyProvidersListView::OnSearchSubmitted);
    if (auto* menu = sideMenu.Get()) menu->OnValueChanged.Subscribe(this, &LoyaltyProvidersListView::OnSideMenuChanged);
}

void LoyaltyProvidersListView::Open(bool fade) {
    View::Open(fade);
    auto* module = GetModule();
    if (module && sideMenuToggleButton)
        module->AddControlsToHeader(this, parentView.Get(), false, {sideMenuToggleButton.Get()});
}

void LoyaltyProvidersListView::Close(bool fade) {
    View::Close(fade);
    if (auto* module = GetModule()) module->RemoveControlsFromHeader(parentView ? parentView.Get() : this);
}

void LoyaltyProvidersListView::OnEnable() {
    View::OnEnable();
    if (auto* adapter = infiniteScrollList ? infiniteScrollList->BasicListAdapter() : nullptr) {
        // Unsubscribing first keeps a single subscription if OnEnable runs twice with no OnDisable
        // between, so one scroll event is handled once.
        adapter->ScrollPositionChanged.Unsubscribe(this, &LoyaltyProvidersListView::OnScrollPositionChanged);
        adapter->ScrollPositionChanged.Subscribe(this, &LoyaltyProvidersListView::OnScrollPositionChanged);
    }
    if (auto* bar = searchBar.Get()) bar->SetTextWithoutNotify("");
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get())
        windows->ShowOnboarding(apps_ ? "LoyaltyAllApps" : "LoyaltyAllCards",
                                {ApplicationManagement::Tutorial(apps_ ? "Loyalty.AllApps" : "Loyalty.AllCards")}, false,
                                {});
    EventLogging::AnalyticsEvent::Log("loyalty_module", apps_ ? "apps_tab" : "cards_tab", "all");
}

void LoyaltyProvidersListView::OnDisable() {
    if (auto* adapter = infiniteScrollList ? infiniteScrollList->BasicListAdapter() : nullptr)
        adapter->ScrollPositionChanged.Unsubscribe(this, &LoyaltyProvidersListView::OnScrollPositionChanged);
    View::OnDisable();
}

void LoyaltyProvidersListView::OnViewOpened() {
    View::OnViewOpened();
    if (auto* bar = searchBar.Get()) bar->SetTextWithoutNotify("");
    if (auto* toggle = sideMenuToggleButton.Get()) {
        toggle->Object()->SetActive(true);
        // The view can be opened many times with the same button. With an old listener left in
        // place, one click would open the menu and close it again.
        toggle->OnClick().RemoveAllListeners();
        Engine::Ref<LoyaltyProvidersListView> self(this);
        toggle->OnClick().AddListener(this, [self] {
            Controls::SideMenu* menu = self ? self->sideMenu.Get() : nullptr;
            if (!menu) return;
            if (menu->IsOpen())
                menu->CloseMenu();
            else
                menu->OpenMenu();
        });
    }
    if (auto* menu = sideMenu.Get()) {
        if (auto* favorites = LoyaltyFavoritesManager::Instance.Get()) menu->SetValues(favorites->GetSelected());
        menu->CloseMenu();
        menu->ResetSideMenu();
    }
    ShowNoResults(false, false);
    Clear();
    Refresh();
}

void LoyaltyProvidersListView::OnViewClosed() {
    View::OnViewClosed();
    if (auto* toggle = sideMenuToggleButton.Get()) toggle->OnClick().RemoveAllListeners();
    if (auto* menu = sideMenu.Get()) menu->CloseMenu();
}

void LoyaltyProvidersListView::Clear() {
    LoyaltyProviderControl::ClearShownIds();
    data.clear();
    auto* adapter = infiniteScrollList ? infiniteScrollList->BasicListAdapter() : nullptr;
    if (adapter) adapter->CustomClearAll();
    // Runs after data and the adapter's rows are cleared, since assets they still referenced would
    // not count as unused.
    Engine::Resources::UnloadUnusedAssets();
    if (adapter) adapter->SetNormalizedPosition(1);
    // A request may still be running. Lowering the flag lets the next Refresh ask at once, and the
    // generation step below makes the old answer be ignored.
    isLoading = false;
    ShowLoading(false);
    pageNumber = 0;
    hasLoadedAll = false;
    // A page asked for before the clear belongs to another list.
    ++generation_;
}

void LoyaltyProvidersListView::Refresh() {
    if (hasLoadedAll || isLoading) return;
    auto* controller = LoyaltyController::Instance.Get();
    if (!controller) return;
    // Raised before GET, so that further calls return at the top until the answer comes, and so
    // that a callback run inside GET can lower it again.
    isLoading = true;
    ShowLoading(true);
    ShowNoResults(false, false);
    // Clear leaves 0, so the first request is for page 1. OnPageFailed takes this step back: if
    // page 3 fails, pageNumber returns to 2 and the next Refresh asks for 3 again.
    ++pageNumber;
    auto* favorites = LoyaltyFavoritesManager::Instance.Get();
    std::vector<int> categories = favorites ? favorites->GetSelected() : std::vector<int>{-1};
    std::string text = searchBar ? searchBar->Text() : std::string();
    Engine::Ref<LoyaltyProvidersListView> self(this);
    const int asked = generation_;
    controller->GET(
        {}, static_cast<int>(apps_ ? LoyaltyType::App : LoyaltyType::Card), std::nullopt, categories, text, pageNumber,
        [self, asked](LoyaltyController::ProviderList providers) {
            if (self) self->OnPage(asked, providers);
        },
        [self, asked](const std::string&) {
            if (self) self->OnPageFailed(asked);
        });
}

void LoyaltyProvidersListView::OnPage(int asked, const std::vector<std::shared_ptr<LoyaltyProvider>>& providers) {
    if (asked != generation_) return;
    isLoading = false;
    ShowLoading(false);
    std::vector<Entry> entries;
    if (apps_) {
        for (const auto& provider : providers)
            if (provider) entries.emplace_back(provider, LoyaltyGeneralType::App);
    } else {
        auto [cards, kinds] = LoyaltyController::SeparateCards(providers, false);
        for (std::size_t i = 0; i < cards.size(); ++i) entries.emplace_back(cards[i], kinds[i]);
    }
    if (entries.empty()) {
        // An answer that yields no entries marks the end: Refresh then asks for nothing until
        // Clear.
        hasLoadedAll = true;
    } else {
        data.insert(data.end(), entries.begin(), entries.end());
        // All rows are rebuilt, not only the new ones, because headings run across pages: if page
        // 1 ends with "Beta" and page 2 starts with "Bravo", the "B" heading must not come twice.
        if (auto* adapter = infiniteScrollList ? infiniteScrollList->BasicListAdapter() : nullptr)
            adapter->SetItems(BuildRows(data, apps_, Localized("General", "Sponsored"),
                                        Localized("LoyaltyModule", apps_ ? "LoyaltyAppsListHeader" : "LoyaltyCardsListHeader")));
    }
    // The whole of data decides, not this page: an empty page 4 after three filled ones leaves the
    // message hidden.
    ShowNoResults(data.empty(), false);
}

void LoyaltyProvidersListView::OnPageFailed(int asked) {
    if (asked != generation_) return;
    isLoading = false;
    ShowLoading(false);
    // The same page is asked for again at the next pull.
    --pageNumber;
    ShowNoResults(data.empty(), true);
}

void LoyaltyProvidersListView::OnScrollPositionChanged(double position) {
    // A position below 0 means the list is pulled past its end. One pull can report many
    // positions, but once a request is under way isLoading holds back the rest.
    if (position < 0 && !hasLoadedAll && !isLoading) Refresh();
}

void LoyaltyProvidersListView::OnSearchSubmitted(const std::string&) {
    Clear();
    Refresh();
}

void LoyaltyProvidersListView::OnSideMenuChanged() {
    auto* favorites = LoyaltyFavoritesManager::Instance.Get();
    auto* menu = sideMenu.Get();
    // Stored before Refresh, which reads the categories from the favourites manager and not from
    // the menu.
    if (favorites && menu) favorites->AddToSelected(menu->GetValues());
    Clear();
    Refresh();
}

void LoyaltyProvidersListView::ShowLoading(bool shown) {
    if (auto* container = infiniteScrollList.Get()) container->EnableLoadingIndicator(shown);
}

void LoyaltyProvidersListView::ShowNoResults(bool shown, bool failed) {
    if (Engine::Text* text = noResultsText.Get()) {
        if (!noResultsDefaultKnown_) {
            noResultsDefault_ = text->GetText();
            noResultsDefaultKnown_ = true;
        }
        // One label serves both messages, so the stored text is put back whenever failed is false.
        text->SetText(failed ? LoadingErrorText() : noResultsDefault_);
        text->Object()->SetActive(shown);
    }
}

}  // namespace Orvalis::UI::Views::Loyalty
