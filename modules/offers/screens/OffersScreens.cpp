/*
 * Builds the screens of the offers module in code and registers the builders under resource names.
 * When the module's resource is built, its root is given one builder for each tab; the builders
 * create scene objects, set layout, colours and texts, and hand the widgets to the views and
 * controls through public fields. Behaviour stays in those classes. The list view does not build
 * its rows but passes the row's resource name to the list, and the controller likewise gets the
 * location map by name. The favourites and filters are added separately through AddToMainScene,
 * outside the module's own object tree.
 */
#include "modules/offers/screens/OffersScreens.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Resources.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/location/LocationService.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/layout/ContentSizeFitter.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/SearchFilterButton.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/layout/GridLayoutGroupExtended.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ListItem.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/controls/ExpiresSoonIcon.hpp"
#include "modules/offers/controls/OfferGroupControl.hpp"
#include "modules/offers/controls/OfferListFiltersControl.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/offers/screens/ExpiresSoonFrames.hpp"
#include "modules/offers/screens/OffersTabsScreens.hpp"
#include "modules/offers/screens/OffersWindowScreens.hpp"
#include "modules/offers/views/OffersHomeView.hpp"
#include "modules/offers/views/OffersHomeView_ListOffers.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "modules/promotions/map/PromotionsMap.hpp"
#include "modules/promotions/screens/BannerScreens.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Offers {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::TextStyle;

// Heights of the bands stacked from the top of the list view: the title takes 0 to 110, the
// filters 110 to 330 and the banner 330 to 540. Changing one of them moves everything below it.
constexpr float TITLE_BAR = 110;
constexpr float SEARCH_ROW = 110;
constexpr float BUTTON_ROW = 110;
constexpr float FILTER_BAR = SEARCH_ROW + BUTTON_ROW;
// The title, filter and banner bands together end where the list begins (LIST_TOP).
constexpr float BANNER = 210;
constexpr float ROW_HEIGHT = 300;
constexpr float HOME_BANNER = 420;
// Two columns take 980. In a view 1080 wide the grid has 1032, as it is inset by 48 in total,
// which leaves 52 for the gap between them.
constexpr float KIND_WIDTH = 490;
constexpr float KIND_HEIGHT = 300;
constexpr float LOGO = 200;
constexpr Engine::Color TOP_COLOUR{0.98f, 0.55f, 0.0f, 1};
constexpr Engine::Color SPONSORED_COLOUR{0.37f, 0.21f, 0.69f, 1};
constexpr Engine::Color EXPIRES_COLOUR{0.85f, 0.16f, 0.14f, 1};
constexpr Engine::Color FAVOURITE_COLOUR{0.85f, 0.16f, 0.14f, 1};
constexpr TextStyle SMALL{32, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleCenter, S::PANEL};
constexpr TextStyle TINY{26, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleCenter, S::PANEL};
constexpr const char* HEART = "\xE2\x99\xA5";

// Without a localization controller the entry's key itself is returned, so a label shows the key
// instead of nothing. The lookup happens when a builder runs, and a text already placed is not
// updated from here.
std::string Localized(const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("OffersModule", entry) : entry;
}

// A coloured badge with a short bold text, at one corner of its parent.
Engine::SceneObject* Badge(Engine::SceneObject* parent, const std::string& name, Engine::Color colour,
                           const std::string& text, Placement place, TextStyle style = SMALL) {
    // The panel is returned rather than the label because callers keep the whole badge; the
    // expiring-soon mark also needs the panel's Image.
    Engine::SceneObject* badge = Kit::Panel(parent, name, {.place = place, .color = colour})->Object();
    Kit::Label(badge, "Text", {.place = Placement::Fill(), .text = style}, text);
    return badge;
}

// A sprite of one colour, round (a disc) or square, with the colour in its pixels, so that a
// button's active style can swap it for another.
std::shared_ptr<Engine::Sprite> Coloured(Engine::Color colour, bool round) {
    constexpr int SIZE = 64;
    auto texture = std::make_shared<Engine::Texture2D>(SIZE, SIZE);
    const float r = SIZE / 2.f;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // The half added to x and y measures from the pixel's centre. Alpha is r - d held
            // between 0 and 1, which softens the rim over one pixel: with r = 32, a distance of 31
            // gives 1, 31.5 gives 0.5 and 32 or more gives 0.
            float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            float alpha = round ? std::clamp(r - d, 0.f, 1.f) : 1.f;
            texture->SetPixel(x, y, {colour.r, colour.g, colour.b, colour.a * alpha});
        }
    }
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

// A button drawn in its default colour, and in `active` while its filter or state is on.
template <class T>
T* StateButton(Engine::SceneObject* parent, const std::string& name, ButtonStyle style, const std::string& label,
               Engine::Color normal, Engine::Color active, bool round) {
    // White leaves the sprite's own colour untinted. Whatever background the caller put into the
    // style is overwritten.
    style.background = {1, 1, 1, 1};
    style.applyAppearanceChanges = false;
    T* button = Kit::Button<T>(parent, name, style, label);
    button->image->SetSprite(Coloured(normal, round));
    button->activeStyle.Sprite = Coloured(active, round);
    return button;
}

// The cell serves buttons inside a layout row. The two scroll arrows pass an empty one and set the
// place on the returned style instead.
ButtonStyle FlatButton(Cell cell, TextStyle label = S::BUTTON) {
    return {.cell = cell, .background = S::LIGHT_BUTTON, .label = label, .applyAppearanceChanges = false};
}

// The group tile of one row of the offer list.
Engine::SceneObject* BuildOfferGroupRow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // Its height also holds in the plain column of the favourites and search views.
    Engine::RectTransform* root =
        Kit::Node(parent, "OfferGroupRow", Placement::Sized({1080, ROW_HEIGHT}), Cell::Size(-1, ROW_HEIGHT));
    // The list item sits on the row's root and the tile on the panel inside it; they are joined at
    // the end through offerGroupControl.
    auto* item = root->Object()->AddComponent<Nimbrel::UI::Lists::ListItem>();

    Engine::SceneObject* tileObject =
        Kit::Panel(root->Object(), "OfferGroup", {.place = Placement::Fill({24, 10}), .color = S::PANEL})->Object();
    // The Button added below sits on this same object, so the image has to accept raycasts for a
    // tap anywhere on the tile to reach it.
    tileObject->GetComponent<Engine::Image>()->SetRaycastTarget(true);
    auto* tile = tileObject->AddComponent<Controls::OfferGroupControl>();
    tile->rect = Engine::RectTransform::Of(tileObject);
    tile->button = tileObject->AddComponent<Engine::Button>();

    // The five pairs are lower anchor, upper anchor, pivot, size and position: here a strip 14
    // wide along the whole left edge. The sponsored strip is 10 high along the whole bottom edge.
    tile->topOfferBackground =
        Kit::Panel(tileObject, "TopOfferBackground", {.place = {{0, 0}, {0, 1}, {0, 0.5f}, {14, 0}, {0, 0}}, .color = TOP_COLOUR})
            ->Object();
    tile->sponsoredOfferBackground =
        Kit::Panel(tileObject, "SponsoredBackground",
                   {.place = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 0}}, .color = SPONSORED_COLOUR})
            ->Object();

    Engine::Image* logo = Kit::Image(tileObject, "Logo", {.place = Placement::At({0, 0.5f}, {LOGO, LOGO}, {150, 0}),
                                                          .preserveAspect = true});
    tile->logo = logo;
    Engine::Image* spinner = Kit::Image(logo->Object(), "Loading",
                                        {.place = Placement::Sized({72, 72}), .color = S::ACCENT,
                                         .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(48)});
    auto* loading = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    loading->blob = true;
    loading->image = spinner;
    tile->loadingIndicator = loading;

    // Stretched with its pivot on the left: the text starts at 280, just past the logo, which
    // spans 50 to 250, and is 530 narrower than the tile, so 250 stay free on the right. In a tile
    // 1000 wide it runs from 280 to 750.
    Placement details = {{0, 0}, {1, 1}, {0, 0.5f}, {-(LOGO + 80 + 250), -40}, {LOGO + 80, 0}};
    tile->detailsText = Kit::TextLabel(tileObject, "Details",
                                       {.place = details, .text = S::BODY.Aligned(Engine::TextAnchor::MiddleLeft)});

    // Spans 25 to 125 from the tile's right edge, and the expiring-soon mark below it 20 to 240,
    // so both stay inside the 250 that the details text leaves free.
    tile->favoritesButton = StateButton<Nimbrel::UI::Controls::ButtonControl>(
        tileObject, "FavoriteButton",
        {.place = Placement::At({1, 1}, {100, 100}, {-75, -65}), .label = S::GLYPH.Coloured(S::PANEL)}, HEART,
        {0.82f, 0.82f, 0.82f, 1}, FAVOURITE_COLOUR, true);

    Engine::SceneObject* iconObject = Kit::Node(tileObject, "ExpiresSoon", Placement::At({1, 0}, {220, 56}, {-130, 44}))->Object();
    auto* icon = iconObject->AddComponent<ExpiresSoonIcon>();
    // The component sits on the holder and not on the mark, so switching the mark off would leave
    // the component itself active.
    icon->expiresSoonGO = Badge(iconObject, "Mark", EXPIRES_COLOUR, Localized("ExpiresSoon"), Placement::Fill(), TINY);
    icon->expiresSoonImage = icon->expiresSoonGO->GetComponent<Engine::Image>();
    // The mark stays while something expires soon, its frames going round.
    icon->positiveSprites = ExpiresSoonFrames(true);
    // The positive set is the favourite's band, the negative set that of other retailers. Each
    // call draws eight new textures, so every row built here makes sixteen of its own.
    icon->negativeSprites = ExpiresSoonFrames(false);
    icon->loop = true;
    tile->expiresSoonIcon = icon;

    tile->topOfferForeground =
        Badge(tileObject, "TopOfferBadge", TOP_COLOUR, Localized("TopOffer"), Placement::At({0, 1}, {110, 52}, {80, -30}));
    // Spans 155 to 385 from the right edge, which keeps it clear of the favourite button ending at
    // 125.
    tile->sponsoredOfferForeground = Badge(tileObject, "SponsoredBadge", SPONSORED_COLOUR, Localized("Sponsored"),
                                           Placement::At({1, 1}, {230, 52}, {-270, -30}));
    item->offerGroupControl = tile;
    return root->Object();
}

// The hidden map whose location service finds the user's position for the radius filter.
Engine::SceneObject* BuildLocationMap(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::SceneObject* root = Kit::Node(parent, "LocationMap", Placement::Sized({1, 1}))->Object();
    auto* service = root->AddComponent<Engine::LocationService>();
    auto* map = root->AddComponent<UI::Views::Promotions::PromotionsMap>();
    map->locationService = service;
    // The key is read once, while the map is built. Without a database context the map keeps its
    // default, and a context created later is not noticed here.
    if (auto* backend = Database::Controller::DatabaseContext::Instance.Get()) map->googleApiKey = backend->googleApiKey;
    return root;
}

UI::Controls::OfferListFiltersControl* BuildFilterBar(Engine::SceneObject* view) {
    // Hangs from the top edge over the full width, moved down by the title bar's height and 220
    // high for its two rows.
    Engine::SceneObject* bar =
        Kit::Panel(view, "Filters", {.place = {{0, 1}, {1, 1}, {0.5f, 1}, {0, FILTER_BAR}, {0, -TITLE_BAR}}, .color = S::PANEL})
            ->Object();
    auto* filters = bar->AddComponent<UI::Controls::OfferListFiltersControl>();

    // The search field over the whole width.
    Engine::SceneObject* search =
        Kit::Node(bar, "SearchBar", {{0, 1}, {1, 1}, {0.5f, 1}, {-48, SEARCH_ROW - 10}, {0, -5}})->Object();
    auto* searchBar = search->AddComponent<UI::Controls::SearchBarControl>();
    searchBar->parameterPrefix = "offers";
    // The field ends 110 before the right edge. The search button takes the last 100, which leaves
    // a gap of 10 between them.
    searchBar->searchInputField = Kit::InputField(search, "Input", {.place = {{0, 0}, {1, 1}, {0, 0.5f}, {-110, 0}, {0, 0}},
                                                                   .background = S::LIGHT_BUTTON},
                                                  Localized("SearchPlaceholder"));
    searchBar->searchButton = Kit::Button(search, "SearchButton",
                                          {.place = Placement::At({1, 0.5f}, {100, 100}, {-50, 0}),
                                           .background = S::LIGHT_BUTTON},
                                          "\xE2\x9C\x93");
    filters->searchBar = searchBar;

    // Below it the six filter buttons, scrolling sideways between the two arrows.
    const float arrow = 70;
    // The width is the bar's less 164, that is two arrows of 70 and a margin of 12 at each end.
    // The row therefore begins and ends exactly where the arrows stop, 82 from either side.
    Placement rowPlace = {{0, 0}, {1, 0}, {0.5f, 0}, {-(2 * arrow + 24), BUTTON_ROW}, {0, BUTTON_ROW / 2}};
    Engine::SceneObject* rowObject = Kit::Node(bar, "FiltersScroll", rowPlace)->Object();
    // Cuts off the buttons that reach past the row, which would otherwise be drawn over the
    // arrows.
    rowObject->AddComponent<Engine::RectMask2D>();
    auto* scroll = rowObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    Engine::RectTransform* content = Kit::Node(rowObject, "Content", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    Kit::Arrange(*content->Object(),
                 {.padding = {0, 0, 10, 10}, .gap = S::SMALL_GAP, .alignment = Engine::TextAnchor::MiddleLeft,
                  .expandWidth = false, .expandHeight = true},
                 true);
    // The content is created with no width, and the fitter gives it the width its layout prefers.
    // The six buttons alone need 280 + 230 + 290 + 220 + 240 + 300 = 1560, while a bar 1080 wide
    // shows 916, hence the scrolling.
    content->Object()->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);
    auto* scrollView = rowObject->AddComponent<Orvalis::Controls::ScrollViewControl>();
    scrollView->scrollRect = scroll;
    scrollView->applyAppearanceChanges = false;
    filters->filtersScroll = scrollView;

    // Each call appends to the same content node, so the order of the calls below is the order of
    // the buttons in the row.
    auto button = [&](const std::string& name, const std::string& entry, float width) {
        return StateButton<Orvalis::Controls::SearchFilterButton>(content->Object(), name, {.cell = Cell::Size(width, 90)},
                                                                  Localized(entry), S::LIGHT_BUTTON, {1.0f, 0.80f, 0.55f, 1},
                                                                  false);
    };
    filters->assortmentFilterButton = button("AssortmentFilterButton", "AssortmentFilter", 280);
    filters->radiusFilterButton = button("RadiusFilterButton", "Radius", 230);
    filters->sortBySalePercentageFilterButton = button("SortBySalePercentageFilterButton", "SortBySale", 290);
    filters->resetFiltersButton = button("ResetFiltersButton", "ResetFilters", 220);
    filters->retailerFilterButton = button("RetailerFilterButton", "RetailerFilter", 240);
    filters->expiresSoonFilterButton = button("ExpiresSoonFilterButton", "ExpiresSoonFilter", 300);

    // Both arrows use this one style and differ only in place: each is centred 47 from its own
    // edge, the margin of 12 plus half of its 70.
    ButtonStyle arrowStyle = FlatButton(Cell{}, S::GLYPH);
    arrowStyle.place = Placement::At({0, 0}, {arrow, 90}, {12 + arrow / 2, BUTTON_ROW / 2});
    filters->filtersScrollLeftArrowButton = Kit::Button(bar, "LeftArrow", arrowStyle, "\xE2\x80\xB9");
    arrowStyle.place = Placement::At({1, 0}, {arrow, 90}, {-(12 + arrow / 2), BUTTON_ROW / 2});
    filters->filtersScrollRightArrowButton = Kit::Button(bar, "RightArrow", arrowStyle, "\xE2\x80\xBA");

    // Left empty here: the location map has its own registered builder and is not built together
    // with the bar.
    filters->mapHolder = Kit::Node(bar, "MapHolder", Placement::Sized({1, 1}));
    return filters;
}

// The home view: the banner carousel, then the kind buttons two a row, a short last row
// centred under the others.
Nimbrel::UI::Views::View* BuildHomeView(Engine::SceneObject* views) {
    using UI::Views::Offers::OffersHomeView;
    auto* view = ApplicationManagement::Modules::AddModuleView<OffersHomeView>(views, "Home");
    Engine::SceneObject* root = view->Object();
    Engine::SceneObject* banner =
        Kit::Panel(root, "TopPromotion", {.place = Placement::Top(HOME_BANNER), .color = S::MENU_BACKGROUND})->Object();
    view->promotionControl =
        Promotions::BuildPromotionControl(banner, "PromotionControl", "offers_module", Placement::Fill({24, 16}));

    // Fill stretches over the whole view. Taking 460 off the height and moving the centre down by
    // half of that, 230, frees the banner's 420 and a margin of 40 at the top while the bottom
    // edge stays in place.
    Placement below = Placement::Fill();
    below.size = {-48, -(HOME_BANNER + 40)};
    below.position = {0, -(HOME_BANNER + 40) / 2};
    Engine::RectTransform* kinds = Kit::Node(root, "Kinds", below);
    auto* grid = kinds->Object()->AddComponent<Tussock::GridLayoutGroupExtended>();
    grid->SetCellSize({KIND_WIDTH, KIND_HEIGHT});
    grid->SetSpacing({S::GAP, S::GAP});
    grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    grid->SetChildAlignment(Engine::TextAnchor::UpperCenter);

    // The style carries neither cell nor place, because the grid gives the buttons their size and
    // their position, in the order of the calls below.
    auto kind = [&](const std::string& name, const std::string& entry, Engine::Color colour) {
        ButtonStyle style{.background = colour, .label = S::TITLE.Coloured(S::PANEL).Aligned(Engine::TextAnchor::MiddleCenter),
                          .applyAppearanceChanges = false};
        return Kit::Button(kinds->Object(), name, style, Localized(entry));
    };
    view->topOffersButton = kind("TopOffersButton", "TopOffersHomeMenu", {0.98f, 0.55f, 0.0f, 1});
    view->shoppingCentersButton = kind("ShoppingCentersButton", "ShoppingCentersHomeMenu", {0.37f, 0.21f, 0.69f, 1});
    view->storesButton = kind("StoresButton", "StoresHomeMenu", {0.16f, 0.55f, 0.36f, 1});
    view->onlineStoresButton = kind("OnlineStoresButton", "OnlineStoresHomeMenu", {0.12f, 0.45f, 0.80f, 1});
    view->couponsButton = kind("CouponsButton", "CouponsHomeMenu", {0.85f, 0.16f, 0.14f, 1});
    view->seasonButton = kind("SeasonButton", "Season", {0.10f, 0.60f, 0.65f, 1});
    // The season's picture above its name.
    Engine::SceneObject* season = view->seasonButton->Object();
    // In a button of 490 by 300 the picture gets 470 by 200 and is centred 40 above the middle, so
    // it spans 90 to 290 from the bottom. The label is cut down below to the bottom 90, and the
    // two meet without overlapping.
    view->seasonImage = Kit::Image(season, "SeasonImage",
                                   {.place = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -100}, {0, 40}}, .preserveAspect = true});
    // There is no sprite yet, so the image stays off until other code enables it.
    view->seasonImage->SetEnabled(false);
    // The button already has its label; index 0 puts the picture before it in the sibling order,
    // so that the text is drawn over the picture.
    view->seasonImage->Object()->SetSiblingIndex(0);
    if (auto* label = view->seasonButton->text.Get()) {
        auto* rect = Engine::RectTransform::Of(label->Object());
        Kit::Place(*rect, Placement::Bottom(90));
    }
    view->seasonButton->SetText(Localized("Season"));
    return view;
}

Nimbrel::UI::Views::View* BuildListView(Engine::SceneObject* views) {
    using UI::Views::Offers::OffersHomeView_ListOffers;
    auto* view = ApplicationManagement::Modules::AddModuleView<OffersHomeView_ListOffers>(views, "OffersList");
    Engine::SceneObject* root = view->Object();
    // The module opens on the list of top offers.
    view->Title = Localized("TopOffersHomeMenu");
    // Belongs together with the title above: changing one without the other would head the list
    // with the wrong kind.
    view->IsTopOffer = true;

    auto* titleBar = Kit::Row(root, "TitleBar",
                              {.place = Placement::Top(TITLE_BAR),
                               .padding = {24, 24, 5, 5},
                               .gap = S::GAP,
                               .alignment = Engine::TextAnchor::MiddleLeft,
                               .expandWidth = false,
                               .color = S::PANEL});
    view->backButton = Kit::Button(titleBar->Object(), "BackButton", FlatButton(Cell::Size(100, 100), S::GLYPH),
                                   "\xE2\x86\x90");
    view->titleText = Kit::Label(titleBar->Object(), "Title", {.cell = Cell::Wide(100), .text = S::TITLE});

    view->searchFilters = BuildFilterBar(root);

    Engine::SceneObject* banner =
        Kit::Panel(root, "TopPromotion",
                   {.place = {{0, 1}, {1, 1}, {0.5f, 1}, {0, BANNER}, {0, -(TITLE_BAR + FILTER_BAR)}},
                    .color = S::MENU_BACKGROUND})
            ->Object();
    view->topPromotionControl = Promotions::BuildPromotionControl(banner, "PromotionControl", "offers_module", Placement::Fill({24, 12}));

    Engine::RectTransform* items = Kit::Node(root, "Items", Placement::Fill());
    // With the pivot on the top edge, a change of this rect's height leaves the top where it is
    // and moves the bottom edge.
    items->SetPivot({0.5f, 1});
    view->itemsScrollView = items;
    auto* container = items->Object()->AddComponent<Nimbrel::UI::Lists::ProductScrollViewControl>();
    // Rows are created from the registered resource, not here, so the row's builder must be
    // registered before the list fills. No spacing is needed, since the tile in each row is
    // already inset from the row's edges.
    auto* list = Kit::List<Nimbrel::UI::Lists::BasicListAdapter>(
        items->Object(), "List", {.place = Placement::Fill(), .rowResource = OFFER_GROUP_ROW, .spacing = 0, .paddingEnd = 40});
    container->basicListAdapter = list;
    // A child of the items node and not of the list, so it keeps its place near the bottom edge
    // while the rows scroll. The text for no results is placed the same way near the top.
    Engine::Image* spinner = Kit::Image(items->Object(), "Loading",
                                        {.place = Placement::At({0.5f, 0}, {100, 100}, {0, 90}), .color = S::ACCENT,
                                         .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(64)});
    auto* loading = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    loading->blob = true;
    loading->image = spinner;
    container->loadingIndicator = loading;
    view->scrollerControl = container;
    view->noResultsText = Kit::TextLabel(items->Object(), "NoResults",
                                         {.place = Placement::At({0.5f, 1}, {900, 200}, {0, -200}),
                                          .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
                                         Localized("NoResults"));
    return view;
}

}  // namespace

// Only a callback is stored; the manager is created when the callback runs with the scene's
// settings object. It hangs on that object and not on the module root, so building or closing the
// module neither creates nor removes it.
void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::OffersFavoritesManager>(); });
}

void RegisterOffersScreens() {
    using namespace ApplicationManagement::Modules;
    // The list view refers to the row and the controller to the map by these names alone, so both
    // have to be registered before the module is used.
    Engine::Resources::RegisterScreen(OFFER_GROUP_ROW, BuildOfferGroupRow);
    Engine::Resources::RegisterScreen(LOCATION_MAP, BuildLocationMap);
    RegisterOffersWindowScreens();
    // Built when the module opens, so that its texts are in the locale of that moment.
    Engine::Resources::RegisterScreen("Modules/OffersModule", [](Engine::SceneObject* parent) {
        Engine::BuildScope scope;
        // The order of the tabs fixes their indices. The code below hides the list's button as
        // index 1, so a tab inserted before it would hide the wrong one.
        Module* module = BuildModuleRoot(parent, {.name = "OffersModule",
                                                  .tag = "offers_module",
                                                  .appearance = {{0.98f, 0.55f, 0.0f, 1}, {0.80f, 0.33f, 0.0f, 1}},
                                                  .tabs = {{"HomeButton", BuildHomeView, Localized("HomeTab")},
                                                           {"OffersListButton", BuildListView, Localized("OffersTab")},
                                                           {"FavoritesButton", BuildFavoritesView, Localized("FavoritesTab")},
                                                           {"SearchButton", BuildSearchView, Localized("SearchTab")}}});
        // The list opens from the home view's kind buttons and steps back to it: no tab button.
        if (auto* listButton = module->tabGroup->Tabs()[1].Button.Get()) listButton->Object()->SetActive(false);
        // Added once the root and its tabs exist. It receives only the map's resource name, as
        // this builder makes no map.
        auto* controller = module->Object()->AddComponent<UI::Views::Offers::OffersController>();
        controller->mapResource = LOCATION_MAP;
        return module->Object();
    });
}

}  // namespace Orvalis::Offers
