/*
 * Builds the promotions module's main screens in code: the home tab, the product tile and list
 * row, two product windows and the hidden location map, and registers them together with the
 * module itself. Builders create objects through the screen kit and store the parts in the fields
 * of a view, window or control component, which later fills them with data. The tile builder
 * serves both the list row and the standalone tile, and templates share the header, top row and
 * picture between the two windows. RegisterPromotionsScreens ties it together: it registers the
 * resource names, then describes the tabs and sets up the controller.
 */
#include "modules/promotions/screens/PromotionsScreens.hpp"

#include <cmath>

#include "data/controller/DatabaseContext.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "shell/localization/LocaleText.hpp"
#include "engine/core/Resources.hpp"
#include "engine/location/LocationService.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/SearchFilterButton.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ListItem.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/promotions/controller/PromotionsController.hpp"
#include "modules/promotions/controls/HomeViewSearchFiltersControl.hpp"
#include "modules/promotions/controls/ProductControl.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"
#include "modules/promotions/map/PromotionsMap.hpp"
#include "modules/promotions/screens/ProfileScreen.hpp"
#include "modules/promotions/screens/PromotionsFilterScreens.hpp"
#include "modules/promotions/tags/TagsManager.hpp"
#include "modules/promotions/views/ProfileView.hpp"
#include "modules/promotions/views/PromoHomeView.hpp"
#include "modules/promotions/windows/ProductWindow.hpp"
#include "modules/promotions/windows/SponsoredProductWindow.hpp"
#include "modules/promotions/screens/BannerScreens.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "modules/promotions/screens/PromotionsListsScreens.hpp"
#include "shell/localization/LocalizedText.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Promotions {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::TextStyle;
using Nimbrel::UI::Views::Window;
using UI::Controls::ProductControl;
using UI::Views::Promotions::HomeViewSearchFiltersControl;
using UI::Views::Promotions::PromoHomeView;
using UI::Views::Promotions::PromotionsMap;

// A tile is inset by 10 above and below, so it is 360 high in a row. The standalone tile uses
// ROW_HEIGHT - 20 to reach the same 360, and its inner offsets rely on that.
constexpr float ROW_HEIGHT = 380;
constexpr Engine::Color PROMO_RED{0.86f, 0.13f, 0.15f, 1};
constexpr Engine::Color MUTED{0.45f, 0.45f, 0.45f, 1};
constexpr TextStyle NAME{40, Engine::FontStyle::Normal, Engine::TextAnchor::UpperLeft, StyleSheet::INK};
constexpr TextStyle SMALL{34, Engine::FontStyle::Normal, Engine::TextAnchor::MiddleLeft, MUTED};
// Euros are aligned right and cents left, so both hug the comma between them however many digits
// the price has.
constexpr TextStyle EUROS{110, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleRight, PROMO_RED};
constexpr TextStyle CENTS{44, Engine::FontStyle::Bold, Engine::TextAnchor::UpperLeft, PROMO_RED};
// The size of 40 is a placeholder: Badge replaces it with the font size its caller passes.
constexpr TextStyle BADGE{40, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleCenter, StyleSheet::PANEL};

void Localize(Engine::Text* text, const char* table, const char* entry) {
    // The text must not be null, since it is dereferenced at once; callers that search for a label
    // check it first.
    auto* localized = text->Object()->AddComponent<ApplicationManagement::LocalizedText>();
    localized->text = text;
    localized->table = table;
    localized->entry = entry;
}

// Returns the image with its indicator already linked. The spinner is left active, so a caller
// that wants it hidden at first has to switch it off, as the home view does.
Engine::Image* Spinner(Engine::SceneObject* parent, const std::string& name, const Placement& place) {
    Engine::Image* image = Kit::Image(parent, name, {.place = place, .color = StyleSheet::ACCENT,
                                                     .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(48)});
    auto* indicator = image->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    indicator->blob = true;
    indicator->image = image;
    return image;
}

// A badge: a red disc with the sale percentage in white.
Engine::SceneObject* Badge(Engine::SceneObject* parent, const std::string& name, const Placement& place,
                           Engine::Ref<Engine::Text>& text, float fontSize) {
    // Gives back two things: the badge object, for showing or hiding the whole disc, and, through
    // the text reference, the label that takes the percentage. Callers pass a field of their
    // control as that reference.
    Engine::SceneObject* badge =
        Kit::Image(parent, name, {.place = place, .color = PROMO_RED, .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(64)})
            ->Object();
    TextStyle style = BADGE;
    style.size = fontSize;
    text = Kit::Label(badge, "Text", {.place = Placement::Fill(), .text = style});
    return badge;
}

// One product tile over the whole row, 1032 wide.
ProductControl* BuildProductTile(Engine::SceneObject* parent) {
    // Offsets below assume a tile of 1032 by 360, the 1080 by 380 row less 24 at the sides and 10
    // above and below. A placement lists the two anchors, the pivot, the size and the offset.
    Engine::SceneObject* tile =
        Kit::Panel(parent, "Product", {.place = Placement::Fill({24, 10}), .color = StyleSheet::PANEL})->Object();
    auto* control = tile->AddComponent<ProductControl>();
    control->rect = Engine::RectTransform::Of(tile);
    // The face: the whole tile is a button; the parts below sit on it.
    Engine::Button* face = Kit::PlainButton(tile, "Face", {.place = Placement::Fill(), .background = StyleSheet::CLEAR,
                                                            .label = std::nullopt});
    control->backgroundButton = face;
    Engine::SceneObject* f = face->Object();

    // Covers 20 to 320 from the left, centred vertically. The text column starts at 340, which
    // leaves a gap of 20.
    control->productImage = Kit::Image(f, "ProductImage",
                                       {.place = {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {300, 300}, {20, 0}},
                                        .preserveAspect = true});
    control->retailerLogoImage = Kit::Image(f, "RetailerLogo",
                                            {.place = {{0, 1}, {0, 1}, {0, 1}, {170, 70}, {340, -18}},
                                             .preserveAspect = true});
    // Lies within the logo's area: the logo spans 18 to 88 from the top and the spinner 24 to 80,
    // both starting at 340, so it stands where the logo will appear.
    control->loadingIndicator = Spinner(f, "LogoLoading", {{0, 1}, {0, 1}, {0, 1}, {56, 56}, {340, -24}})
                                    ->Object()
                                    ->GetComponent<UI::Misc::LoadingIndicator>();

    // Stretched between the side edges and 480 narrower than the tile: 1032 - 480 = 552 wide, from
    // 340 to 892. It starts 96 from the top, 8 below the logo.
    Placement text{{0, 1}, {1, 1}, {0, 1}, {-480, 150}, {340, -96}};
    control->productNameText = Kit::Label(f, "Name", {.place = text, .text = NAME});
    // The sponsored header and name use the same area as the plain name: the header covers 96 to
    // 136 from the top, the name 140 to 250. Shown together with the plain name they would
    // overlap, so the control has to choose one set.
    Placement header{{0, 1}, {1, 1}, {0, 1}, {-480, 40}, {340, -96}};
    control->sponsoredProductNameHeaderText = Kit::Label(f, "SponsoredHeader", {.place = header, .text = SMALL});
    Placement sponsored{{0, 1}, {1, 1}, {0, 1}, {-480, 110}, {340, -140}};
    control->sponsoredProductNameText = Kit::Label(f, "SponsoredName", {.place = sponsored, .text = NAME});

    control->regularPriceText =
        Kit::Label(f, "RegularPrice", {.place = {{0, 0}, {0, 0}, {0, 0}, {300, 60}, {340, 24}}, .text = SMALL});
    // The price is three labels measured from the right edge. On a tile 1032 wide the euros end at
    // 842, the comma fills 842 to 878 and the cents start at 882, since their pivot is on the left
    // while the other two have theirs on the right. Moving one means moving all three.
    Placement euros{{1, 0}, {1, 0}, {1, 0}, {330, 130}, {-190, 10}};
    control->currentPriceEuroText = Kit::Label(f, "Euros", {.place = euros, .text = EUROS});
    control->currentPriceEuroTextComma =
        Kit::Label(f, "Comma", {.place = {{1, 0}, {1, 0}, {1, 0}, {36, 130}, {-154, 10}}, .text = EUROS.Aligned(Engine::TextAnchor::MiddleCenter)});
    control->currentPriceCentText =
        Kit::Label(f, "Cents", {.place = {{1, 0}, {1, 0}, {0, 0}, {130, 110}, {-150, 20}}, .text = CENTS});

    // The small badge spans 802 to 922 at the top, 8 short of the heart, which begins at 930. The
    // big one is centred on the right side over the price and the small badge, so the two are
    // alternatives.
    control->salePercentageObject =
        Badge(f, "Sale", {{1, 1}, {1, 1}, {1, 1}, {120, 120}, {-110, -20}}, control->salePercentageText, 36);
    control->salePercentageBigObject =
        Badge(f, "SaleBig", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {220, 220}, {-40, 0}}, control->salePercentageBigText, 64);

    // The heart and the info button are children of the tile and not of the face, and are created
    // after it, so each is a control of its own beside the large button.
    auto* heart = Kit::Toggle(tile, "Favorite",
                              {.place = {{1, 1}, {1, 1}, {1, 1}, {90, 90}, {-12, -12}},
                               .background = StyleSheet::LIGHT_BUTTON,
                               .checkmark = PROMO_RED,
                               .label = StyleSheet::GLYPH.Coloured(PROMO_RED),
                               .applyAppearanceChanges = false},
                              "\xE2\x99\xA5");
    control->promoListToggle = heart;
    Engine::Button* info = Kit::PlainButton(tile, "Info",
                                            {.place = {{1, 0}, {1, 0}, {1, 0}, {70, 70}, {-12, 12}},
                                             .background = StyleSheet::LIGHT_BUTTON,
                                             .label = StyleSheet::BUTTON.Bold()},
                                            "i");
    control->infoButton = info;
    return control;
}

// A row of the promotions list: the banner carousel or a tile.
Engine::SceneObject* BuildProductRow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::RectTransform* root = Kit::Node(parent, "ProductRow", Placement::Sized({1080, ROW_HEIGHT}));
    auto* item = root->Object()->AddComponent<Nimbrel::UI::Lists::ListItem>();
    // The banner and the tile fill the same inset area, and the row keeps both. The list item
    // holds a pointer to each, so a recycled row can change from one kind to the other without
    // being rebuilt.
    item->promotionControl = BuildPromotionControl(root->Object(), "Banner", "promotions_module", Placement::Fill({24, 10}));
    item->productControl = BuildProductTile(root->Object());
    return root->Object();
}

// A product tile on its own, as the favourites list stacks them under their retailers.
Engine::SceneObject* BuildProductTileResource(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    ProductControl* tile = BuildProductTile(parent);
    // The tile was placed to fill its parent, which gives a stacking column no height to work
    // with. The cell supplies 360 and leaves the width to the column.
    Kit::AddCell(*tile->Object(), Cell::Size(-1, ROW_HEIGHT - 20));
    return tile->Object();
}

// The hidden location map: a location service and the component that reads it once.
Engine::SceneObject* BuildLocationMap(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // Has no size, as nothing in it is drawn; the object exists to carry the two components.
    Engine::SceneObject* root = Kit::Node(parent, "PromotionsMap", Placement::Sized({0, 0}))->Object();
    auto* service = root->AddComponent<Engine::LocationService>();
    auto* map = root->AddComponent<PromotionsMap>();
    map->locationService = service;
    // The key is copied once, while the map is being built. Without a database context the map
    // keeps its default key, and a key that changes later does not reach a map already built.
    if (auto* backend = Database::Controller::DatabaseContext::Instance.Get()) map->googleApiKey = backend->googleApiKey;
    return root;
}

Nimbrel::UI::Views::View* BuildHomeView(Engine::SceneObject* views) {
    auto* view = ApplicationManagement::Modules::AddModuleView<PromoHomeView>(views, "Home");
    // The filter bar on top grows when its day panel unfolds; the list takes the rest.
    Engine::SceneObject* root =
        Kit::Column(view->Object(), "Layout", {.place = Placement::Fill(), .expandHeight = false})->Object();
    // Created first, so it is the top cell of the column. Unfolding the day panel takes the bar
    // from 320 to 452, and the area below gives up those 132.
    view->searchFilters = BuildPromotionsFilterBar(root);
    Engine::SceneObject* area = Kit::Node(root, "ProductsArea", {}, {.flexibleHeight = 1})->Object();
    // Starts inactive, and none of its parts are linked here. The banners inside the list come
    // from the rows, which build their own.
    auto* top = Kit::Panel(area, "TopPromotion", {.place = Placement::Top(ROW_HEIGHT)})->Object()
                    ->AddComponent<UI::Controls::PromotionControl>();
    top->Object()->SetActive(false);
    view->topPromotionControl = top;

    auto* scroller = area->AddComponent<Nimbrel::UI::Lists::ProductScrollViewControl>();
    // Set for the home list; the window of promotions for a list leaves this flag at its default.
    scroller->hasPromotion = true;
    view->scrollerControl = scroller;
    auto* list = Kit::List<Nimbrel::UI::Lists::BasicListAdapter>(
        area, "Items", {.place = Placement::Fill(), .rowResource = "Promotions/ProductRow", .paddingStart = 12, .paddingEnd = 12});
    scroller->basicListAdapter = list;
    // The view is given the list's own rectangle, not that of the area around it.
    view->itemsScrollView = Engine::RectTransform::Of(list->Object());
    // Stands 90 above the middle of the bottom edge, over the list, because the area has no layout
    // group to push the two apart.
    Engine::Image* spinner = Spinner(area, "Loading", Placement::At({0.5f, 0}, {110, 110}, {0, 90}));
    scroller->loadingIndicator = spinner->Object()->GetComponent<UI::Misc::LoadingIndicator>();
    spinner->Object()->SetActive(false);

    auto* noResults = Kit::TextLabel(area, "NoResults",
                                     {.place = Placement::Sized({900, 200}),
                                      .text = StyleSheet::BODY.Aligned(Engine::TextAnchor::MiddleCenter)});
    Localize(noResults->TextComponent(), "PromotionsModule", "NoResults");
    noResults->Object()->SetActive(false);
    view->noResultsText = noResults;
    return view;
}

// The window's column: header, logo, picture and texts.
template <class W>
W* ProductWindowRoot(const std::string& name, Engine::SceneObject* parent, Engine::SceneObject*& column) {
    // Works for a window type that the full-screen root helper accepts. The window is returned and
    // the body column comes back through the reference, so callers add their content there and not
    // to the root.
    W* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<W>(name, parent);
    Engine::SceneObject* root = window->Object();
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    // The bar is 160 high with 20 of padding above and below, which leaves the 120 that the title
    // and the close button ask for.
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.place = Placement::Top(160),
                                         .padding = {48, 24, 20, 20},
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(120), .text = StyleSheet::TITLE});
    header->closeButton = Kit::Button(bar, "CloseButton", {.cell = Cell::Size(120, 120), .background = StyleSheet::CLEAR,
                                                           .label = StyleSheet::GLYPH, .applyAppearanceChanges = false},
                                      "\xC3\x97");
    // Fills the window except for the 160-high header. The height shrinks by 160 around the centre
    // and the centre then moves down by 80: in a window 1920 high the body is 1760, its top 160
    // below the window's top and its bottom edge flush. If the header's height changes, both
    // numbers change, the offset by half as much.
    Placement body = Placement::Fill();
    body.size = {0, -160};
    body.position = {0, -80};
    column = Kit::Column(root, "Body",
                         {.place = body,
                          .padding = {StyleSheet::PADDING, StyleSheet::PADDING, 24, 24},
                          .gap = StyleSheet::GAP,
                          .expandHeight = false})
                 ->Object();
    return window;
}

// A 96-pixel sprite painted from a shape test on (x, y) in -1..1, y up.
template <class Inside>
std::shared_ptr<Engine::Sprite> ShapeSprite(Engine::Color colour, Inside inside) {
    // Runs the test on 96 * 96 = 9216 pixels per call and returns a new texture each time; nothing
    // is cached, so call it while building and not per frame.
    constexpr int SIZE = 96;
    auto texture = std::make_shared<Engine::Texture2D>(SIZE, SIZE);
    for (int py = 0; py < SIZE; ++py)
        for (int px = 0; px < SIZE; ++px) {
            // The added half samples the middle of the pixel: px 0 gives about -0.99, px 47 about
            // -0.01 and px 95 about 0.99. The grid is therefore symmetric around 0 and does not
            // touch -1 or 1.
            float x = (px + 0.5f) / SIZE * 2 - 1;
            float y = (py + 0.5f) / SIZE * 2 - 1;
            Engine::Color c = colour;
            // Pixels outside the shape keep the red, green and blue and lose just the alpha, so a
            // filtered edge fades out in the same colour instead of darkening.
            c.a = inside(x, y) ? colour.a : 0;
            texture->SetPixel(px, py, c);
        }
    // Has to follow the last SetPixel, so that the finished pixels are the ones the sprite shows.
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

std::shared_ptr<Engine::Sprite> HeartSprite(Engine::Color colour) {
    return ShapeSprite(colour, [](float x, float y) {
        // The heart is the set where (u² + v² - 1)³ - u²v³ is at most 0. That curve reaches beyond
        // 1, so the coordinates are scaled by 1.25 and shifted by 0.25 to fit it in. On the middle
        // line u is 0 and the test becomes v² <= 1, so the heart runs from its tip at y = -1 to
        // its notch at y = 0.6.
        float u = x * 1.25f, v = y * 1.25f + 0.25f;
        float a = u * u + v * v - 1;
        return a * a * a - u * u * v * v * v <= 0;
    });
}

std::shared_ptr<Engine::Sprite> TrashSprite(Engine::Color colour) {
    return ShapeSprite(colour, [](float x, float y) {
        // The lid ends just below 0.7 and the handle starts at 0.7, so they join without a gap.
        // The can stops at 0.45, which leaves a clear strip of 0.1, nearly 5 pixels, under the
        // lid.
        bool lid = y > 0.55f && y < 0.7f && x > -0.7f && x < 0.7f;
        bool handle = y >= 0.7f && y < 0.85f && x > -0.2f && x < 0.2f;
        // The sides taper by 0.08 per unit of height: half the width is 0.5 at the rim and 0.5 -
        // 1.3 * 0.08 = 0.396 near the bottom.
        bool can = y > -0.85f && y < 0.45f && x > -0.5f + (0.45f - y) * 0.08f && x < 0.5f - (0.45f - y) * 0.08f;
        // Cuts three upright slits: one for |x| below 0.06 and one on each side from 0.19 to 0.29.
        // The outer edge at 0.29 stays inside the narrowest half width of 0.396, so the wall is
        // not cut through.
        bool slit = can && y > -0.6f && y < 0.25f && (std::abs(x) < 0.06f || std::abs(std::abs(x) - 0.24f) < 0.05f);
        return lid || handle || (can && !slit);
    });
}

// The favourite toggle: a grey heart behind, the red heart shown while the product is a
// favourite; in the user's own products the red heart becomes a trash can and the grey one goes.
Nimbrel::UI::Controls::ToggleControl* FavoriteToggle(Engine::SceneObject* parent) {
    // The toggle is a child of the grey heart, so it lies on top of it and moves with it. Hiding
    // the grey heart's object would hide the toggle too; to remove just the grey, change its
    // image.
    Engine::Image* behind = Kit::Image(parent, "FavoriteHolder",
                                       {.cell = Cell::Size(110, 110), .sprite = HeartSprite({0.8f, 0.8f, 0.8f, 1}),
                                        .preserveAspect = true});
    Engine::SceneObject* object = Kit::Node(behind->Object(), "Favorite", Placement::Fill())->Object();
    auto* toggle = object->AddComponent<Nimbrel::UI::Controls::ToggleControl>();
    toggle->rect = Engine::RectTransform::Of(object);
    // Turned off so the toggle keeps the colours painted into its sprite.
    toggle->applyAppearanceChanges = false;
    toggle->image = object->AddComponent<Engine::Image>();
    toggle->image->SetSprite(HeartSprite(PROMO_RED));
    toggle->image->SetPreserveAspect(true);
    toggle->image->SetRaycastTarget(true);
    toggle->toggle = object->AddComponent<Engine::Toggle>();
    // One image is both the surface that takes the press and the mark shown when the toggle is on.
    // It has to exist, and accept raycasts, before the toggle is linked to it.
    toggle->toggle->SetTargetGraphic(toggle->image.Get());
    toggle->toggle->SetGraphic(toggle->image.Get());
    return toggle;
}

// The top of a product window: the retailer's logo, the web-page button and the favourite toggle.
template <class W>
void BuildTopRow(W* window, Engine::SceneObject* column) {
    // Shared by two window classes as a template, so W needs the fields set here: retailerImage,
    // gotoProductUrlButton, promoListToggle and trashSprite. The logo takes the width that the
    // button and the heart leave.
    Engine::SceneObject* row = Kit::Row(column, "Top",
                                        {.cell = Cell::Size(-1, 120),
                                         .gap = StyleSheet::GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false,
                                         .expandHeight = false})
                                   ->Object();
    window->retailerImage = Kit::Image(row, "RetailerLogo", {.cell = Cell::Wide(110), .preserveAspect = true});
    auto* web = Kit::Button(row, "WebPageButton",
                            {.cell = Cell::Size(330, 100), .background = StyleSheet::LIGHT_BUTTON,
                             .label = StyleSheet::BUTTON, .applyAppearanceChanges = false});
    // This label carries its two translations in the code, unlike the captions that look up an
    // entry in the module's table; a further language has to be added here.
    auto* label = web->text->Object()->AddComponent<ApplicationManagement::LocaleText>();
    label->text = web->text.Get();
    label->hr = "Web stranica";
    label->en = "Web page";
    window->gotoProductUrlButton = web;
    window->promoListToggle = FavoriteToggle(row);
    // Only stored: the window keeps the sprite ready for when the toggle has to show a trash can.
    window->trashSprite = TrashSprite(PROMO_RED);
}

// The picture with the small sale badge in its corner and the big one at its side.
template <class W>
void BuildPicture(W* window, Engine::SceneObject* column, float height) {
    window->productImage = Kit::Image(column, "ProductImage", {.cell = Cell::Size(-1, height), .preserveAspect = true});
    Engine::SceneObject* picture = window->productImage->Object();
    // The badges are anchored to the picture's cell. With the aspect preserved, a narrow picture
    // does not fill that cell, so a badge may stand beside the painted picture and not on its
    // corner.
    window->salePercentageObject =
        Badge(picture, "Sale", {{1, 1}, {1, 1}, {1, 1}, {150, 150}, {0, 0}}, window->salePercentageText, 44);
    window->salePercentageBigObject =
        Badge(picture, "SaleBig", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {260, 260}, {0, 0}}, window->salePercentageBigText, 76);
}

Engine::SceneObject* BuildProductWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::SceneObject* column = nullptr;
    // Sets column as well, so this call has to come before anything is added to the body.
    auto* window = ProductWindowRoot<UI::Windows::ProductWindow>("ProductWindow", parent, column);
    window->destroyOnClose = false;
    BuildTopRow(window, column);
    // The body does not scroll, so its cells have to fit: 120 + 620 + 260 + 70 + 80 + 80 = 1230,
    // plus five gaps and 24 of padding at the top and bottom.
    BuildPicture(window, column, 620);
    window->productNameText = Kit::Label(column, "Name", {.cell = Cell::Size(-1, 260), .text = StyleSheet::MESSAGE});
    window->actionDateText = Kit::Label(column, "Validity", {.cell = Cell::Size(-1, 70), .text = SMALL});
    window->currentPriceText = Kit::Label(column, "CurrentPrice", {.cell = Cell::Size(-1, 80), .text = StyleSheet::BODY});
    window->regularPriceText = Kit::Label(column, "RegularPrice", {.cell = Cell::Size(-1, 80), .text = StyleSheet::BODY});
    return window->Object();
}

Engine::SceneObject* BuildSponsoredProductWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::SceneObject* column = nullptr;
    auto* window = ProductWindowRoot<UI::Windows::SponsoredProductWindow>("SponsoredProductWindow", parent, column);
    BuildTopRow(window, column);
    // The picture is 60 lower than in the plain product window, which helps make room for the
    // brand and the description. The cells add up to 120 + 560 + 90 + 60 + 200 + 70 + 110 + 70 =
    // 1280, plus seven gaps.
    BuildPicture(window, column, 560);
    window->productNameText = Kit::Label(column, "Name", {.cell = Cell::Size(-1, 90), .text = StyleSheet::TITLE});
    window->productBrandNameText = Kit::Label(column, "Brand", {.cell = Cell::Size(-1, 60), .text = SMALL});
    window->productDescriptionText =
        Kit::Label(column, "Description", {.cell = Cell::Size(-1, 200), .text = StyleSheet::MESSAGE});
    window->actionDateText = Kit::Label(column, "Validity", {.cell = Cell::Size(-1, 70), .text = SMALL});
    // Borrows the large euro style of the tiles for the whole price in one label, aligned left
    // because no separate comma and cents follow it.
    window->currentPriceText = Kit::Label(column, "CurrentPrice", {.cell = Cell::Size(-1, 110), .text = EUROS.Aligned(Engine::TextAnchor::MiddleLeft)});
    window->regularPriceText = Kit::Label(column, "RegularPrice", {.cell = Cell::Size(-1, 70), .text = SMALL});
    return window->Object();
}

}  // namespace

void AddToMainScene(MainSceneParts& parts) {
    // Creates nothing yet: it queues a step that adds the three managers to the settings object
    // once the main scene runs it. The step captures nothing and works from the context it is
    // given.
    parts.saveables.push_back([](MainSceneContext& context) {
        context.settingsObject->AddComponent<User::FavoritesManager>();
        context.settingsObject->AddComponent<UI::Views::Promotions::PromotionsFavoritesManager>();
        context.settingsObject->AddComponent<User::TagsManager>();
    });
}

void RegisterPromotionsScreens() {
    using namespace ApplicationManagement::Modules;
    // The home list and the window of promotions for a list ask for this exact name, so it has to
    // stay the same in all three places.
    Engine::Resources::RegisterScreen("Promotions/ProductRow", BuildProductRow);
    Engine::Resources::RegisterScreen(PRODUCT_TILE_RESOURCE, BuildProductTileResource);
    RegisterPromotionsListsScreens();
    RegisterPromotionsFilterScreens();
    // The controller is given the same constant below as its mapResource, which is how it finds
    // the map.
    Engine::Resources::RegisterScreen(PROMOTIONS_MAP_RESOURCE, BuildLocationMap);
    Engine::Resources::RegisterScreen("Windows/ProductWindow", BuildProductWindow);
    Engine::Resources::RegisterScreen("Windows/SponsoredProductWindow", BuildSponsoredProductWindow);
    // The order of the tabs matters: the setup step below pairs captions with tabs by position.
    // The captions given here are the starting texts, which the localized entries then take over.
    RegisterModuleScreen({.name = "PromotionsModule",
                          .tag = "promotions_module",
                          .appearance = {{0.90f, 0.22f, 0.21f, 1}, {0.62f, 0.10f, 0.12f, 1}},
                          .tabs = {{"HomeButton", BuildHomeView, "Akcije"},
                                   {"FavoritesButton", BuildFavoritesView, "Omiljeno"},
                                   {"ShoppingListButton", BuildShoppingListView, "Popis"},
                                   {"ProfileButton", [](Engine::SceneObject* views) { return BuildProfileView(views); }, "Profil", true}}},
                         [](Module& module) {
                             auto* controller = module.Object()->AddComponent<UI::Views::Promotions::PromotionsController>();
                             controller->mapResource = PROMOTIONS_MAP_RESOURCE;
                             // Parallel to the tabs above: entry 0 belongs to HomeButton and entry
                             // 3 to ProfileButton. A tab inserted or moved above needs the same
                             // change here.
                             const char* entries[] = {"TabHome", "TabFavorites", "TabShoppingList", "TabProfile"};
                             const auto& tabs = module.tabGroup->Tabs();
                             // Stops at the shorter of the tab list and the four entries, so a
                             // fifth tab would keep its starting caption. A tab without a button,
                             // or a button without a text, is skipped, which also keeps null away
                             // from Localize.
                             for (std::size_t i = 0; i < tabs.size() && i < 4; ++i)
                                 if (auto* button = tabs[i].Button.Get())
                                     if (auto* label = button->Object()->GetComponentInChildren<Engine::Text>(true))
                                         Localize(label, "PromotionsModule", entries[i]);
                         });
}

}  // namespace Orvalis::Promotions
