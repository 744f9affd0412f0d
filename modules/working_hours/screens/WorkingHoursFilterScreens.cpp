/*
 * Builds the store map's filter window, its retailer row and the place and store search window as
 * trees of UI objects, and registers each builder under a resource name. A builder makes its
 * window root first, then the children, and hands the controls it made to fields of the window
 * class, which works with them from there. Rows come from one shared helper, so the store types,
 * the retailers and the two select-all rows look alike. Vertical places are worked out by hand as
 * a running distance from the top edge, so a changed height moves what is built after it.
 */
#include "modules/working_hours/screens/WorkingHoursFilterScreens.hpp"

#include <string>

#include "engine/core/Resources.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/working_hours/screens/WorkingHoursViewScreens.hpp"
#include "modules/working_hours/windows/WorkingHoursLocationsWindow.hpp"
#include "modules/working_hours/windows/WorkingHoursRetailersSearchFilterWindow.hpp"
#include "shell/controls/SearchBarControl.hpp"

namespace Orvalis::WorkingHours {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Controls::ToggleControl;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;

constexpr const char* CLOSE_GLYPH = "\xC3\x97";
// The extra 40 is the title row's padding of 20 above and 20 below cells that are TITLE_BAR_HEIGHT
// high.
constexpr float HEADER = S::TITLE_BAR_HEIGHT + 40;
constexpr float TOGGLE_ROW = 120;
constexpr float CHECK_BOX = 80;
constexpr float ROW_LOGO = 100;
// Less than the list needs, so it scrolls: eleven rows of 100, ten gaps of 4 and 20 of padding
// come to 1160.
constexpr float TYPES_HEIGHT = 560;

// The store types the backend knows, by id.
struct StoreType {
    int id;
    const char* name;
};
// A fixed list: a store type that is not in it gets no row in the filter window. The rows appear
// in this order.
constexpr StoreType STORE_TYPES[] = {
    {1011, "Supermarket"}, {1012, "Kvart Express"},    {1013, "Kvart Hiper"},      {1031, "Trgovina"},
    {1032, "Outlet"},      {1041, "Ljekarna"},         {1042, "Dežurna ljekarna"}, {1061, "Salon namještaja"},
    {1141, "Drogerija"},   {1181, "Pekara"},           {1182, "Kiosk"},
};

// The WindowHeader goes on the window root, not on the bar, and is given the title and the close
// button; no close handler is attached here.
void BuildTitleBar(Engine::SceneObject* root, const std::string& title) {
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.place = Placement::Top(HEADER),
                                         .padding = {S::PADDING, 24, 20, 20},
                                         .gap = 20,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false,
                                         .color = S::PANEL})
                                   ->Object();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::TITLE_BAR_HEIGHT), .text = S::TITLE}, title);
    header->closeButton = Kit::Button(bar, "CloseButton",
                                      {.cell = Cell::Size(S::TITLE_BAR_HEIGHT, S::TITLE_BAR_HEIGHT),
                                       .background = S::CLEAR,
                                       .label = S::GLYPH,
                                       .applyAppearanceChanges = false},
                                      CLOSE_GLYPH);
}

// A filter row: the name (and the logo) at the left, the check box at the right.
ToggleControl* BuildToggleRow(Engine::SceneObject* parent, const std::string& name, const std::string& label, bool withLogo,
                              Placement place, Cell cell = {}) {
    // With an empty `cell` the row stands where `place` puts it, as the select-all rows do; rows
    // inside a scrolling column also pass a cell with their height.
    Engine::RectTransform* rect = Kit::Node(parent, name, place, cell);
    Engine::SceneObject* object = rect->Object();
    object->AddComponent<Engine::Image>()->SetColor(S::PANEL);
    auto* control = object->AddComponent<ToggleControl>();
    control->rect = rect;
    control->applyAppearanceChanges = false;
    Engine::Image* box = Kit::Image(object, "CheckBox",
                                    {.place = Placement::At({1, 0.5f}, {CHECK_BOX, CHECK_BOX}, {-(S::PADDING + CHECK_BOX / 2), 0}),
                                     .color = S::LIGHT_BUTTON, .raycastTarget = true});
    // The toggle sits on the box and not on the whole row, which leaves the logo and name free for
    // the separate button that BuildRetailerToggle lays over them.
    control->toggle = box->Object()->AddComponent<Engine::Toggle>();
    control->toggle->SetTargetGraphic(box);
    control->toggle->SetGraphic(Kit::Image(box->Object(), "Checkmark", {.place = Placement::Fill({14, 14}), .color = S::ACCENT}));
    // Each row starts checked, and no listener hears of it while the window is still being built.
    control->toggle->SetIsOnWithoutNotify(true);
    float left = S::PADDING;
    if (withLogo) {
        control->image = Kit::Image(object, "Logo", {.place = Placement::At({0, 0.5f}, {ROW_LOGO, ROW_LOGO}, {S::PADDING + ROW_LOGO / 2, 0}),
                                                     .preserveAspect = true});
        // A child of the logo, so it stays centred on it wherever the logo is placed. Rows without
        // a logo get neither an image nor an indicator from here.
        Engine::Image* spinner = Kit::Image(control->image->Object(), "Loading",
                                            {.place = Placement::Sized({56, 56}), .color = S::ACCENT,
                                             .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(40)});
        auto* loading = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
        loading->blob = true;
        loading->image = spinner;
        control->loadingIndicator = loading;
        left += ROW_LOGO + S::SMALL_GAP;
    }
    const float right = S::PADDING + CHECK_BOX + S::GAP;
    // Stretched over the row with the pivot at its left edge: the position moves the start to
    // `left`, and the size takes off both margins so that the end stays clear of the check box.
    // With margins of 150 and 130, a row 1080 wide leaves a label of 800, from 150 to 950.
    Placement labelPlace = {{0, 0}, {1, 1}, {0, 0.5f}, {-(left + right), 0}, {left, 0}};
    control->text = Kit::Label(object, "Label", {.place = labelPlace, .text = S::BODY}, label);
    return control;
}

// The label is empty and the logo has no picture, as one resource serves for any retailer. The
// select-all rows are not made from it.
Engine::SceneObject* BuildRetailerToggle(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    ToggleControl* toggle = BuildToggleRow(parent, "RetailerToggle", "", true, Placement::Sized({1080, TOGGLE_ROW}),
                                           Cell::Size(-1, TOGGLE_ROW));
    // Over the logo and the name: a tap there keeps this retailer alone.
    Placement tapPlace = {{0, 0}, {1, 1}, {0, 0.5f}, {-(S::PADDING + CHECK_BOX + S::GAP), 0}, {0, 0}};
    // Clear but still a raycast target, so it takes taps without hiding what lies under it. It
    // ends S::GAP before the check box, which keeps its own taps.
    Engine::Image* tap = Kit::Image(toggle->Object(), "NameButton", {.place = tapPlace, .color = S::CLEAR, .raycastTarget = true});
    tap->Object()->AddComponent<Engine::Button>();
    return toggle->Object();
}

// Puts the app's scroll control on the same object as the scroll rect it wraps. Callers add rows
// to its Content(), not to the returned object itself, and the mask cuts off what lies outside the
// area.
Orvalis::Controls::ScrollViewControl* ScrollArea(Engine::SceneObject* parent, const std::string& name, Placement place) {
    Engine::ScrollRect* scroll = Kit::ScrollColumn(parent, name, {.place = place, .padding = {0, 0, 4, 16}, .gap = 4, .mask = true});
    auto* scrollView = scroll->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    scrollView->scrollRect = scroll;
    scrollView->applyAppearanceChanges = false;
    return scrollView;
}

Engine::SceneObject* BuildFilterWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::WorkingHoursRetailersSearchFilterWindow>(
        "WorkingHoursRetailersSearchFilterWindow", parent);
    Engine::SceneObject* root = window->Object();
    root->GetComponent<Engine::Image>()->SetColor(S::MENU_BACKGROUND);
    BuildTitleBar(root, ByLocale("Trgovci i vrste trgovina", "Retailers and store types"));

    // Distance from the window's top edge to the next free place. It grows after each block and is
    // negated in the placements, since positions below the top anchor are negative.
    float top = HEADER;
    window->typesSelectAllToggle = BuildToggleRow(root, "TypesSelectAllToggle", ByLocale("Sve vrste trgovina", "All store types"),
                                                  false, {{0, 1}, {1, 1}, {0.5f, 1}, {0, TOGGLE_ROW}, {0, -top}});
    top += TOGGLE_ROW + 4;
    window->typesScrollView = ScrollArea(root, "StoreTypes", {{0, 1}, {1, 1}, {0.5f, 1}, {0, TYPES_HEIGHT}, {0, -top}});
    for (const StoreType& type : STORE_TYPES) {
        ToggleControl* toggle = BuildToggleRow(window->typesScrollView->Content()->Object(), "StoreType" + std::to_string(type.id),
                                               type.name, false, Placement::Sized({1080, TOGGLE_ROW - 20}), Cell::Size(-1, TOGGLE_ROW - 20));
        // The id travels as decimal text, such as "1011", and ties the row to its store type; the
        // name is only shown.
        toggle->SetStringValue(std::to_string(type.id));
        window->storeTypesToggles.emplace_back(toggle);
    }
    top += TYPES_HEIGHT + S::GAP;
    window->retailersSelectAllToggle = BuildToggleRow(root, "RetailersSelectAllToggle", ByLocale("Svi trgovci", "All retailers"),
                                                      false, {{0, 1}, {1, 1}, {0.5f, 1}, {0, TOGGLE_ROW}, {0, -top}});
    top += TOGGLE_ROW + 4;
    // Room kept for the apply button: 40 below it, its height of 130 and a gap above. Keep it in
    // step with the button's placement further down.
    const float bottom = 40 + 130 + S::GAP;
    Placement retailers = Placement::Fill();
    // The list fills what is left between `top` and `bottom`. Shrinking a centred rectangle by
    // their sum and moving it by half their difference puts both edges right: in a window 1920
    // high with 1000 above and 200 below, the height is 720 and the centre moves down 400, so it
    // spans 200 to 920 from the bottom.
    retailers.size = {0, -(top + bottom)};
    retailers.position = {0, (bottom - top) / 2};
    window->retailersScrollView = ScrollArea(root, "Retailers", retailers);
    // Only the resource name is stored; no retailer rows are built here, unlike the store types,
    // whose rows are all made above.
    window->retailersTogglePrefab = RETAILER_TOGGLE;
    window->typesListAnimation = window->typesScrollView->Object()->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
    window->retailersListAnimation = window->retailersScrollView->Object()->AddComponent<Nimbrel::UI::Lists::ListAnimation>();

    Engine::Button* apply = Kit::PlainButton(root, "ApplyButton",
                                             {.place = Placement::At({0.5f, 0}, {1080 - 2 * S::PADDING, 130}, {0, 40 + 65}),
                                              .background = S::ACCENT,
                                              .label = S::BUTTON.Coloured(S::PANEL),
                                              .applyAppearanceChanges = false},
                                             ByLocale("Prikaži na karti", "Show on the map"));
    // The handler holds a Ref instead of the bare pointer and asks it again at each tap, so a tap
    // that finds no window does nothing.
    Engine::Ref<UI::Windows::WorkingHoursRetailersSearchFilterWindow> ref(window);
    apply->onClick.AddListener(window, [ref] {
        if (auto* w = ref.Get()) w->ApplyAndClose(true);
    });
    return root;
}

// Stacks the title bar, the search row, the button for the user's own position and the result
// list. The list starts without rows; the window gets a template name for them.
Engine::SceneObject* BuildLocationsWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::WorkingHoursLocationsWindow>(
        "WorkingHoursLocationsWindow", parent);
    Engine::SceneObject* root = window->Object();
    root->GetComponent<Engine::Image>()->SetColor(S::MENU_BACKGROUND);
    BuildTitleBar(root, ByLocale("Lokacija ili trgovina", "Place or store"));
    Engine::SceneObject* search = Kit::Node(root, "Search", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 140}, {0, -HEADER}})->Object();
    window->searchBar = BuildSearchRow(search, "SearchBar", "working_hours_locations")->GetComponent<UI::Controls::SearchBarControl>();
    const float myTop = HEADER + 140;
    // The width of -48 on stretched anchors leaves 24 at each side.
    window->myLocationButton = Kit::Button(root, "MyLocationButton",
                                           {.place = {{0, 1}, {1, 1}, {0.5f, 1}, {-48, S::BUTTON_HEIGHT}, {0, -(myTop + 10)}},
                                            .background = S::ACCENT, .label = S::BUTTON.Coloured(S::PANEL),
                                            .applyAppearanceChanges = false},
                                           ByLocale("Moja lokacija", "My location"));
    // The 30 is the 10 above the button, already used in its placement, and 20 below it.
    const float top = myTop + S::BUTTON_HEIGHT + 30;
    Placement rows = Placement::Fill();
    // The list reaches down to the window's bottom edge, so the centre moves by half of what is
    // cut off at the top: a `top` of 400 makes it 400 shorter and 200 lower.
    rows.size = {0, -top};
    rows.position = {0, -top / 2};
    window->scrollView = ScrollArea(root, "Rows", rows);
    window->buttonTemplate = BUTTON_TEMPLATE;
    // Anchored to the top edge with its centre 160 below the start of the list, so its 200 of
    // height covers 60 to 260 of the list area.
    Engine::SceneObject* note = Kit::Node(root, "NoResults", Placement::At({0.5f, 1}, {900, 200}, {0, -(top + 160)}))->Object();
    Kit::Label(note, "Text", {.place = Placement::Fill(), .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
               ByLocale("Nema rezultata.", "No results."));
    window->noResults = note;
    window->listAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
    return root;
}

}  // namespace

void RegisterWorkingHoursFilterScreens() {
    // The constant is also what the filter window stores as its row prefab, so the name registered
    // and the name looked up stay the same.
    Engine::Resources::RegisterScreen(RETAILER_TOGGLE, BuildRetailerToggle);
    Engine::Resources::RegisterScreen("Windows/WorkingHoursRetailersSearchFilterWindow", BuildFilterWindow);
    Engine::Resources::RegisterScreen("Windows/WorkingHoursLocationsWindow", BuildLocationsWindow);
}

}  // namespace Orvalis::WorkingHours
