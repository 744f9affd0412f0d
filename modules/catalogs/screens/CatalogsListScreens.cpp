/*
 * Builds the object trees of the catalogue lists in code: the home view with its two tabs, the
 * favourites and search views, the retailer's catalogue window and the rows. Each builder creates
 * the objects, adds the components that run them and hands those components their references.
 * Lists, tile views and the window get their row as a resource name, so
 * RegisterCatalogsListScreens has to run before a row is created from one. The three view builders
 * are called with the object that is to hold the view.
 */
#include "modules/catalogs/screens/CatalogsListScreens.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/json/EnumNames.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/catalogs/controls/CatalogControl.hpp"
#include "modules/catalogs/controls/CatalogGroupControl.hpp"
#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"
#include "modules/catalogs/views/CatalogsCategoryButton.hpp"
#include "modules/catalogs/views/CatalogsFavoritesView.hpp"
#include "modules/catalogs/views/CatalogsHomeView.hpp"
#include "modules/catalogs/views/CatalogsHomeView_Alphabetically.hpp"
#include "modules/catalogs/views/CatalogsHomeView_Category.hpp"
#include "modules/catalogs/views/CatalogsSearchView.hpp"
#include "modules/catalogs/windows/ListCatalogsWindow.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ListItem.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "modules/promotions/screens/BannerScreens.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/ModuleRoot.hpp"
#include "shell/sidemenu/SideMenu.hpp"
#include "shell/sidemenu/SideMenuScreen.hpp"

namespace Orvalis::Catalogs {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::TextStyle;
using UI::Views::Catalogs::CatalogCategory;

// Lengths are in layout units, in which a list row is 1080 wide. TAB_BAR, BANNER and SEARCH_HEIGHT
// serve both as the height of a band and as the offset of what lies below it, so the two move
// together when a value changes here.
constexpr float ROW_HEIGHT = 260;
constexpr float LETTER_HEIGHT = 90;
constexpr float LOGO = 200;
constexpr float TAB_BAR = 120;
constexpr float BANNER = 260;
constexpr float SEARCH_HEIGHT = 150;
constexpr Engine::Color SPONSORED_COLOUR{0.37f, 0.21f, 0.69f, 1};
// Colours of the disc behind the heart; the heart itself keeps the panel colour in both states.
constexpr Engine::Color FAVOURITE_OFF{0.82f, 0.82f, 0.82f, 1};
constexpr Engine::Color FAVOURITE_ON{0.85f, 0.16f, 0.14f, 1};
constexpr Engine::Color DISABLED{0.80f, 0.80f, 0.80f, 1};
constexpr TextStyle SMALL{30, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleCenter, S::PANEL};
// Written as UTF-8 bytes, so the glyph does not depend on the encoding of the source file.
constexpr const char* HEART = "\xE2\x99\xA5";

// Without a localization controller the entry's key is returned, so a label shows its key rather
// than nothing.
std::string Localized(const std::string& table, const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString(table, entry) : entry;
}
// Short form for this module's own table; the sponsored badge and the category labels name other
// tables.
std::string Localized(const std::string& entry) { return Localized("CatalogsModule", entry); }

// The grid's categories in its order, each with its colour.
struct CategoryLook {
    CatalogCategory category;
    Engine::Color colour;
};
// The order sets both the place in the button grid, filled in rows of three, and the order of the
// side menu's entries. A category left out here appears in neither. Nine entries fill three rows,
// and a tenth would start a fourth.
constexpr CategoryLook GRID[] = {
    {CatalogCategory::GeneralGoods, {0.26f, 0.63f, 0.28f, 1}}, {CatalogCategory::Home, {0.94f, 0.55f, 0.13f, 1}},
    {CatalogCategory::Cosmetics, {0.85f, 0.33f, 0.55f, 1}},    {CatalogCategory::Sport, {0.16f, 0.50f, 0.73f, 1}},
    {CatalogCategory::Tech, {0.35f, 0.35f, 0.42f, 1}},         {CatalogCategory::Kids, {0.95f, 0.77f, 0.06f, 1}},
    {CatalogCategory::Pets, {0.55f, 0.36f, 0.22f, 1}},         {CatalogCategory::Health, {0.09f, 0.63f, 0.52f, 1}},
    {CatalogCategory::Fashion, {0.56f, 0.27f, 0.68f, 1}},
};

// The key is the enum's name with "Filter" added: for the name "Home" it is "HomeFilter". A
// changed name therefore needs a matching entry in the "UsageFilters" table.
std::string CategoryLabel(CatalogCategory category) {
    return Localized("UsageFilters", std::string(Engine::EnumToName(category)) + "Filter");
}

// A sprite of one colour, round (a disc) or square, so that a button's active style can swap
// it for another.
std::shared_ptr<Engine::Sprite> Coloured(Engine::Color colour, bool round) {
    constexpr int SIZE = 64;
    auto texture = std::make_shared<Engine::Texture2D>(SIZE, SIZE);
    const float r = SIZE / 2.f;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Distance from the middle of the pixel, hence the 0.5, to the middle of the texture
            // at 32.
            float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            // The disc's edge fades over the last unit of the radius instead of ending in steps.
            // Pixel (0, 32) lies about 31.5 from the centre and gets an alpha of about 0.5; from
            // 32 outwards the alpha is 0. A square keeps 1 everywhere.
            float alpha = round ? std::clamp(r - d, 0.f, 1.f) : 1.f;
            texture->SetPixel(x, y, {colour.r, colour.g, colour.b, colour.a * alpha});
        }
    }
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

Nimbrel::UI::Controls::ButtonControl* FavoriteButton(Engine::SceneObject* parent) {
    auto* button = Kit::Button<Nimbrel::UI::Controls::ButtonControl>(
        parent, "FavoriteButton",
        {.place = Placement::At({1, 0.5f}, {110, 110}, {-80, 0}), .background = {1, 1, 1, 1},
         .label = S::GLYPH.Coloured(S::PANEL), .applyAppearanceChanges = false},
        HEART);
    // The button's background is white so that the discs show in their own colours. The grey disc
    // is the normal picture and the red one belongs to the active style, so the state changes by
    // swapping sprites, not by tinting.
    button->image->SetSprite(Coloured(FAVOURITE_OFF, true));
    button->activeStyle.Sprite = Coloured(FAVOURITE_ON, true);
    return button;
}

UI::Misc::LoadingIndicator* Spinner(Engine::SceneObject* parent, Placement place) {
    Engine::Image* spinner = Kit::Image(parent, "Loading", {.place = place, .color = S::ACCENT,
                                                            .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(48)});
    // The indicator sits on the very object whose image it is given, so switching that object off
    // removes the mark and its component together.
    auto* loading = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    loading->blob = true;
    loading->image = spinner;
    return loading;
}

// A row of the recycling lists: a retailer's tile, or a letter heading in its place.
Engine::SceneObject* BuildCatalogGroupRow(Engine::SceneObject* parent) {
    // Opened before the first object is created and held until the builder returns, so the whole
    // tree is built within it.
    Engine::BuildScope scope;
    Engine::RectTransform* root = Kit::Node(parent, "CatalogGroupRow", Placement::Sized({1080, ROW_HEIGHT}));
    // The tile and the letter are siblings under this root, and the ListItem refers to both. If
    // the letter were a child of the tile, hiding the tile would hide the letter too.
    auto* item = root->Object()->AddComponent<Nimbrel::UI::Lists::ListItem>();

    Engine::SceneObject* tileObject =
        Kit::Panel(root->Object(), "CatalogGroup", {.place = Placement::Fill({24, 10}), .color = S::PANEL})->Object();
    // The Button is added to this same object, so its image has to take the touches for a click on
    // the tile to reach it.
    tileObject->GetComponent<Engine::Image>()->SetRaycastTarget(true);
    auto* tile = tileObject->AddComponent<Controls::CatalogGroupControl>();
    tile->rect = Engine::RectTransform::Of(tileObject);
    tile->button = tileObject->AddComponent<Engine::Button>();
    // The braces give the lower anchor, the upper anchor, the pivot, the size and the position.
    // Here they make a strip 10 high along the tile's bottom edge and as wide as the tile.
    tile->_sponsoredBackgroundRoot =
        Kit::Panel(tileObject, "SponsoredBackground", {.place = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 0}}, .color = SPONSORED_COLOUR})
            ->Object();
    Engine::Image* logo =
        Kit::Image(tileObject, "Logo", {.place = Placement::At({0, 0.5f}, {LOGO, LOGO}, {140, 0}), .preserveAspect = true});
    tile->logo = logo;
    // A child of the logo, so it moves with the logo and disappears when the logo's object is
    // switched off.
    tile->loadingIndicator = Spinner(logo->Object(), Placement::Sized({72, 72}));
    // The anchors stretch the text over the tile, so a negative size is taken off the tile's own.
    // The text starts at 200 + 80 = 280 and is 460 narrower than the tile, which leaves 180 free
    // at the right for the favourite button.
    Placement info = {{0, 0}, {1, 1}, {0, 0.5f}, {-(LOGO + 80 + 180), -40}, {LOGO + 80, 0}};
    tile->info = Kit::TextLabel(tileObject, "Info", {.place = info, .text = S::BODY.Aligned(Engine::TextAnchor::MiddleLeft)});
    tile->favoritesButton = FavoriteButton(tileObject);
    // The sponsored mark has two parts with a field for each: the strip, created first among the
    // tile's children, and this badge, created last. Both have to be switched to change the mark
    // as a whole.
    Engine::SceneObject* badge =
        Kit::Panel(tileObject, "SponsoredBadge", {.place = Placement::At({1, 1}, {230, 50}, {-290, -30}), .color = SPONSORED_COLOUR})
            ->Object();
    Kit::Label(badge, "Text", {.place = Placement::Fill(), .text = SMALL}, Localized("General", "Sponsored"));
    tile->_sponsoredForegroundRoot = badge;
    item->catalogGroupControl = tile;

    // Hangs from the row's top edge and takes 90 of its 260, with 48 less than the row's width.
    Engine::Text* letter = Kit::Label(root->Object(), "Letter",
                                      {.place = {{0, 1}, {1, 1}, {0.5f, 1}, {-48, LETTER_HEIGHT}, {0, 0}},
                                       .text = S::TITLE.Aligned(Engine::TextAnchor::MiddleLeft)});
    // A new row shows its tile; the heading stays hidden until it is switched on.
    letter->Object()->SetActive(false);
    item->AlphabetLetterText = letter;
    return root->Object();
}

// One catalogue of the retailer's catalogue window: the first page, the texts, the logo.
Engine::SceneObject* BuildCatalogRow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::SceneObject* row =
        Kit::Panel(parent, "CatalogRow", {.cell = Cell::Size(-1, 420), .color = S::PANEL})->Object();
    auto* control = row->AddComponent<CatalogControl>();
    // The picture is 380 high and centred in a row of 420, which leaves 20 above and below. It is
    // 270 wide around x = 160, so its right edge is at 295.
    control->catalogImage = Kit::Image(row, "Page1", {.place = Placement::At({0, 0.5f}, {270, 380}, {160, 0}), .preserveAspect = true});
    // Shares the picture's anchor and offset, so it turns over the picture's middle. It is a child
    // of the row, and hiding the picture's object does not hide it.
    control->loadingIndicator = Spinner(row, Placement::At({0, 0.5f}, {72, 72}, {160, 0}));
    // Both texts start at 320, just right of the picture, and are 520 narrower than the row, so
    // they end 200 before its right edge. The logo, 150 wide around a point 100 from that edge,
    // reaches only 175 inwards and stays clear of them.
    control->nameText = Kit::TextLabel(row, "Name", {.place = {{0, 1}, {1, 1}, {0, 1}, {-520, 140}, {320, -20}},
                                                     .text = S::BODY.Aligned(Engine::TextAnchor::UpperLeft)});
    // In a row of 420 this is 420 - 280 = 140 high and starts 170 below the top. The name above it
    // ends at 20 + 140 = 160, so a change to one offset has to be matched in the other.
    control->descriptionText = Kit::TextLabel(row, "Description", {.place = {{0, 0}, {1, 1}, {0, 1}, {-520, -280}, {320, -170}},
                                                                   .text = S::BODY.Aligned(Engine::TextAnchor::UpperLeft)});
    control->retailerLogoImage =
        Kit::Image(row, "RetailerLogo", {.place = Placement::At({1, 1}, {150, 150}, {-100, -100}), .preserveAspect = true});
    control->openPdfButton = Kit::Button(row, "OpenPdfButton",
                                         {.place = Placement::At({1, 0}, {300, 100}, {-180, 70}), .background = S::ACCENT,
                                          .label = S::BUTTON.Coloured(S::PANEL), .applyAppearanceChanges = false},
                                         Localized("OpenCatalog"));
    return row;
}

Engine::SceneObject* BuildListCatalogsWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::ListCatalogsWindow>("ListCatalogsWindow", parent);
    Engine::SceneObject* root = window->Object();
    root->GetComponent<Engine::Image>()->SetColor(S::MENU_BACKGROUND);
    // The header component belongs to the window's root, while its title and close button are
    // created inside the bar and handed over by reference.
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.place = Placement::Top(S::TITLE_BAR_HEIGHT + 40),
                                         .padding = {S::PADDING, 24, 20, 20},
                                         .gap = 20,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false,
                                         .color = S::PANEL})
                                   ->Object();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::TITLE_BAR_HEIGHT), .text = S::TITLE},
                                       Localized("RetailerCatalogs"));
    header->closeButton = Kit::Button(bar, "CloseButton",
                                      {.cell = Cell::Size(S::TITLE_BAR_HEIGHT, S::TITLE_BAR_HEIGHT), .background = S::CLEAR,
                                       .label = S::GLYPH, .applyAppearanceChanges = false},
                                      "\xC3\x97");
    // The same geometry as Below() with the header's height: shorter by that height and moved down
    // by half of it, so the list starts where the bar ends.
    Placement below = Placement::Fill();
    below.size = {0, -(S::TITLE_BAR_HEIGHT + 40)};
    below.position = {0, -(S::TITLE_BAR_HEIGHT + 40) / 2};
    Engine::ScrollRect* scroll =
        Kit::ScrollColumn(root, "Catalogs", {.place = below, .padding = {24, 24, 24, 24}, .gap = 24, .mask = true});
    auto* scrollView = scroll->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    scrollView->scrollRect = scroll;
    scrollView->applyAppearanceChanges = false;
    window->scrollView = scrollView;
    // The window receives the name of the row, not an object, and this name must be registered
    // before the window creates its rows.
    window->controlTemplate = CATALOG_ROW;
    return root;
}

// A recycling list of retailer rows over `parent`, with its loading mark and no-results text.
Nimbrel::UI::Lists::ProductScrollViewControl* BuildGroupList(Engine::SceneObject* parent, Placement place,
                                                              Engine::Ref<Engine::SceneObject>& noResults) {
    // `noResults` is an output: it receives the object of the label, switched off, so that the
    // caller's view can show it later. The list, the mark and the label are children of one object
    // and are hidden together with it.
    Engine::RectTransform* items = Kit::Node(parent, "Items", place);
    auto* container = items->Object()->AddComponent<Nimbrel::UI::Lists::ProductScrollViewControl>();
    // The adapter gets the row by its resource name, the same one the tile views use, so a change
    // to BuildCatalogGroupRow shows in both kinds of list.
    auto* list = Kit::List<Nimbrel::UI::Lists::BasicListAdapter>(
        items->Object(), "List", {.place = Placement::Fill(), .rowResource = CATALOG_GROUP_ROW, .spacing = 0, .paddingEnd = 40});
    container->basicListAdapter = list;
    // Anchored to the bottom edge with its middle 90 above it, so it lies over the lower end of
    // the list.
    container->loadingIndicator = Spinner(items->Object(), Placement::At({0.5f, 0}, {100, 100}, {0, 90}));
    noResults = Kit::TextLabel(items->Object(), "NoResults",
                               {.place = Placement::At({0.5f, 1}, {900, 200}, {0, -200}),
                                .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
                               Localized("NoResults"))
                    ->Object();
    noResults->SetActive(false);
    return container;
}

// Below a band `top` high.
Placement Below(float top) {
    // Taking `top` off the height of a centred area frees half of it at each end; moving the area
    // down by the other half puts the whole gap at the top. For 260 the area is 260 shorter and
    // its middle lies 130 lower.
    Placement place = Placement::Fill();
    place.size = {0, -top};
    place.position = {0, -top / 2};
    return place;
}

UI::Views::Catalogs::CatalogsHomeView_Alphabetically* BuildAlphabeticalView(Engine::SceneObject* parent,
                                                                             UI::Views::Catalogs::CatalogsHomeView* home) {
    using UI::Views::Catalogs::CatalogsHomeView_Alphabetically;
    Placement place = Below(TAB_BAR);
    auto* view = ApplicationManagement::Modules::AddModuleView<CatalogsHomeView_Alphabetically>(parent, "Alphabetical", 0);
    // Replaces the place the view was created with, so that it leaves the tab bar uncovered.
    Kit::Place(*Engine::RectTransform::Of(view->Object()), place);
    view->homeView = home;
    Engine::SceneObject* root = view->Object();
    Engine::SceneObject* banner = Kit::Panel(root, "Banner", {.place = Placement::Top(BANNER), .color = S::MENU_BACKGROUND})->Object();
    view->promotionControl = Promotions::BuildPromotionControl(banner, "PromotionControl", "catalogs_module", Placement::Fill({24, 12}));
    view->infiniteScrollList = BuildGroupList(root, Below(BANNER), view->noResultsText);

    // Created on the view, not inside the banner, although it lies over the banner's corner;
    // switching the banner off leaves the button in place.
    view->sideMenuToggleButton = Kit::Button(root, "SideMenuToggleButton",
                                             {.place = Placement::At({1, 1}, {120, 120}, {-80, -80}),
                                              .cell = Cell::Size(120, 120),
                                              .background = S::CLEAR,
                                              .label = S::GLYPH.Coloured(S::PANEL), .applyAppearanceChanges = false},
                                             "\xE2\x98\xB0");
    // The link runs both ways: the view knows its home view, and the home view gets the object of
    // this button while the view keeps the control. The home view therefore has to exist before
    // this builder runs.
    home->sideMenuToggleButton = view->sideMenuToggleButton->Object();

    UI::Controls::SideMenuOptions options;
    // Each entry carries the category's integer value, the same form in which
    // CatalogsFavoritesManager takes and returns a selection, together with its enum name and its
    // translated label.
    for (const CategoryLook& look : GRID)
        options.categories.push_back(
            {static_cast<int>(look.category), std::string(Engine::EnumToName(look.category)), CategoryLabel(look.category)});
    options.selectAllLabel = Localized("AllCategories");
    options.parameterPrefix = "catalogs";
    view->sideMenu = UI::Controls::BuildSideMenu(root, options);
    // Both tab views are left switched off, so neither shows until one is activated.
    view->Object()->SetActive(false);
    return view;
}

UI::Views::Catalogs::CatalogsHomeView_Category* BuildCategoryView(Engine::SceneObject* parent) {
    using UI::Views::Catalogs::CatalogsCategoryButton;
    using UI::Views::Catalogs::CatalogsHomeView_Category;
    Placement place = Below(TAB_BAR);
    auto* view = ApplicationManagement::Modules::AddModuleView<CatalogsHomeView_Category>(parent, "ByCategory", 0);
    Kit::Place(*Engine::RectTransform::Of(view->Object()), place);
    Engine::SceneObject* root = view->Object();
    Engine::SceneObject* banner = Kit::Panel(root, "Banner", {.place = Placement::Top(BANNER), .color = S::MENU_BACKGROUND})->Object();
    view->promotionControl = Promotions::BuildPromotionControl(banner, "PromotionControl", "catalogs_module", Placement::Fill({24, 12}));

    Engine::SceneObject* grid = Kit::Node(root, "Grid", Below(BANNER))->Object();
    constexpr float CELL = 320, GAP = 30;
    int i = 0;
    for (const CategoryLook& look : GRID) {
        int column = i % 3, line = i / 3;
        ++i;
        Engine::Vector2 at{(column - 1) * (CELL + GAP), -(60 + CELL / 2 + line * (CELL + GAP))};
        // The background takes the touches for the Button added to the same object below.
        Engine::Image* background = Kit::Image(grid, std::string(Engine::EnumToName(look.category)) + "Button",
                                               {.place = Placement::At({0.5f, 1}, {CELL, CELL}, at), .color = look.colour,
                                                .raycastTarget = true});
        Engine::SceneObject* object = background->Object();
        auto* button = object->AddComponent<CatalogsCategoryButton>();
        button->rect = Engine::RectTransform::Of(object);
        button->category = look.category;
        button->button = object->AddComponent<Engine::Button>();
        button->backgroundImage = background;
        button->iconImage = Kit::Image(object, "Icon", {.place = Placement::At({0.5f, 0.5f}, {120, 120}, {0, 40}), .color = S::PANEL,
                                                        .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(48)});
        button->text = Kit::Label(object, "Text", {.place = Placement::At({0.5f, 0}, {CELL - 20, 90}, {0, 60}),
                                                   .text = SMALL}, CategoryLabel(look.category));
        // Only the disabled colour is handed over; the normal one is the colour the background
        // image was created with.
        button->disabledColor = DISABLED;
        view->categoryButtons.emplace_back(button);
    }
    view->gridAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();

    // The one-category list over the grid.
    auto* list = ApplicationManagement::Modules::AddModuleView(root, "CategoryList");
    Engine::SceneObject* listRoot = list->Object();
    Kit::Panel(listRoot, "Background", {.place = Placement::Fill(), .color = S::MENU_BACKGROUND});
    Engine::SceneObject* listBanner =
        Kit::Panel(listRoot, "Banner", {.place = Placement::Top(BANNER), .color = S::MENU_BACKGROUND})->Object();
    // The list covers the view's first banner, so it has a promotion control of its own with the
    // same placement name.
    view->promotionControlInList =
        Promotions::BuildPromotionControl(listBanner, "PromotionControl", "catalogs_module", Placement::Fill({24, 12}));
    view->infiniteScrollList = BuildGroupList(listRoot, Below(BANNER), view->noResultsText);
    view->listOfCatalogsInSelectedCategory = list;
    // The list has its own state inside the view: activating the view brings up the grid, and the
    // list appears only when it is activated as well.
    listRoot->SetActive(false);
    view->Object()->SetActive(false);
    return view;
}

// The scroll view of tiles below `top`, the no-results label and the grow-in.
void BuildTiles(UI::Views::Catalogs::CatalogGroupTilesView* view, float top) {
    // Serves the favourites and the search view through their common base. `top` has to equal the
    // height of the band the caller builds, or the tiles overlap it or leave a gap.
    Engine::SceneObject* root = view->Object();
    Engine::ScrollRect* scroll =
        Kit::ScrollColumn(root, "Tiles", {.place = Below(top), .padding = {0, 0, 16, 40}, .gap = 0, .mask = true});
    auto* scrollView = scroll->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    scrollView->scrollRect = scroll;
    scrollView->applyAppearanceChanges = false;
    view->scrollView = scrollView;
    // The same row as in the recycling lists, here placed in an ordinary scroll column.
    view->controlTemplate = CATALOG_GROUP_ROW;
    // The label is anchored to the view's top edge, not to the tiles, so `top` is added to keep
    // its middle 200 below the band.
    view->noResultsText = Kit::TextLabel(root, "NoResults",
                                         {.place = Placement::At({0.5f, 1}, {900, 200}, {0, -(top + 200)}),
                                          .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
                                         Localized("NoResults"))
                              ->Object();
    view->listAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
}

}  // namespace

Nimbrel::UI::Views::View* BuildCatalogsHomeView(Engine::SceneObject* views) {
    using UI::Views::Catalogs::CatalogsHomeView;
    auto* home = ApplicationManagement::Modules::AddModuleView<CatalogsHomeView>(views, "Home");
    Engine::SceneObject* root = home->Object();
    Engine::SceneObject* tabs = Kit::Row(root, "Tabs",
                                         {.place = Placement::Top(TAB_BAR),
                                          .padding = {24, 24, 10, 10},
                                          .gap = S::GAP,
                                          .alignment = Engine::TextAnchor::MiddleCenter,
                                          .expandWidth = true,
                                          .color = S::PANEL})
                                    ->Object();
    // One style serves both tabs. The white background lets the sprites set below show their own
    // colours.
    ButtonStyle tab{.cell = Cell::Wide(100), .background = {1, 1, 1, 1}, .label = S::BUTTON, .applyAppearanceChanges = false};
    home->alphabeticalTabButton = Kit::Button(tabs, "AlphabeticalTab", tab, Localized("AlphabeticalTab"));
    home->categoryTabButton = Kit::Button(tabs, "CategoryTab", tab, Localized("CategoryTab"));
    // Each tab gets its own pair of square sprites: the light one for the normal state and the
    // yellow one for the active state, which marks the open tab.
    for (auto* button : {home->alphabeticalTabButton.Get(), home->categoryTabButton.Get()}) {
        button->image->SetSprite(Coloured(S::LIGHT_BUTTON, false));
        button->activeStyle.Sprite = Coloured({1.0f, 0.86f, 0.55f, 1}, false);
    }
    home->categoryTab = home->categoryTabButton->Object();
    // Needs `home` because it also writes the side menu's button into it; the category view is
    // built without such a link.
    home->alphabeticalView = BuildAlphabeticalView(root, home);
    home->categoryView = BuildCategoryView(root);
    // Returned active, unlike the favourites and search views, so of the three this is the one
    // that shows once all are built.
    return home;
}

Nimbrel::UI::Views::View* BuildCatalogsFavoritesView(Engine::SceneObject* views) {
    using UI::Views::Catalogs::CatalogsFavoritesView;
    auto* view = ApplicationManagement::Modules::AddModuleView<CatalogsFavoritesView>(views, "Favorites");
    Kit::Label(view->Object(), "Title",
               {.place = Placement::Top(S::TITLE_BAR_HEIGHT + 40), .text = S::TITLE.Aligned(Engine::TextAnchor::MiddleCenter)},
               Localized("FavoritesTab"));
    // The same height as the title's band above; both have to be changed together.
    BuildTiles(view, S::TITLE_BAR_HEIGHT + 40);
    view->Object()->SetActive(false);
    return view;
}

Nimbrel::UI::Views::View* BuildCatalogsSearchView(Engine::SceneObject* views) {
    using UI::Views::Catalogs::CatalogsSearchView;
    auto* view = ApplicationManagement::Modules::AddModuleView<CatalogsSearchView>(views, "Search");
    // The height adds up: 20 of padding above and below the 110 of the input and the button gives
    // the 150 of SEARCH_HEIGHT.
    auto* row = Kit::Row(view->Object(), "SearchBar",
                         {.place = Placement::Top(SEARCH_HEIGHT),
                          .padding = {24, 24, 20, 20},
                          .gap = S::GAP,
                          .alignment = Engine::TextAnchor::MiddleLeft,
                          .expandWidth = false,
                          .expandHeight = false});
    Engine::InputField* input = Kit::InputField(row->Object(), "Input", {.cell = Cell::Wide(110), .background = S::LIGHT_BUTTON},
                                                Localized("SearchPlaceholder"));
    auto* button = Kit::Button(row->Object(), "SearchButton",
                               {.cell = Cell::Size(110, 110), .background = S::ACCENT, .label = S::GLYPH.Coloured(S::PANEL)},
                               "\xE2\x8C\x95");
    // Added once the input and the button exist, since it works on both. Its prefix is the one
    // given to the side menu of the alphabetical view.
    auto* searchBar = row->Object()->AddComponent<UI::Controls::SearchBarControl>();
    searchBar->parameterPrefix = "catalogs";
    searchBar->searchInputField = input;
    searchBar->searchButton = button;
    view->searchBar = searchBar;
    BuildTiles(view, SEARCH_HEIGHT);
    view->Object()->SetActive(false);
    return view;
}

void RegisterCatalogsListScreens() {
    // The two constants are the names that the lists, the tile views and the window hand on as row
    // templates. The window's own name is written out here, so code that opens the window has to
    // use exactly this text.
    Engine::Resources::RegisterScreen(CATALOG_GROUP_ROW, BuildCatalogGroupRow);
    Engine::Resources::RegisterScreen(CATALOG_ROW, BuildCatalogRow);
    Engine::Resources::RegisterScreen("Windows/ListCatalogsWindow", BuildListCatalogsWindow);
}

}  // namespace Orvalis::Catalogs
