/*
 * Builds the module's tab views and the row and day-button resources that their lists are filled
 * from. Each view builder creates a view under the given parent, lays out its parts with fixed bar
 * heights, and stores pointers to those parts in the view's fields, so the view classes find their
 * controls without searching by name. Lists hold only the resource name of their row, which
 * RegisterWorkingHoursRowScreens has to have registered before a row is created. The home view is
 * left active, while the other tab views switch themselves off at the end of their builders.
 */
#include "modules/working_hours/screens/WorkingHoursViewScreens.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "engine/core/Resources.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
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
#include "framework/controls/TabGroup.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "modules/promotions/screens/BannerScreens.hpp"
#include "modules/working_hours/controls/AsyncImage.hpp"
#include "modules/working_hours/controls/WorkingHoursButtonTemplate.hpp"
#include "modules/working_hours/screens/WorkingHoursRadiusScreens.hpp"
#include "modules/working_hours/views/WorkingHoursFavoritesView.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_AllView.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_FavoriteLocations.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_FavoriteStores.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_SundayView.hpp"
#include "modules/working_hours/views/WorkingHoursSearchView.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::WorkingHours {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::TextStyle;
using ApplicationManagement::Modules::AddModuleView;
using namespace UI::Views::WorkingHours;

// The same text as the tag that the module root gets in WorkingHoursScreens.cpp; here it is handed
// to the promotion banners.
constexpr const char* MODULE_TAG = "working_hours_module";
// Written as UTF-8 byte escapes, so the glyph does not depend on the encoding of the source file.
constexpr const char* HEART = "\xE2\x99\xA5";
// The bar heights below are added up to place what lies under them, so changing one also moves the
// parts beneath it. On the Sunday view, for example, the map starts at TOOL_BAR + DAY_BAR +
// RADIUS_BAR = 140 + 170 + 170 = 480.
constexpr float HOME_BANNER = 420;
constexpr float TOOL_BAR = 140;
constexpr float DAY_BAR = 170;
constexpr float MAP_BANNER = 260;
constexpr float RADIUS_BAR = 170;
constexpr float SEARCH = 140;
constexpr float SUB_TABS = 120;
// Used for both the row's own size and its layout cell, which have to agree for rows to stack
// without gaps or overlap.
constexpr float ROW = 230;
constexpr float LOGO = 150;
// The same colour is written out again as the module's first appearance colour and as LINK_COLOUR
// in the store window, so a change of colour has to be made in all three places.
constexpr Engine::Color MODULE_COLOUR{0.37f, 0.21f, 0.69f, 1};
constexpr Engine::Color SUNDAY_COLOUR{0.85f, 0.16f, 0.14f, 1};
constexpr Engine::Color FAVOURITE_COLOUR{0.85f, 0.16f, 0.14f, 1};

// The area left under a bar of height `top`. The parent's full size is reduced by `top` and the
// centre moves down by half of that, so the bottom edge stays put. For 140, the height shrinks by
// 140, 70 at each end, and the shift of 70 puts the top edge 140 lower and the bottom edge back
// where it was.
Placement Below(float top) {
    Placement place = Placement::Fill();
    place.size = {0, -top};
    place.position = {0, -top / 2};
    return place;
}

// A sprite of one colour, a disc, so that the favourite button's active style can swap it.
std::shared_ptr<Engine::Sprite> Disc(Engine::Color colour) {
    constexpr int SIZE = 64;
    auto texture = std::make_shared<Engine::Texture2D>(SIZE, SIZE);
    const float r = SIZE / 2.f;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            // Distance from the pixel's centre to the disc's centre; the half is what makes the
            // disc symmetric in a texture of even size.
            float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            // Alpha falls from full to zero over the last pixel of the radius, which smooths the
            // edge. With r = 32, the pixel (63, 32) has d of about 31.5 and gets about half the
            // alpha, while a corner pixel has d of about 44.5 and is clamped to 0.
            texture->SetPixel(x, y, {colour.r, colour.g, colour.b, colour.a * std::clamp(r - d, 0.f, 1.f)});
        }
    // The pixels are uploaded once, after the loops; without this call the texture would not show
    // what SetPixel wrote.
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

// The indicator component sits on the same object as the image it animates, so switching that
// object off hides both.
UI::Misc::LoadingIndicator* Spinner(Engine::SceneObject* parent, Placement place) {
    Engine::Image* spinner = Kit::Image(parent, "Loading", {.place = place, .color = S::ACCENT,
                                                            .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(48)});
    auto* loading = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    loading->blob = true;
    loading->image = spinner;
    return loading;
}

// The promotion control is inset in a coloured panel, and the control is returned, not the panel,
// because the views keep the control.
UI::Controls::PromotionControl* Banner(Engine::SceneObject* parent, Placement place) {
    Engine::SceneObject* banner = Kit::Panel(parent, "TopPromotion", {.place = place, .color = S::MENU_BACKGROUND})->Object();
    return Promotions::BuildPromotionControl(banner, "PromotionControl", MODULE_TAG, Placement::Fill({24, 12}));
}

ButtonStyle ToolButton(Cell cell) {
    return {.cell = cell, .background = S::LIGHT_BUTTON, .label = S::BUTTON, .applyAppearanceChanges = false};
}

// The store or place row of every list.
Engine::SceneObject* BuildButtonTemplate(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // The cell fixes only the height and leaves the width to the list; 1080 is just the starting
    // width of a row that no layout has sized yet.
    Engine::RectTransform* rect = Kit::Node(parent, "StoreRow", Placement::Sized({1080, ROW}), Cell::Size(-1, ROW));
    Engine::SceneObject* root = rect->Object();
    Engine::Image* background = root->AddComponent<Engine::Image>();
    background->SetColor(S::PANEL);
    // The button sits on the root, so the background has to take the taps for the whole row to
    // react, including the empty space between its parts.
    background->SetRaycastTarget(true);
    auto* row = root->AddComponent<Nimbrel::UI::Controls::WorkingHoursButtonTemplate>();
    row->rect = rect;
    row->button = root->AddComponent<Engine::Button>();

    // Centred at 40 + 150 / 2 = 115 from the left edge, so the logo covers 40 to 190. The pin
    // below uses the same centre, which lets one stand in for the other without moving the text.
    Engine::Image* logo = Kit::Image(root, "Logo", {.place = Placement::At({0, 0.5f}, {LOGO, LOGO}, {40 + LOGO / 2, 0}),
                                                    .preserveAspect = true});
    auto* logoImage = logo->Object()->AddComponent<AsyncImage>();
    logoImage->image = logo;
    // The spinner is a child of the logo, so it stays centred on it and follows its active state.
    logoImage->loadingIndicator = Spinner(logo->Object(), Placement::Sized({64, 64}));
    row->logoAsyncImage = logoImage;
    row->pinImage = Kit::Image(root, "Pin", {.place = Placement::At({0, 0.5f}, {90, 90}, {40 + LOGO / 2, 0}), .color = MODULE_COLOUR,
                                             .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(48)});
    // Only the image component is switched off; its object stays active, so enabling the component
    // is enough to show the pin.
    row->pinImage->SetEnabled(false);

    // The text stretches between fixed margins: `left` clears the logo and a gap, `right` clears
    // the heart. The heart is 100 wide and centred 80 from the right edge, so it covers 30 to 130,
    // and 160 leaves 30 free beside it.
    const float left = 40 + LOGO + S::GAP, right = 160;
    Placement textPlace = {{0, 0}, {1, 1}, {0, 0.5f}, {-(left + right), -24}, {left, 0}};
    row->text = Kit::Label(root, "Text", {.place = textPlace, .text = TextStyle{36, Engine::FontStyle::Normal,
                                                                                Engine::TextAnchor::MiddleLeft, S::INK}});
    // Lets the row's single text element mix styles through markup, such as a bold name over a
    // plain address.
    row->text->SetSupportRichText(true);

    // The background is white because an image's colour multiplies its sprite; any other tint
    // would distort the grey and red of the two discs below.
    ButtonStyle heart{.place = Placement::At({1, 0.5f}, {100, 100}, {-80, 0}), .background = {1, 1, 1, 1},
                      .label = S::GLYPH.Coloured(S::PANEL), .applyAppearanceChanges = false};
    auto* favorite = Kit::Button(root, "FavoriteButton", heart, HEART);
    // Grey is the normal look and the red disc belongs to the active style, so marking a favourite
    // swaps the sprite and leaves the glyph as it is.
    favorite->image->SetSprite(Disc({0.82f, 0.82f, 0.82f, 1}));
    favorite->activeStyle.Sprite = Disc(FAVOURITE_COLOUR);
    row->favoritesButton = favorite;
    Kit::Panel(root, "Line", {.place = {{0, 0}, {1, 0}, {0.5f, 0}, {-48, 2}, {0, 1}}, .color = S::LIGHT_BUTTON});
    return root;
}

// A day button of the Sunday view: the day's name over its date.
Engine::SceneObject* BuildDayButton(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // The height of 170 - 30 = 140 matches the day bar less its padding of 15 above and below in
    // BuildSundayView, so the two have to change together.
    auto* button = Kit::Button(parent, "DayButton",
                               {.cell = Cell::Wide(DAY_BAR - 30), .background = SUNDAY_COLOUR,
                                .label = TextStyle{36, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleCenter, S::PANEL},
                                .applyAppearanceChanges = false});
    // The chosen day keeps its look only when it is the one day offered.
    button->applyDisabledColor = true;
    return button->Object();
}

// Adds a masked scrolling column and stores its control in the owner's `scrollView` field, which T
// therefore must have. The gap is zero because each store row draws its own dividing line along
// the bottom edge.
template <class T>
T* ScrollList(Engine::SceneObject* parent, const std::string& name, Placement place, T* owner) {
    Engine::ScrollRect* scroll = Kit::ScrollColumn(parent, name, {.place = place, .padding = {0, 0, 8, 40}, .gap = 0, .mask = true});
    auto* scrollView = scroll->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    scrollView->scrollRect = scroll;
    scrollView->applyAppearanceChanges = false;
    owner->scrollView = scrollView;
    return owner;
}

// The note hangs from the top edge, centred 160 under `top`, so at 200 high it begins 60 below the
// bar. For the search view, top = 140 gives a note from 200 to 400. The outer node is returned, so
// hiding it hides the text too.
Engine::SceneObject* NoResults(Engine::SceneObject* parent, float top, const std::string& text) {
    Engine::SceneObject* note = Kit::Node(parent, "NoResults", Placement::At({0.5f, 1}, {900, 200}, {0, -(top + 160)}))->Object();
    Kit::Label(note, "Text", {.place = Placement::Fill(), .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)}, text);
    return note;
}

// The bar over a map: the retailer filter and the place and store search.
struct ToolBar {
    Nimbrel::UI::Controls::ButtonControl* filter;
    Nimbrel::UI::Controls::ButtonControl* search;
};

// Both buttons are returned instead of being stored here, because the two map views keep the
// second one under different field names.
ToolBar BuildToolBar(Engine::SceneObject* root) {
    auto* bar = Kit::Row(root, "ToolBar", {.place = Placement::Top(TOOL_BAR), .padding = {24, 24, 16, 16}, .gap = S::GAP,
                                           .color = S::PANEL});
    ToolBar tools{};
    tools.filter = Kit::Button(bar->Object(), "RetailersFilterButton", ToolButton(Cell::Wide()), ByLocale("Trgovci i vrste", "Retailers and types"));
    tools.search = Kit::Button(bar->Object(), "LocationsFilterButton", ToolButton(Cell::Wide()), ByLocale("Lokacija ili trgovina", "Place or store"));
    return tools;
}

// Builds what the two map views share. `top` is the height already taken above the radius bar: the
// radius bar starts there and the map under it. The all-stores view passes 140, so its map starts
// at 310, while the Sunday view passes 310 to leave a free strip for its days.
template <class T>
T* BuildMapView(Engine::SceneObject* views, const std::string& name, float top) {
    auto* view = AddModuleView<T>(views, name);
    Engine::SceneObject* root = view->Object();
    // The map views hide the bottom menu: they reach down over its place.
    Placement whole = Placement::Fill();
    // Growing by the menu's height and moving down by half of it keeps the top edge in place. With
    // a menu of 200, for instance, the view gains 100 at each end and shifts 100 down, so only the
    // bottom edge moves, by 200.
    whole.size = {0, ApplicationManagement::Modules::MODULE_MENU_HEIGHT};
    whole.position = {0, -ApplicationManagement::Modules::MODULE_MENU_HEIGHT / 2};
    Kit::Place(*Engine::RectTransform::Of(root), whole);
    view->mapHolder = Kit::Node(root, "MapHolder", Below(top + RADIUS_BAR));
    ToolBar tools = BuildToolBar(root);
    Engine::SceneObject* radius = Kit::Panel(root, "Radius", {.place = {{0, 1}, {1, 1}, {0.5f, 1}, {0, RADIUS_BAR}, {0, -top}},
                                                              .color = S::PANEL})->Object();
    AddRadiusSlider(radius, "RadiusSlider", Placement::Fill({48, 10}));
    view->retailersFilterButton = tools.filter;
    view->promotionControl = Banner(root, Placement::Bottom(MAP_BANNER));
    view->promotionControl->Object()->SetActive(false);
    // `if constexpr` drops the branch that does not apply, so each view type needs only its own
    // field. A further map view type would take the second branch and would need
    // `locationsFilterButton`.
    if constexpr (std::is_same_v<T, WorkingHoursHomeView_SundayView>)
        view->storesFilterButton = tools.search;
    else
        view->locationsFilterButton = tools.search;
    return view;
}

// A favourites list under the favourites tab's buttons.
template <class T>
T* BuildFavoriteList(Engine::SceneObject* parent, const std::string& name, const std::string& empty) {
    auto* view = AddModuleView<T>(parent, name);
    Engine::SceneObject* root = view->Object();
    // The list fills its parent completely, since BuildFavoritesView has already placed that
    // parent below the tab buttons.
    ScrollList(root, "Rows", Placement::Fill(), view);
    view->controlTemplate = BUTTON_TEMPLATE;
    view->noResultsGO = NoResults(root, 0, empty);
    view->listAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
    root->SetActive(false);
    return view;
}

}  // namespace

// Croatian is the fallback: it is returned for every locale other than EN, and also when no
// localization controller exists yet. The result is a plain string, so texts already built do not
// follow a later change of language.
std::string ByLocale(const char* hr, const char* en) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization && localization->CurrentLocale() == ApplicationManagement::Locale::EN ? en : hr;
}

// The control is added to the row itself, because BuildSearchView fetches it with GetComponent
// from the object returned here. The field and button are 100 high, which fits in the 140 of the
// bar less its padding of 16 above and below.
Engine::SceneObject* BuildSearchRow(Engine::SceneObject* parent, const std::string& name, const char* analyticsPrefix) {
    auto* row = Kit::Row(parent, name, {.place = Placement::Top(SEARCH), .padding = {24, 24, 16, 16}, .gap = S::SMALL_GAP,
                                        .alignment = Engine::TextAnchor::MiddleLeft, .expandWidth = false, .expandHeight = false});
    Engine::InputField* input = Kit::InputField(row->Object(), "Input", {.cell = Cell::Wide(100), .background = S::LIGHT_BUTTON},
                                                ByLocale("Mjesto, adresa ili trgovina", "Place, address or store"));
    auto* button = Kit::Button(row->Object(), "SearchButton", {.cell = Cell::Size(100, 100), .background = S::ACCENT,
                                                               .label = S::GLYPH.Coloured(S::PANEL)}, "\xE2\x8C\x95");
    auto* bar = row->Object()->AddComponent<UI::Controls::SearchBarControl>();
    bar->searchInputField = input;
    bar->searchButton = button;
    bar->parameterPrefix = analyticsPrefix;
    return row->Object();
}

Nimbrel::UI::Views::View* BuildHomeView(Engine::SceneObject* views) {
    auto* view = AddModuleView<WorkingHoursHomeView>(views, "Home");
    Engine::SceneObject* root = view->Object();
    view->promotionControl = Banner(root, Placement::Top(HOME_BANNER));
    // The buttons start 420 + 60 = 480 from the top, which leaves a strip of 60 under the banner.
    // Height is not expanded, so both buttons keep their 300 however tall the screen is.
    auto* column = Kit::Column(root, "Buttons", {.place = Below(HOME_BANNER + 60), .padding = {80, 80, 40, 40}, .gap = S::GAP * 2,
                                                 .expandHeight = false});
    TextStyle big = S::TITLE.Coloured(S::PANEL).Aligned(Engine::TextAnchor::MiddleCenter);
    view->thisSundayButton = Kit::Button(column->Object(), "ThisSundayButton",
                                         {.cell = Cell::Wide(300), .background = SUNDAY_COLOUR, .label = big,
                                          .applyAppearanceChanges = false},
                                         ByLocale("Nedjelja i praznici", "Sundays and holidays"));
    view->allButton = Kit::Button(column->Object(), "AllButton",
                                  {.cell = Cell::Wide(300), .background = MODULE_COLOUR, .label = big, .applyAppearanceChanges = false},
                                  ByLocale("Sve trgovine", "All stores"));
    return view;
}

Nimbrel::UI::Views::View* BuildSundayView(Engine::SceneObject* views) {
    // Reserves 140 + 170 = 310 above the radius bar. The tool bar takes the first 140 and the day
    // row added below fills the rest, from 140 to 310.
    auto* view = BuildMapView<WorkingHoursHomeView_SundayView>(views, "Sunday", TOOL_BAR + DAY_BAR);
    Engine::SceneObject* root = view->Object();
    auto* days = Kit::Row(root, "Days", {.place = {{0, 1}, {1, 1}, {0.5f, 1}, {0, DAY_BAR}, {0, -TOOL_BAR}},
                                         .padding = {24, 24, 15, 15}, .gap = S::SMALL_GAP, .color = S::MENU_BACKGROUND});
    // The row is left empty here; the view gets the parent and the name of the button resource, so
    // the days can be filled in once they are known.
    view->dayButtonsParent = Engine::RectTransform::Of(days->Object());
    view->dayButtonTemplate = DAY_BUTTON;
    root->SetActive(false);
    return view;
}

Nimbrel::UI::Views::View* BuildAllView(Engine::SceneObject* views) {
    auto* view = BuildMapView<WorkingHoursHomeView_AllView>(views, "All", TOOL_BAR);
    view->Object()->SetActive(false);
    return view;
}

Nimbrel::UI::Views::View* BuildFavoritesView(Engine::SceneObject* views) {
    auto* view = AddModuleView<WorkingHoursFavoritesView>(views, "Favorites");
    Engine::SceneObject* root = view->Object();
    auto* row = Kit::Row(root, "SubTabs", {.place = Placement::Top(SUB_TABS), .padding = {24, 24, 10, 10}, .gap = S::GAP,
                                           .color = S::PANEL});
    auto* tabs = row->Object()->AddComponent<Nimbrel::UI::Controls::TabGroup>();
    // Holds both lists in the same place under the buttons. It has to exist before the tabs are
    // added, as each list is created as its child.
    Engine::SceneObject* body = Kit::Node(root, "Body", Below(SUB_TABS))->Object();
    // Each entry pairs a button with the list it opens. Both lists start inactive, so which one is
    // seen is decided by the tab group, where stores are the first tab.
    tabs->tabs.push_back({Kit::Button(row->Object(), "StoresButton", {.cell = Cell::Wide()}, ByLocale("Trgovine", "Stores")),
                          BuildFavoriteList<UI::Views::Loyalty::WorkingHoursHomeView_FavoriteStores>(
                              body, "FavoriteStores", ByLocale("Nemate omiljenih trgovina.", "You have no favourite stores."))});
    tabs->tabs.push_back({Kit::Button(row->Object(), "LocationsButton", {.cell = Cell::Wide()}, ByLocale("Lokacije", "Places")),
                          BuildFavoriteList<UI::Views::Loyalty::WorkingHoursHomeView_FavoriteLocations>(
                              body, "FavoriteLocations", ByLocale("Nemate omiljenih lokacija.", "You have no favourite places."))});
    root->SetActive(false);
    return view;
}

Nimbrel::UI::Views::View* BuildSearchView(Engine::SceneObject* views) {
    auto* view = AddModuleView<WorkingHoursSearchView>(views, "Search");
    Engine::SceneObject* root = view->Object();
    view->searchBar = BuildSearchRow(root, "SearchBar", "working_hours")->GetComponent<UI::Controls::SearchBarControl>();
    ScrollList(root, "Rows", Below(SEARCH), view);
    view->buttonTemplate = BUTTON_TEMPLATE;
    view->noResults = NoResults(root, SEARCH, ByLocale("Nema rezultata.", "No results."));
    view->listAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
    root->SetActive(false);
    return view;
}

void RegisterWorkingHoursRowScreens() {
    // The store row is shared by the search results and both favourites lists, so a change to its
    // builder shows in all three.
    Engine::Resources::RegisterScreen(BUTTON_TEMPLATE, BuildButtonTemplate);
    Engine::Resources::RegisterScreen(DAY_BUTTON, BuildDayButton);
}

}  // namespace Orvalis::WorkingHours
