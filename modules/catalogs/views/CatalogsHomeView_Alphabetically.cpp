/*
 * Turns the loaded groups into rows with letter headings and ties the list to the side menu's
 * category selection. The selection lives in the favourites manager: opening the view copies it
 * into the menu, a menu change writes it back, and Categories reads it from there. Each opening
 * and each change clears the list and loads it again. The banner is filled separately by a routine
 * that waits for the controller's data.
 */
#include "modules/catalogs/views/CatalogsHomeView_Alphabetically.hpp"

#include <string_view>

#include <utf8proc.h>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/core/SceneObject.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "modules/catalogs/controller/CatalogsController.hpp"
#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"
#include "modules/catalogs/views/CatalogsHomeView.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/sidemenu/SideMenu.hpp"

namespace Orvalis::UI::Views::Catalogs {

using User::CatalogsFavoritesManager;

namespace {

// Without a localization controller the entry's key itself is shown.
std::string Localized(const std::string& table, const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString(table, entry) : entry;
}

// Each character upper-cased; bytes that are no UTF-8 are kept as they are.
std::string UpperCased(std::string_view text) {
    std::string out;
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t code = 0;
        utf8proc_ssize_t length = utf8proc_iterate(p, left, &code);
        // A byte that cannot be decoded is copied and stepped over alone, so the loop always moves
        // forward.
        if (length <= 0) {
            out += static_cast<char>(*p);
            ++p;
            --left;
            continue;
        }
        // Four bytes hold any code point in UTF-8; the upper-case form may differ in length from
        // the original, so the two lengths are kept apart.
        utf8proc_uint8_t encoded[4];
        utf8proc_ssize_t written = utf8proc_encode_char(utf8proc_toupper(code), encoded);
        out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(written));
        p += length;
        left -= length;
    }
    return out;
}

// The length of the first character of a non-empty text.
std::size_t FirstCharacterLength(std::string_view text) {
    utf8proc_int32_t code = 0;
    utf8proc_ssize_t length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                               static_cast<utf8proc_ssize_t>(text.size()), &code);
    // An undecodable first byte counts as a character of one byte, which UpperCased then copies
    // unchanged.
    return length > 0 ? static_cast<std::size_t>(length) : 1;
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    // Both sides are upper-cased whole, so "apex" matches the marker "A". A text shorter than the
    // prefix compares unequal.
    std::string upper = UpperCased(text), upperPrefix = UpperCased(prefix);
    return upper.compare(0, upperPrefix.size(), upperPrefix) == 0;
}

Nimbrel::UI::Lists::MyListItemModel LetterRow(const std::string& text) {
    Nimbrel::UI::Lists::MyListItemModel row;
    row.AlphabetLetter = text;
    return row;
}

}  // namespace

std::string CatalogsHomeView_Alphabetically::FirstLetter(const std::string& name) {
    if (name.empty()) return {};
    return UpperCased(std::string_view(name).substr(0, FirstCharacterLength(name)));
}

CatalogsPagedListView::Rows CatalogsHomeView_Alphabetically::BuildRows(const std::vector<std::shared_ptr<Group>>& groups,
                                                                       const std::string& sponsored,
                                                                       const std::string& header) {
    Rows rows;
    // Room for the groups, one heading per four of them and two more: 40 groups reserve 52 rows.
    // More headings just make the vector grow.
    rows.reserve(groups.size() + groups.size() / 4 + 2);
    // Holds the text of the heading that the next row would fall under; the underscore stands for
    // no heading yet. Sponsored S, then "alpha", "Apex" and "beta" give the rows sponsored, S,
    // header, A, alpha, Apex, B, beta.
    std::string marker(1, '_');
    bool headerAdded = false;
    for (const auto& group : groups) {
        if (!group) continue;
        if (group->IsSponsored) {
            // A run of sponsored blocks shares one heading; a later run, after a letter, gets the
            // heading again.
            if (marker != sponsored) {
                rows.push_back(LetterRow(sponsored));
                marker = sponsored;
            }
        } else {
            const std::string name = group->Retailer ? group->Retailer->Name : std::string();
            std::string letter = FirstLetter(name);
            if (letter.empty()) {
                // No letter of its own: it stays under the current heading, though never
                // under the sponsored one.
                if (!headerAdded) {
                    rows.push_back(LetterRow(header));
                    headerAdded = true;
                    // Moves the marker off the sponsored text, so a sponsored block after this one
                    // gets its heading again.
                    marker.assign(1, '_');
                }
            } else if (!StartsWithIgnoringCase(name, marker)) {
                // The groups are not sorted here, so a letter that comes back after another gets a
                // second heading. The general header goes in once, ahead of the first letter.
                if (!headerAdded) rows.push_back(LetterRow(header));
                marker = letter;
                rows.push_back(LetterRow(letter));
                headerAdded = true;
            }
        }
        Nimbrel::UI::Lists::MyListItemModel row;
        row.CatalogGroup = group;
        rows.push_back(std::move(row));
    }
    // Numbered last, since the headings shift the groups: in the example above "beta" is the third
    // unsponsored group but has index 7.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].Index = static_cast<int>(i);
    return rows;
}

CatalogsPagedListView::Rows CatalogsHomeView_Alphabetically::BuildRows() const {
    return BuildRows(data, Localized("General", "Sponsored"), Localized("CatalogsModule", "CatalogListHeader"));
}

std::vector<int> CatalogsHomeView_Alphabetically::Categories() const {
    auto* favorites = CatalogsFavoritesManager::Instance.Get();
    return favorites ? favorites->GetSelected() : std::vector<int>{-1};
}

void CatalogsHomeView_Alphabetically::Awake() {
    CatalogsPagedListView::Awake();
    ShowNoResults(false);
    // Held from Awake to OnDestroy, so the menu is heard while this view is disabled too; the
    // scroll listener follows enable and disable.
    if (auto* menu = sideMenu.Get()) menu->OnValueChanged.Subscribe(this, &CatalogsHomeView_Alphabetically::OnSideMenuChanged);
}

void CatalogsHomeView_Alphabetically::OnEnable() {
    CatalogsPagedListView::OnEnable();
    ListenToScroll(true);
    EventLogging::AnalyticsEvent::Log("catalogs_module", "home_tab", "alphabetical", {});
}

void CatalogsHomeView_Alphabetically::OnDisable() {
    ListenToScroll(false);
    CatalogsPagedListView::OnDisable();
}

void CatalogsHomeView_Alphabetically::OnDestroy() {
    if (auto* menu = sideMenu.Get()) menu->OnValueChanged.Unsubscribe(this, &CatalogsHomeView_Alphabetically::OnSideMenuChanged);
    CatalogsPagedListView::OnDestroy();
}

void CatalogsHomeView_Alphabetically::Start() {
    CatalogsPagedListView::Start();
    if (promotionControl) StartRoutine(FillBannerWhenDataArrives(), "FillBanner");
}

Engine::Routine CatalogsHomeView_Alphabetically::FillBannerWhenDataArrives() {
    // The banners come with the module's start-up record, which may still be on its way.
    auto arrived = Engine::Until([] {
        // A missing controller ends the wait as well, so the routine does not hang on it. That is
        // why the controller and its data are checked again afterwards.
        CatalogsController* controller = CatalogsController::Instance.Get();
        return !controller || controller->Data != nullptr;
    });
    co_await arrived;
    CatalogsController* controller = CatalogsController::Instance.Get();
    if (auto* banner = promotionControl.Get(); banner && controller && controller->Data)
        banner->Initialize(controller->Data->SpecialPromotions, 1);
}

void CatalogsHomeView_Alphabetically::Open(bool fade) {
    CatalogsPagedListView::Open(fade);
    auto* module = Nimbrel::UI::Views::IModuleHost::Current();
    auto* toggle = sideMenuToggleButton.Get();
    // Registered under the home view, not this tab, so removal has to pass the same home view, as
    // Close does here.
    if (module && toggle && homeView) module->AddControlsToHeader(homeView.Get(), this, false, {toggle});
}

void CatalogsHomeView_Alphabetically::Close(bool fade) {
    CatalogsPagedListView::Close(fade);
    if (auto* module = Nimbrel::UI::Views::IModuleHost::Current(); module && homeView)
        module->RemoveControlsFromHeader(homeView.Get());
}

void CatalogsHomeView_Alphabetically::OnViewOpened() {
    CatalogsPagedListView::OnViewOpened();
    if (auto* toggle = sideMenuToggleButton.Get()) {
        toggle->Object()->SetActive(true);
        // This runs at every opening. A second listener would toggle the menu twice per tap and
        // leave it as it was.
        toggle->OnClick().RemoveAllListeners();
        toggle->OnClick().AddListener([this] { OnToggleButtonClicked(); });
    }
    if (auto* menu = sideMenu.Get()) {
        // The menu shows the stored selection again, dropping any values in it that were not
        // stored.
        if (auto* favorites = CatalogsFavoritesManager::Instance.Get()) menu->SetValues(favorites->GetSelected());
        menu->ResetSideMenu();
    }
    ShowNoResults(false);
    Clear();
    Refresh();
}

void CatalogsHomeView_Alphabetically::OnToggleButtonClicked() {
    auto* menu = sideMenu.Get();
    if (!menu) return;
    if (menu->IsOpen())
        menu->CloseMenu();
    else
        menu->OpenMenu();
}

void CatalogsHomeView_Alphabetically::OnSideMenuChanged() {
    Clear();
    auto* favorites = CatalogsFavoritesManager::Instance.Get();
    // Stored before Refresh, because Categories answers from the manager and not from the menu.
    if (auto* menu = sideMenu.Get(); favorites && menu) favorites->AddToSelected(menu->GetValues());
    Clear();
    Refresh();
}

}  // namespace Orvalis::UI::Views::Catalogs
