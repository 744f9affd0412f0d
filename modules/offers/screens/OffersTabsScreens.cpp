/*
 * Builds the favourites and search tabs and wires their parts into the view components. Both
 * builders take the same path: add the view under the given parent, put a title or search bar at
 * the top, then pass the view and that bar's height to BuildTiles, which fills the rest with a
 * scroll column and stores the pieces in the view's fields. The view is switched off last and
 * returned. Texts are looked up during building through Localized.
 */
#include "modules/offers/screens/OffersTabsScreens.hpp"

#include <string>

#include "engine/core/Resources.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/ScrollViewVisibleMemberControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "modules/offers/screens/OffersScreens.hpp"
#include "modules/offers/views/OffersFavoritesView.hpp"
#include "modules/offers/views/OffersSearchView.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Offers {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using UI::Views::Offers::OfferTilesView;

constexpr float SEARCH_HEIGHT = 150;

// Without a LocalizationController instance the entry name itself becomes the text, so a label
// reads NoResults rather than the call failing on a null pointer.
std::string Localized(const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("OffersModule", entry) : entry;
}

// The scroll view of tiles below `top`, its visible-member tracker, the no-results label and
// the grow-in.
void BuildTiles(OfferTilesView* view, float top) {
    Engine::SceneObject* root = view->Object();
    // Fill covers the whole view; the negative height shortens it and the shift by half of that
    // keeps the bottom edge in place. In the search tab top is 150, so the height shrinks by 150
    // and the centre drops by 75, leaving just the bar's strip free.
    Placement below = Placement::Fill();
    below.size = {0, -top};
    below.position = {0, -top / 2};
    Engine::ScrollRect* scroll =
        Kit::ScrollColumn(root, "Tiles", {.place = below, .padding = {0, 0, 16, 40}, .gap = 0, .mask = true});
    auto* scrollView = scroll->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    scrollView->scrollRect = scroll;
    scrollView->applyAppearanceChanges = false;
    view->scrollView = scrollView;
    // The tracker needs two rectangles: the content that moves, and the scroll view's own
    // rectangle as the viewport it moves behind.
    auto* tracker = scroll->Object()->AddComponent<UI::Controls::ScrollViewVisibleMemberControl>();
    tracker->scrollRect = scroll;
    tracker->contentRectTransform = scroll->Content();
    tracker->viewportRectTransform = Engine::RectTransform::Of(scroll->Object());
    view->scrollViewVisibleMemberControl = tracker;
    // A resource name rather than a built object, so it has to match the name the tile row is
    // registered under.
    view->controlTemplate = OFFER_GROUP_ROW;
    // The label's centre lies 200 below the bar: 350 under the top edge in the search tab,
    // spanning 250 to 450. The view keeps the scene object, so the label can be shown or hidden as
    // a whole.
    view->noResultsText = Kit::TextLabel(root, "NoResults",
                                         {.place = Placement::At({0.5f, 1}, {900, 200}, {0, -(top + 200)}),
                                          .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
                                         Localized("NoResults"))
                              ->Object();
    view->listAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
}

}  // namespace

Nimbrel::UI::Views::View* BuildFavoritesView(Engine::SceneObject* views) {
    using UI::Views::Offers::OffersFavoritesView;
    auto* view = ApplicationManagement::Modules::AddModuleView<OffersFavoritesView>(views, "Favorites");
    Kit::Label(view->Object(), "Title",
               {.place = Placement::Top(S::TITLE_BAR_HEIGHT + 40), .text = S::TITLE.Aligned(Engine::TextAnchor::MiddleCenter)},
               Localized("FavoritesTab"));
    // Must equal the height of the title above, or the tiles would overlap it or leave a gap.
    BuildTiles(view, S::TITLE_BAR_HEIGHT + 40);
    // Closed until its tab opens it: its enabling asks for the favourites and offers its tutorial.
    view->Object()->SetActive(false);
    return view;
}

Nimbrel::UI::Views::View* BuildSearchView(Engine::SceneObject* views) {
    using UI::Views::Offers::OffersSearchView;
    auto* view = ApplicationManagement::Modules::AddModuleView<OffersSearchView>(views, "Search");
    auto* row = Kit::Row(view->Object(), "SearchBar",
                         {.place = Placement::Top(SEARCH_HEIGHT),
                          .padding = {24, 24, 20, 20},
                          .gap = S::SMALL_GAP,
                          .alignment = Engine::TextAnchor::MiddleLeft,
                          .expandWidth = false,
                          .expandHeight = false});
    Engine::InputField* input = Kit::InputField(row->Object(), "Input", {.cell = Cell::Wide(110), .background = S::LIGHT_BUTTON},
                                                Localized("SearchPlaceholder"));
    auto* button = Kit::Button(row->Object(), "SearchButton",
                               {.cell = Cell::Size(110, 110), .background = S::ACCENT, .label = S::GLYPH.Coloured(S::PANEL)},
                               "\xE2\x8C\x95");
    auto* searchBar = row->Object()->AddComponent<UI::Controls::SearchBarControl>();
    searchBar->searchInputField = input;
    searchBar->searchButton = button;
    // The view reaches the input and the button through this control, which is why both are set on
    // it first.
    view->searchBar = searchBar;
    BuildTiles(view, SEARCH_HEIGHT);
    // Switched off only after the bar and the tiles are wired, so the view is complete when it is
    // first enabled.
    view->Object()->SetActive(false);
    return view;
}

}  // namespace Orvalis::Offers
