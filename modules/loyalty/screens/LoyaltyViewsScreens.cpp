/*
 * Builds the loyalty module's tab views in code, along with the row, tile and window resources
 * they are filled from. The tab builders create a view, hang shared pieces such as the banner,
 * sub-tabs, grids and lists under it, and store pointers to the parts in the view's fields, so the
 * view classes work on controls they did not create. Grids and lists hold just the name of a row
 * or tile resource, which RegisterLoyaltyViewScreens must have registered before items are made.
 * ConnectCodeView runs last, on the finished module, because the code view is built apart from the
 * tabs that open it.
 */
#include "modules/loyalty/screens/LoyaltyViewsScreens.hpp"

#include <array>
#include <string>
#include <utility>

#include "data/media/VideoPlayerControl.hpp"
#include "data/models/LoyaltyProviderCategory.hpp"
#include "engine/core/Resources.hpp"
#include "engine/device/VideoPlayer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UIGradient.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/layout/ContentSizeFitter.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/TabGroup.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/layout/GridLayoutGroupExtended.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ListItem.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/loyalty/controls/LoyaltyCardControl.hpp"
#include "modules/loyalty/controls/LoyaltyProviderAddCustomControl.hpp"
#include "modules/loyalty/controls/LoyaltyProviderControl.hpp"
#include "modules/loyalty/views/CodeView.hpp"
#include "modules/loyalty/views/LoyaltyFavoritesView.hpp"
#include "modules/loyalty/views/LoyaltyFavoritesView_FavoriteApps.hpp"
#include "modules/loyalty/views/LoyaltyFavoritesView_FavoriteCards.hpp"
#include "modules/loyalty/views/LoyaltyHomeView.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_AllAppsView.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_AllCardsView.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_AppsView.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_CardsView.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_MyAppsView.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_MyCardsView.hpp"
#include "modules/loyalty/views/LoyaltySearchView.hpp"
#include "modules/loyalty/windows/LoyaltyProviderWindow.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "modules/promotions/screens/BannerScreens.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/ModuleRoot.hpp"
#include "shell/sidemenu/SideMenuScreen.hpp"

namespace Orvalis::Loyalty {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using ApplicationManagement::Modules::AddModuleView;
using namespace UI::Views::Loyalty;

// Heights of the strips stacked from the top of a view. The builders add them up to find where the
// next part starts: in the cards tab the body begins at 300 + 120 = 420.
constexpr float BANNER = 300;
constexpr float SUB_TABS = 120;
constexpr float SEARCH = 140;
// Height of a provider row in the catalogue list and in the search view; both resources read it
// from here, so they stay equal.
constexpr float ROW = 230;
// Used for the tile's own rectangle in BuildTile and for the grid's cell size in BuildGrid. The
// two have to agree, so change the size here and not in one of those places.
constexpr float TILE_W = 480;
constexpr float TILE_H = 300;
constexpr float APP_TILE_SIZE = 300;
constexpr const char* HEART = "\xE2\x99\xA5";

// The lookup happens when a builder runs, and the result is passed on as finished text. With no
// localization controller the entry name is returned, so Localized("Scan") gives "Scan". The entry
// must not be null, since it may be turned into a std::string.
std::string Localized(const char* entry, const char* table = "LoyaltyModule") {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString(table, entry) : entry;
}

// Fills the parent except for a strip of the given height at the top. Shrinking alone would leave
// half of the gap at the bottom, so the centre also moves down by half. In a parent 1000 high,
// Below(140) is 860 high with its centre 70 lower: its top edge lies 140 under the parent's, and
// the bottom edges meet.
Placement Below(float top) {
    Placement place = Placement::Fill();
    place.size = {0, -top};
    place.position = {0, -top / 2};
    return place;
}

// The indicator is put on the spinner image's own object and is also given that image, so the one
// disc is both what is drawn and what the component works on.
UI::Misc::LoadingIndicator* Spinner(Engine::SceneObject* parent, Placement place) {
    Engine::Image* spinner = Kit::Image(parent, "Loading", {.place = place, .color = S::ACCENT,
                                                            .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(48)});
    auto* loading = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    loading->blob = true;
    loading->image = spinner;
    return loading;
}

UI::Controls::PromotionControl* Banner(Engine::SceneObject* root) {
    Engine::SceneObject* banner =
        Kit::Panel(root, "TopPromotion", {.place = Placement::Top(BANNER), .color = S::MENU_BACKGROUND})->Object();
    // The tag is the same string that the module root is registered with in
    // RegisterLoyaltyScreens.
    return Promotions::BuildPromotionControl(banner, "PromotionControl", "loyalty_module", Placement::Fill({24, 12}));
}

// The row of a catalogue list or of the search view: logo, name, kind mark, favourite,
// details and action buttons.
LoyaltyProviderControl* BuildProviderControl(Engine::SceneObject* parent, Placement place, Cell cell = {}) {
    // Serves two callers that size it differently: the catalogue row passes a placement, while the
    // search row passes an empty placement and a layout cell. It opens no BuildScope itself, so a
    // resource that wraps it has to do so.
    Engine::RectTransform* rect = Kit::Node(parent, "Provider", place, cell);
    Engine::SceneObject* object = rect->Object();
    object->AddComponent<Engine::Image>()->SetColor(S::PANEL);
    auto* row = object->AddComponent<LoyaltyProviderControl>();
    row->rect = rect;
    // Card and app logos have separate holders in the same spot, because their shapes differ. The
    // x offset is the left margin plus half the width: 24 + 140 for the card logo and 24 + 93 for
    // the app logo, so both start at 24. Two holders also mean two spinners, which the control can
    // drive separately.
    row->cardLogoImageHolder = Kit::Node(object, "CardLogo", Placement::At({0, 0.5f}, {280, 186}, {24 + 140, 0}));
    row->cardLogoImage = Kit::Image(row->cardLogoImageHolder->Object(), "Image", {.place = Placement::Fill(), .preserveAspect = true});
    row->cardLoadingIndicator = Spinner(row->cardLogoImageHolder->Object(), Placement::Sized({64, 64}));
    row->appLogoImageHolder = Kit::Node(object, "AppLogo", Placement::At({0, 0.5f}, {186, 186}, {24 + 93, 0}));
    row->appLogoImage = Kit::Image(row->appLogoImageHolder->Object(), "Image", {.place = Placement::Fill(), .preserveAspect = true});
    row->appLoadingIndicator = Spinner(row->appLogoImageHolder->Object(), Placement::Sized({64, 64}));
    // The tap area between the logo and the buttons. It starts at 330 and is 630 narrower than the
    // row, which keeps 300 free on the right: on a row 1080 wide it covers 330 to 780. The image
    // is transparent, yet it must be a raycast target, or the button on it would get no taps.
    Engine::Image* details = Kit::Image(object, "DetailsButton",
                                        {.place = {{0, 0}, {1, 1}, {0, 0.5f}, {-(330 + 300), 0}, {330, 0}},
                                         .color = S::CLEAR, .raycastTarget = true});
    row->detailsButton = details->Object()->AddComponent<Engine::Button>();
    // The name is a child of the tap area, so it takes its width from there and cannot reach under
    // the action button when the row gets narrower.
    row->nameText = Kit::Label(details->Object(), "Name", {.place = Placement::Fill({0, 40}), .text = S::BODY.Bold()});
    row->typeImage = Kit::Image(object, "Type", {.place = Placement::At({1, 1}, {60, 40}, {-250, -40}), .color = S::INK});
    row->typeBarcodeSprite = Nimbrel::UI::Screens::ShapeSprites::Disc(16);
    row->typeQRCodeSprite = Nimbrel::UI::Screens::ShapeSprites::Disc(32);
    row->favoritesButton = Kit::Button(object, "FavoriteButton",
                                       {.place = Placement::At({1, 1}, {90, 90}, {-70, -60}), .background = S::LIGHT_BUTTON,
                                        .label = S::GLYPH, .applyAppearanceChanges = false},
                                       HEART);
    // Anchored to the bottom right corner, while the favourite button hangs from the top right. At
    // 250 wide and centred 150 from the edge, it spans 275 to 25 from the right, inside the 300
    // that the tap area leaves free.
    row->scanButton = Kit::Button(object, "ActionButton", {.place = Placement::At({1, 0}, {250, 90}, {-150, 60})},
                                  Localized("Scan"));
    return row;
}

// Builds one row that can serve as a letter heading, a provider or the "add own card" entry. The
// three parts exist side by side in each row, and the ListItem holds a pointer to each, so the
// list needs a single row resource for its different kinds of entry.
Engine::SceneObject* BuildProviderRow(Engine::SceneObject* parent) {
    // Opened before the first object is created and kept until the builder returns. The builders
    // of the other resources registered here do the same.
    Engine::BuildScope scope;
    Engine::RectTransform* root = Kit::Node(parent, "ProviderRow", Placement::Sized({1080, ROW}));
    auto* item = root->Object()->AddComponent<Nimbrel::UI::Lists::ListItem>();
    item->AlphabetLetterText =
        Kit::Label(root->Object(), "Letter", {.place = Placement::Top(90), .text = S::TITLE}, "");
    // Replaces the placement given just above. The label still hangs from the top edge and is 90
    // high, but is now 48 narrower than the row: 1032 on a row of 1080, which leaves 24 on either
    // side.
    Kit::Place(*item->AlphabetLetterText->GetRectTransform(), {{0, 1}, {1, 1}, {0.5f, 1}, {-48, 90}, {0, 0}});
    item->loyaltyProviderControl = BuildProviderControl(root->Object(), Placement::Fill({24, 8}));
    // Has the same insets as the provider control, so the two cover the same area and should not
    // be shown together.
    Engine::RectTransform* addRect = Kit::Node(root->Object(), "AddOwnCard", Placement::Fill({24, 8}));
    Engine::SceneObject* addObject = addRect->Object();
    Engine::Image* addBackground = addObject->AddComponent<Engine::Image>();
    addBackground->SetColor(S::PANEL);
    // The button sits on this same object and is reached through its background, so the whole
    // panel reacts to a tap and not just the logo or the label.
    addBackground->SetRaycastTarget(true);
    auto* add = addObject->AddComponent<LoyaltyProviderAddCustomControl>();
    add->rect = addRect;
    add->button = addObject->AddComponent<Engine::Button>();
    add->logoImage = Kit::Image(addObject, "Logo", {.place = Placement::At({0, 0.5f}, {280, 186}, {164, 0}), .color = S::ACCENT});
    Kit::Label(add->logoImage->Object(), "Plus", {.place = Placement::Fill(), .text = S::LOGO.Coloured(S::PANEL)}, "+");
    Kit::Label(addObject, "Label", {.place = {{0, 0}, {1, 1}, {0, 0.5f}, {-400, 0}, {330, 0}}, .text = S::BODY.Bold()},
               Localized("AddOwnCard"));
    add->typeImage = Kit::Image(addObject, "Type", {.place = Placement::At({1, 0.5f}, {60, 40}, {-80, 0}), .color = S::INK});
    add->typeBarcodeSprite = Nimbrel::UI::Screens::ShapeSprites::Disc(16);
    add->typeQRCodeSprite = Nimbrel::UI::Screens::ShapeSprites::Disc(32);
    item->loyaltyProviderAddCustomCardControl = add;
    // Has to follow the assignments above, since the item can hide just the parts it already
    // points to. A new row therefore starts blank instead of showing three parts on top of one
    // another.
    item->HideAll();
    return root->Object();
}

// A grid tile: the logo over the card colour, the name while there is no logo, the no-code
// overlay and the favourite button.
LoyaltyCardControl* BuildTile(Engine::SceneObject* content, bool app) {
    // The app flag picks the square tile and leaves out the no-code overlay; the rest is the same
    // for both kinds.
    Engine::RectTransform* rect = Kit::Node(content, "Tile", Placement::Sized(app ? Engine::Vector2{APP_TILE_SIZE, APP_TILE_SIZE}
                                                                                : Engine::Vector2{TILE_W, TILE_H}));
    Engine::SceneObject* object = rect->Object();
    auto* tile = object->AddComponent<LoyaltyCardControl>();
    tile->rect = rect;
    tile->backgroundImage = object->AddComponent<Engine::Image>();
    tile->backgroundImage->SetColor(S::LIGHT_BUTTON);
    tile->backgroundImage->SetRaycastTarget(true);
    tile->button = object->AddComponent<Engine::Button>();
    tile->logoImage = Kit::Image(object, "Logo", {.place = Placement::Fill({16, 16}), .preserveAspect = true});
    // Switches off the image component and not its object, so a tile without a logo shows the name
    // on the plain background.
    tile->logoImage->SetEnabled(false);
    tile->logoImage->Object()->AddComponent<Engine::UIGradient>();
    tile->providerNameText = Kit::Label(object, "Name", {.place = Placement::Fill({24, 24}),
                                                         .text = S::TITLE.Aligned(Engine::TextAnchor::MiddleCenter)});
    tile->loadingIndicator = Spinner(object, Placement::Sized({64, 64}));
    // App tiles get no overlay, and the field keeps its default value for them. Code that handles
    // both kinds of tile has to allow for that.
    if (!app)
        tile->noCodeOverlayImage =
            Kit::Panel(object, "NoCode", {.place = Placement::Fill(), .color = Engine::Color{1, 1, 1, 0.6f}})->Object();
    // Created after the overlay, so it is drawn above it and stays clear and tappable on a tile
    // that is greyed out.
    tile->favoritesButton = Kit::Button(object, "FavoriteButton",
                                        {.place = Placement::At({1, 1}, {80, 80}, {-50, -50}), .background = S::PANEL,
                                         .label = S::GLYPH, .applyAppearanceChanges = false},
                                        HEART);
    tile->favoritesButton->Object()->SetActive(false);
    return tile;
}

// Builds a scrolling tile grid and fills in the fields of the given view class, which must
// therefore have scrollView, controlTemplate, dummies, noResultsGO, noResultsText and
// gridAnimation. The app flag selects the tile size, the resource, the column count and the empty
// text together, so it has to match the kind of view passed as Grid.
template <class Grid>
Grid* BuildGrid(Engine::SceneObject* parent, const std::string& name, bool app, bool withAddButton) {
    auto* view = AddModuleView<Grid>(parent, name);
    Engine::SceneObject* root = view->Object();
    // Mirror image of Below: the free strip is at the bottom, so the centre moves up. With a strip
    // of 140 the grid is 140 shorter and sits 70 higher. The caller puts the add button into that
    // strip; without one the grid takes the full height.
    float bottom = withAddButton ? S::BUTTON_HEIGHT + 40 : 0;
    Placement place = Placement::Fill();
    place.size = {0, -bottom};
    place.position = {0, bottom / 2};
    Engine::SceneObject* scrollObject = Kit::Node(root, "Grid", place)->Object();
    // Clips the tiles to the scroll area; without it they would be drawn over the sub-tabs and the
    // add button while scrolling.
    scrollObject->AddComponent<Engine::RectMask2D>();
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    // Anchored to the top edge with its pivot there, so the content grows downwards. Its height
    // starts at zero and comes from the size fitter below, which follows the grid's preferred
    // height; without the fitter there would be nothing to scroll.
    Engine::RectTransform* contentRect = Kit::Node(scrollObject, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    scroll->SetContent(contentRect);
    Engine::SceneObject* content = contentRect->Object();
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* grid = content->AddComponent<Tussock::GridLayoutGroupExtended>();
    grid->SetPadding({24, 24, 24, 40});
    grid->SetCellSize(app ? Engine::Vector2{APP_TILE_SIZE, APP_TILE_SIZE} : Engine::Vector2{TILE_W, TILE_H});
    grid->SetSpacing({S::GAP, S::GAP});
    grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Both counts fit a width of 1080 less 24 padding on each side, which is 1032: two cards take
    // 960 and leave 72 for one gap, three apps take 900 and leave 132 for two gaps. A wider tile
    // or another column needs this sum done again.
    grid->SetConstraintCount(app ? 3 : 2);
    grid->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    auto* scrollView = scroll->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    scrollView->scrollRect = scroll;
    // The search view's scroll control has this switched off as well.
    scrollView->applyAppearanceChanges = false;
    view->scrollView = scrollView;
    view->controlTemplate = app ? APP_TILE : CARD_TILE;
    // One filler fewer than there are columns, which is the most places that a last row with at
    // least one tile can have open. Four apps in three columns put one tile in the second row and
    // leave two places. The fillers start inactive, so an untouched grid lays out no empty cells.
    for (int i = 0; i < (app ? 2 : 1); ++i) {
        Engine::SceneObject* filler = Kit::Node(content, "Filler" + std::to_string(i), Placement::Sized({TILE_W, TILE_H}))->Object();
        filler->SetActive(false);
        view->dummies.emplace_back(filler);
    }
    // Placed under the view and not under the content; there it would take up a grid cell and
    // scroll away with the tiles.
    Engine::SceneObject* noResults = Kit::Node(root, "NoResults", Placement::At({0.5f, 1}, {900, 200}, {0, -200}))->Object();
    view->noResultsGO = noResults;
    view->noResultsText = Kit::Label(noResults, "Text", {.place = Placement::Fill(), .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
                                     Localized(app ? "NoApps" : "NoCards"));
    view->gridAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
    // Starts hidden because two such views share one body. Showing the right one is left to the
    // tab group, which gets them as the Content of its tabs.
    root->SetActive(false);
    return view;
}

// Builds the side menu's entries in the order of the table. An entry carries the enum value as a
// number, the fixed name and the translated label: GasStations keeps "GasStations" as its name and
// is looked up as "CategoryGasStations".
std::vector<UI::Controls::SideMenuOptions::Category> Categories() {
    using Database::Models::LoyaltyProviderCategory;
    // The size must follow the number of rows. Too many rows do not compile, but too few compile
    // and leave a null name at the end, which would then be added to a std::string below.
    static constexpr std::array<std::pair<LoyaltyProviderCategory, const char*>, 14> names{{
        {LoyaltyProviderCategory::GeneralGoods, "GeneralGoods"}, {LoyaltyProviderCategory::Home, "Home"},
        {LoyaltyProviderCategory::Cosmetics, "Cosmetics"},       {LoyaltyProviderCategory::Sport, "Sport"},
        {LoyaltyProviderCategory::Kids, "Kids"},                 {LoyaltyProviderCategory::Pets, "Pets"},
        {LoyaltyProviderCategory::Health, "Health"},             {LoyaltyProviderCategory::Hospitality, "Hospitality"},
        {LoyaltyProviderCategory::Bakeries, "Bakeries"},         {LoyaltyProviderCategory::GasStations, "GasStations"},
        {LoyaltyProviderCategory::AutoMoto, "AutoMoto"},         {LoyaltyProviderCategory::Fashion, "Fashion"},
        {LoyaltyProviderCategory::Optics, "Optics"},             {LoyaltyProviderCategory::Other, "Other"},
    }};
    std::vector<UI::Controls::SideMenuOptions::Category> out;
    for (const auto& [value, name] : names) {
        std::string entry = std::string("Category") + name;
        out.push_back({static_cast<int>(value), name, Localized(entry.c_str())});
    }
    return out;
}

// Builds a searchable catalogue with a category menu. The apps flag changes just the search bar's
// parameter prefix; what is listed depends on the view class passed as List.
template <class List>
List* BuildList(Engine::SceneObject* parent, const std::string& name, Nimbrel::UI::Views::View* tab, bool apps) {
    auto* view = AddModuleView<List>(parent, name);
    Engine::SceneObject* root = view->Object();
    // The view sits in the tab's body object and not directly under the tab, so the link to the
    // tab is stored explicitly.
    view->parentView = tab;
    // Width is not shared out evenly, so the button keeps its 100 and the input takes what is
    // left.
    auto* row = Kit::Row(root, "SearchBar", {.place = Placement::Top(SEARCH), .padding = {24, 24, 16, 16}, .gap = S::SMALL_GAP,
                                             .alignment = Engine::TextAnchor::MiddleLeft, .expandWidth = false, .expandHeight = false});
    Engine::InputField* input = Kit::InputField(row->Object(), "Input", {.cell = Cell::Wide(100), .background = S::LIGHT_BUTTON},
                                                Localized("SearchPlaceholder"));
    auto* button = Kit::Button(row->Object(), "SearchButton", {.cell = Cell::Size(100, 100), .background = S::ACCENT,
                                                               .label = S::GLYPH.Coloured(S::PANEL)}, "\xE2\x8C\x95");
    auto* bar = row->Object()->AddComponent<UI::Controls::SearchBarControl>();
    bar->searchInputField = input;
    bar->searchButton = button;
    bar->parameterPrefix = apps ? "loyalty_apps" : "loyalty_cards";
    view->searchBar = bar;

    Engine::RectTransform* items = Kit::Node(root, "Items", Below(SEARCH));
    auto* container = items->Object()->AddComponent<Nimbrel::UI::Lists::ProductScrollViewControl>();
    // The list receives the resource name and not a built row, so PROVIDER_ROW has to be
    // registered by the time it makes its rows. Spacing can be zero because the panels inside a
    // row are already inset by 8 at the top and bottom.
    auto* list = Kit::List<Nimbrel::UI::Lists::BasicListAdapter>(
        items->Object(), "List", {.place = Placement::Fill(), .rowResource = PROVIDER_ROW, .spacing = 0, .paddingEnd = 40});
    container->basicListAdapter = list;
    container->loadingIndicator = Spinner(items->Object(), Placement::At({0.5f, 0}, {100, 100}, {0, 90}));
    view->infiniteScrollList = container;
    // A child of the items area, which already begins under the search bar, so its offset does not
    // include SEARCH as the one in BuildSearchView does.
    view->noResultsText = Kit::Label(items->Object(), "NoResults",
                                     {.place = Placement::At({0.5f, 1}, {900, 200}, {0, -200}),
                                      .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
                                     Localized("NoResults"));
    // Its centre lies 80 above the view's top edge, so the button spans 20 to 140 above it, at the
    // height of the sub-tabs. It is thus outside the view's own rectangle, and a mask on the root
    // would cut it off.
    view->sideMenuToggleButton = Kit::Button(root, "CategoriesButton",
                                             {.place = Placement::At({1, 1}, {120, 120}, {-80, 80}),
                                              .label = S::GLYPH.Coloured(S::PANEL)},
                                             "\xE2\x98\xB0");
    view->sideMenuToggleButton->Object()->SetActive(false);
    // Added after the search bar and the list, so the menu is drawn over them when it opens. The
    // category labels are translated here, at build time.
    view->sideMenu = UI::Controls::BuildSideMenu(root, {.categories = Categories(), .selectAllLabel = Localized("AllProviders"),
                                                        .analyticsEnabled = false});
    root->SetActive(false);
    return view;
}

// The two sub-views of a tab under their buttons.
Nimbrel::UI::Controls::TabGroup* SubTabs(Engine::SceneObject* root, float top, const char* first, const char* second) {
    // Hangs from the top edge, moved down by the given height: BANNER in the cards and apps tabs,
    // 0 in the favourites tab, which has no banner.
    auto* row = Kit::Row(root, "SubTabs", {.place = {{0, 1}, {1, 1}, {0.5f, 1}, {0, SUB_TABS}, {0, -top}},
                                           .padding = {24, 24, 10, 10}, .gap = S::GAP, .color = S::PANEL});
    auto* tabs = row->Object()->AddComponent<Nimbrel::UI::Controls::TabGroup>();
    // The tabs are added with empty Content because their views do not exist yet. The caller has
    // to set it for index 0 and index 1, in the order of the two labels.
    tabs->tabs.push_back({Kit::Button(row->Object(), "FirstButton", {.cell = Cell::Wide()}, Localized(first)), {}});
    tabs->tabs.push_back({Kit::Button(row->Object(), "SecondButton", {.cell = Cell::Wide()}, Localized(second)), {}});
    return tabs;
}

}  // namespace

// This is the one tab builder that leaves its view active, so it is the tab in view when the
// module opens; the other four switch theirs off before they return.
Nimbrel::UI::Views::View* BuildHomeView(Engine::SceneObject* views) {
    auto* view = AddModuleView<LoyaltyHomeView>(views, "Home");
    Engine::SceneObject* root = view->Object();
    view->promotionControl = Banner(root);
    // Leaves 80 of space under the banner, so the buttons begin 380 below the top plus the
    // column's own padding. Height is not stretched, which keeps the buttons at 260.
    auto* column = Kit::Column(root, "Buttons", {.place = Below(BANNER + 80), .padding = {80, 80, 40, 40}, .gap = S::GAP * 2,
                                                 .expandHeight = false});
    view->myCardsButton = Kit::Button(column->Object(), "MyCardsButton", {.cell = Cell::Wide(260)}, Localized("MyCards"));
    view->myAppsButton = Kit::Button(column->Object(), "MyAppsButton", {.cell = Cell::Wide(260)}, Localized("MyApps"));
    return view;
}

// Stacks the banner, the sub-tabs and a body that both sub-views share. The view's codeView is not
// set here, because the code view is not part of this tab; ConnectCodeView fills it in later.
Nimbrel::UI::Views::View* BuildCardsTab(Engine::SceneObject* views) {
    auto* view = AddModuleView<LoyaltyHomeView_CardsView>(views, "Cards");
    Engine::SceneObject* root = view->Object();
    view->promotionControl = Banner(root);
    auto* tabs = SubTabs(root, BANNER, "Owned", "AllProviders");
    Engine::SceneObject* body = Kit::Node(root, "Body", Below(BANNER + SUB_TABS))->Object();
    // The first flag asks for card tiles, the second for the free strip that the add button below
    // is placed in.
    auto* mine = BuildGrid<LoyaltyHomeView_MyCardsView>(body, "MyCards", false, true);
    mine->tabGroup = tabs;
    mine->addButton = Kit::Button(mine->Object(), "AddButton", {.place = Placement::At({0.5f, 0}, {600, S::BUTTON_HEIGHT}, {0, 80})},
                                  Localized("AddOwnCard"));
    auto* all = BuildList<LoyaltyHomeView_AllCardsView>(body, "AllCards", view, false);
    // The order has to match the labels given to SubTabs: index 0 is "Owned", index 1 is
    // "AllProviders".
    tabs->tabs[0].Content = mine;
    tabs->tabs[1].Content = all;
    view->Object()->SetActive(false);
    return view;
}

// Laid out like the cards tab, but with app tiles and with "AllProviders" on the add button, the
// same text as on the second sub-tab. It takes no part in ConnectCodeView.
Nimbrel::UI::Views::View* BuildAppsTab(Engine::SceneObject* views) {
    auto* view = AddModuleView<LoyaltyHomeView_AppsView>(views, "Apps");
    Engine::SceneObject* root = view->Object();
    view->promotionControl = Banner(root);
    auto* tabs = SubTabs(root, BANNER, "Owned", "AllProviders");
    Engine::SceneObject* body = Kit::Node(root, "Body", Below(BANNER + SUB_TABS))->Object();
    auto* mine = BuildGrid<LoyaltyHomeView_MyAppsView>(body, "MyApps", true, true);
    mine->tabGroup = tabs;
    mine->addButton = Kit::Button(mine->Object(), "AddButton", {.place = Placement::At({0.5f, 0}, {600, S::BUTTON_HEIGHT}, {0, 80})},
                                  Localized("AllProviders"));
    auto* all = BuildList<LoyaltyHomeView_AllAppsView>(body, "AllApps", view, true);
    tabs->tabs[0].Content = mine;
    tabs->tabs[1].Content = all;
    view->Object()->SetActive(false);
    return view;
}

// With no banner the sub-tabs start at the very top and the body follows at 120. Neither grid
// reserves a strip at the bottom, as no add button is placed here.
Nimbrel::UI::Views::View* BuildFavoritesTab(Engine::SceneObject* views) {
    auto* view = AddModuleView<LoyaltyFavoritesView>(views, "Favorites");
    Engine::SceneObject* root = view->Object();
    auto* tabs = SubTabs(root, 0, "FavoriteCards", "FavoriteApps");
    Engine::SceneObject* body = Kit::Node(root, "Body", Below(SUB_TABS))->Object();
    tabs->tabs[0].Content = BuildGrid<LoyaltyFavoritesView_FavoriteCards>(body, "FavoriteCards", false, false);
    tabs->tabs[1].Content = BuildGrid<LoyaltyFavoritesView_FavoriteApps>(body, "FavoriteApps", true, false);
    view->Object()->SetActive(false);
    return view;
}

// Uses a plain scrolling column in place of the catalogue's list adapter. Its rows come from
// SEARCH_ROW, which wraps the same provider control as the catalogue but without the letter and
// "add own card" parts.
Nimbrel::UI::Views::View* BuildSearchView(Engine::SceneObject* views) {
    auto* view = AddModuleView<LoyaltySearchView>(views, "Search");
    Engine::SceneObject* root = view->Object();
    auto* row = Kit::Row(root, "SearchBar", {.place = Placement::Top(SEARCH), .padding = {24, 24, 16, 16}, .gap = S::SMALL_GAP,
                                             .alignment = Engine::TextAnchor::MiddleLeft, .expandWidth = false, .expandHeight = false});
    Engine::InputField* input = Kit::InputField(row->Object(), "Input", {.cell = Cell::Wide(100), .background = S::LIGHT_BUTTON},
                                                Localized("SearchPlaceholder"));
    auto* button = Kit::Button(row->Object(), "SearchButton", {.cell = Cell::Size(100, 100), .background = S::ACCENT,
                                                               .label = S::GLYPH.Coloured(S::PANEL)}, "\xE2\x8C\x95");
    auto* bar = row->Object()->AddComponent<UI::Controls::SearchBarControl>();
    bar->searchInputField = input;
    bar->searchButton = button;
    bar->parameterPrefix = "loyalty";
    view->searchBar = bar;
    Engine::ScrollRect* scroll = Kit::ScrollColumn(root, "Rows", {.place = Below(SEARCH), .padding = {0, 0, 16, 40}, .gap = 0, .mask = true});
    auto* scrollView = scroll->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    scrollView->scrollRect = scroll;
    scrollView->applyAppearanceChanges = false;
    view->scrollView = scrollView;
    view->controlTemplate = SEARCH_ROW;
    // Measured from the top of the whole view, so the search bar's height is added: the centre is
    // 140 + 200 = 340 down, the same distance as in the catalogue lists.
    view->noResultsText = Kit::Label(root, "NoResults", {.place = Placement::At({0.5f, 1}, {900, 200}, {0, -(SEARCH + 200)}),
                                                         .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
                                     Localized("NoResults"));
    view->listAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
    view->Object()->SetActive(false);
    return view;
}

// Gives the code view to the two views that open it. The lookups pass true to include inactive
// objects: the tabs are switched off by their builders, so a search among active objects would
// miss them and the links would silently stay unset. If there is no code view, both fields become
// null.
void ConnectCodeView(ApplicationManagement::Modules::Module& module) {
    CodeView* code = module.Object()->GetComponentInChildren<CodeView>(true);
    if (auto* cards = module.Object()->GetComponentInChildren<LoyaltyHomeView_CardsView>(true)) cards->codeView = code;
    if (auto* favorites = module.Object()->GetComponentInChildren<LoyaltyFavoritesView_FavoriteCards>(true))
        favorites->codeView = code;
}

namespace {

// Builds a block that can show a picture or a video in the same rectangle; the control gets both
// displays and the player. It starts inactive, so a block without a medium takes no space in the
// window's column.
VideoPlayerControl* BuildMedia(Engine::SceneObject* body, const std::string& name) {
    Engine::SceneObject* root = Kit::Node(body, name, {}, Cell::Size(-1, 330))->Object();
    auto* control = root->AddComponent<VideoPlayerControl>();
    auto* player = root->AddComponent<Engine::VideoPlayer>();
    // Keeps the player from starting by itself when the block is switched on; starting it is left
    // to the control.
    player->SetPlayOnAwake(false);
    player->SetLooping(true);
    control->_videoPlayer = player;
    control->_imageDisplay = Kit::Image(root, "Image", {.place = Placement::Fill(), .preserveAspect = true});
    control->_videoPlayerDisplay = Kit::Node(root, "Video", Placement::Fill())->Object()->AddComponent<Engine::RawImage>();
    root->SetActive(false);
    return control;
}

Engine::SceneObject* BuildProviderWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<LoyaltyProviderWindow>("LoyaltyProviderWindow", parent);
    Engine::SceneObject* root = window->Object();
    // The image is not created here and the result is not checked, so this relies on the window
    // root already having one.
    root->GetComponent<Engine::Image>()->SetColor(S::PANEL);
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    Engine::SceneObject* bar = Kit::Row(root, "Header", {.place = Placement::Top(S::TITLE_BAR_HEIGHT + 40),
                                                         .padding = {S::PADDING, 24, 20, 20}, .gap = 20,
                                                         .alignment = Engine::TextAnchor::MiddleLeft, .expandWidth = false,
                                                         .color = S::PANEL})->Object();
    // One label serves as the window's name and as the header's title. Setting the text through
    // either pointer changes both.
    window->nameText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::TITLE_BAR_HEIGHT), .text = S::TITLE});
    header->titleText = window->nameText;
    window->favoritesButton = Kit::Button(bar, "FavoriteButton", {.cell = Cell::Size(S::TITLE_BAR_HEIGHT, S::TITLE_BAR_HEIGHT),
                                                                   .background = S::LIGHT_BUTTON, .label = S::GLYPH,
                                                                   .applyAppearanceChanges = false}, HEART);
    header->closeButton = Kit::Button(bar, "CloseButton", {.cell = Cell::Size(S::TITLE_BAR_HEIGHT, S::TITLE_BAR_HEIGHT),
                                                            .background = S::CLEAR, .label = S::GLYPH,
                                                            .applyAppearanceChanges = false}, "\xE2\x9C\x95");
    // The offset repeats the height of the header row above; if one changes, the other has to
    // follow, or the body will overlap the header or leave a gap.
    Engine::ScrollRect* scroll = Kit::ScrollColumn(root, "Body", {.place = Below(S::TITLE_BAR_HEIGHT + 40),
                                                                  .padding = {S::PADDING, S::PADDING, 24, 48}, .gap = S::GAP, .mask = true});
    Engine::SceneObject* body = scroll->Content()->Object();
    window->providerImage = Kit::Image(body, "Logo", {.cell = Cell::Size(-1, 300), .preserveAspect = true});
    // The column stacks its children in the order they are created, so these calls put one media
    // block above the description and one below it.
    window->_aboveTextVideoPlayerControl = BuildMedia(body, "AboveTextMedia");
    window->_descriptionText = Kit::TextLabel(body, "Description", {.text = S::MESSAGE});
    window->_belowTextVideoPlayerControl = BuildMedia(body, "BelowTextMedia");
    window->gotoUrlButton = Kit::Button(body, "GotoUrlButton", {.cell = Cell::Size(-1, S::BUTTON_HEIGHT)}, "");
    // Hidden at first, so a provider without a link shows no button and the column closes up.
    window->gotoUrlButton->Object()->SetActive(false);
    return root;
}

}  // namespace

// Registers the resources under the same constants that the grids, lists and the search view store
// as names. A constant used there but not registered here would leave the view with no rows or
// tiles to create.
void RegisterLoyaltyViewScreens() {
    Engine::Resources::RegisterScreen(PROVIDER_ROW, BuildProviderRow);
    Engine::Resources::RegisterScreen(PROVIDER_WINDOW, BuildProviderWindow);
    // The wrapper is needed because the control's builder takes a placement and a cell. The column
    // that holds the rows does the layout, so the placement stays empty and the cell fixes the
    // height at ROW.
    Engine::Resources::RegisterScreen(SEARCH_ROW, [](Engine::SceneObject* parent) {
        Engine::BuildScope scope;
        return BuildProviderControl(parent, {}, Cell::Size(-1, ROW))->Object();
    });
    // Both tile resources come from one builder, and the wrapper settles the app flag. It has to
    // agree with BuildGrid, which picks CARD_TILE when its own flag is false.
    Engine::Resources::RegisterScreen(CARD_TILE, [](Engine::SceneObject* parent) {
        Engine::BuildScope scope;
        return BuildTile(parent, false)->Object();
    });
    Engine::Resources::RegisterScreen(APP_TILE, [](Engine::SceneObject* parent) {
        Engine::BuildScope scope;
        return BuildTile(parent, true)->Object();
    });
}

}  // namespace Orvalis::Loyalty
