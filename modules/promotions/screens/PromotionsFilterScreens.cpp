/*
 * Builds the promotions search and filter bar and the two full-screen windows in which retailers
 * and categories are picked. BuildPromotionsFilterBar stacks a search row, a strip of filter
 * buttons and a day panel, and stores the parts in HomeViewSearchFiltersControl together with the
 * collapsed and expanded heights. The windows share FilterWindowRoot for header, select-all toggle
 * and list, and differ in the toggle they put in it. Day strip and lists get one built toggle as a
 * template and a builder calling the same function, so further entries look the same.
 * RegisterPromotionsFilterScreens makes the windows available by path.
 */
#include "modules/promotions/screens/PromotionsFilterScreens.hpp"

#include <memory>
#include <string>

#include "engine/core/Resources.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/ContentSizeFitter.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/LayoutElement.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "engine/ui/widgets/Scrollbar.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/SearchFilterButton.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/promotions/controls/HomeViewSearchFiltersControl.hpp"
#include "modules/promotions/windows/ProductCategorySearchFilterWindow.hpp"
#include "modules/promotions/windows/RetailersSearchFilterWindow.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocaleText.hpp"
#include "shell/localization/LocalizedText.hpp"

namespace Orvalis::Promotions {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Controls::ToggleControl;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::TextStyle;
using Nimbrel::UI::Screens::ToggleStyle;
using UI::Views::Promotions::HomeViewSearchFiltersControl;

constexpr Engine::Color BUTTON_NORMAL{0.94f, 0.94f, 0.94f, 1};
constexpr Engine::Color BUTTON_ACTIVE{0.98f, 0.80f, 0.80f, 1};
constexpr Engine::Color PROMO_RED{0.86f, 0.13f, 0.15f, 1};
// Row heights of the bar. With 20 of padding above and below and a GAP of 10, the search and
// button rows need 20 + 130 + 10 + 140 + 20 = 320, and the day row adds 10 + 122 = 132, giving
// 452. FILTER_BAR_COLLAPSED and FILTER_BAR_EXPANDED have to suit these sums.
constexpr float SEARCH_ROW = 130;
constexpr float BUTTON_ROW = 140;
constexpr float DAY_ROW = 122;
constexpr float GAP = 10;
constexpr float ARROW = 70;

// One caption in its two languages, Croatian first, written inline at the call as in {"Dani",
// "Days"}.
struct Words {
    std::string hr;
    std::string en;
};

// Puts the wording on the text's own node. A null text is skipped, so callers can pass a label
// that may not exist. Each call adds another component, so call it once per text.
void Localize(Engine::Text* text, const Words& words) {
    if (!text) return;
    auto* localized = text->Object()->AddComponent<ApplicationManagement::LocaleText>();
    localized->text = text;
    localized->hr = words.hr;
    localized->en = words.en;
}

// The same for wording that is looked up by table and entry instead of being written here.
void LocalizeEntry(Engine::Text* text, const char* table, const char* entry) {
    if (!text) return;
    auto* localized = text->Object()->AddComponent<ApplicationManagement::LocalizedText>();
    localized->text = text;
    localized->table = table;
    localized->entry = entry;
}

// A sprite of one flat colour. Each call makes a new 4 by 4 texture, whose pixels are all written
// before they are applied and the sprite is made.
std::shared_ptr<Engine::Sprite> Plain(Engine::Color colour) {
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, colour);
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

// A filter button whose background turns light red while its filter is in force.
Orvalis::Controls::SearchFilterButton* FilterButton(Engine::SceneObject* parent, const std::string& name, float width,
                                                    const Words& label) {
    auto* button = Kit::Button<Orvalis::Controls::SearchFilterButton>(
        parent, name,
        {.cell = Cell::Size(width, 110), .background = {1, 1, 1, 1}, .label = S::BUTTON, .applyAppearanceChanges = false});
    // Both states are sprites: the normal one is set on the image now, the active one waits in
    // activeStyle. The background colour above is plain white, so the shade comes from the sprite.
    button->image->SetSprite(Plain(BUTTON_NORMAL));
    button->activeStyle.Sprite = Plain(BUTTON_ACTIVE);
    Localize(button->text.Get(), label);
    return button;
}

// A sideways scrolling strip filling `parent` but `inset` at the sides: the scroll rect under
// its control, and the "Content" row that grows to the right with what it holds.
Orvalis::Controls::ScrollViewControl* ScrollRow(Engine::SceneObject* parent, const std::string& name, const Placement& place,
                                                float gap, Engine::RectTransform*& content) {
    Engine::SceneObject* object = Kit::Node(parent, name, place)->Object();
    object->AddComponent<Engine::RectMask2D>();
    auto* scroll = object->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    scroll->SetMovementType(Engine::ScrollRect::MovementType::Clamped);
    // Anchored to the left edge over the full height, with no width of its own; the pivot at the
    // left makes it grow to the right.
    content = Kit::Node(object, "Content", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    // Entries keep their own size, since expanding is off both ways. The last argument chooses a
    // row; the bar passes false for its column.
    Kit::Arrange(*content->Object(),
                 {.gap = gap, .alignment = Engine::TextAnchor::MiddleLeft, .expandWidth = false, .expandHeight = false},
                 true);
    // Takes the content's width from what it holds, which gives the scroll rect something to
    // scroll: seven day chips of 150 make 1050 units plus six gaps. Without it the width would
    // stay 0.
    content->Object()->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);
    auto* control = object->AddComponent<Orvalis::Controls::ScrollViewControl>();
    control->scrollRect = scroll;
    control->applyAppearanceChanges = false;
    return control;
}

// Keeps the arrow inside its edge by moving it half its width towards the middle: anchor 0 gives
// +35 and covers 0 to 70, anchor 1 gives -35 and covers the last 70 units.
ButtonControl* Arrow(Engine::SceneObject* parent, const std::string& name, float anchorX, const char* glyph) {
    return Kit::Button(parent, name,
                       {.place = Placement::At({anchorX, 0.5f}, {ARROW, 110}, {anchorX < 0.5f ? ARROW / 2 : -ARROW / 2, 0}),
                        .background = S::PANEL,
                        .label = S::GLYPH.Coloured(PROMO_RED),
                        .applyAppearanceChanges = false},
                       glyph);
}

// One day of the strip: a rounded chip whose check colour fills it while the day is chosen.
ToggleControl* BuildDayToggle(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* toggle = Kit::Toggle(parent, "DayToggle",
                               {.cell = Cell::Size(150, 100),
                                .background = BUTTON_NORMAL,
                                .checkmark = BUTTON_ACTIVE,
                                .label = S::BUTTON,
                                .applyAppearanceChanges = false});
    // Starts unchosen, to agree with the all-days toggle, which starts on.
    if (toggle->toggle) toggle->toggle->SetIsOn(false);
    return toggle;
}

}  // namespace

// Returns the bar at its collapsed height, with the day panel built but invisible. The rows are
// stacked in the order they are made, so moving a block of this code moves its row.
HomeViewSearchFiltersControl* BuildPromotionsFilterBar(Engine::SceneObject* parent) {
    Engine::SceneObject* bar =
        Kit::Panel(parent, "SearchFilters", {.cell = Cell::Size(-1, FILTER_BAR_COLLAPSED), .color = S::PANEL})->Object();
    // Cuts off what lies below the bar's current height, which is where the day row falls while
    // the bar is collapsed.
    bar->AddComponent<Engine::RectMask2D>();
    Kit::Arrange(*bar, {.padding = {24, 24, 20, 20}, .gap = GAP, .expandHeight = false}, false);
    auto* filters = bar->AddComponent<HomeViewSearchFiltersControl>();
    filters->layoutElement = bar->GetComponent<Engine::LayoutElement>();
    filters->collapsedHeight = FILTER_BAR_COLLAPSED;
    filters->expandedHeight = FILTER_BAR_EXPANDED;

    // The search bar.
    auto* row = Kit::Row(bar, "SearchBar",
                         {.cell = Cell::Size(-1, SEARCH_ROW),
                          .padding = {0, 0, 10, 10},
                          .gap = S::SMALL_GAP,
                          .alignment = Engine::TextAnchor::MiddleLeft,
                          .expandWidth = false,
                          .expandHeight = false});
    Engine::InputField* input =
        Kit::InputField(row->Object(), "Input", {.cell = Cell::Wide(110), .background = S::LIGHT_BUTTON});
    // Takes the first text found below the input for the placeholder, so this depends on the order
    // in which the kit builds the field's texts.
    if (auto* placeholder = input->Object()->GetComponentInChildren<Engine::Text>(true))
        LocalizeEntry(placeholder, "PromotionsModule", "SearchPlaceholder");
    auto* button = Kit::Button(row->Object(), "SearchButton",
                               {.cell = Cell::Size(220, 110), .background = S::ACCENT,
                                .label = S::BUTTON.Coloured(S::PANEL)});
    if (Engine::Text* label = button->Object()->GetComponentInChildren<Engine::Text>(true))
        LocalizeEntry(label, "PromotionsModule", "SearchButton");
    auto* searchBar = row->Object()->AddComponent<UI::Controls::SearchBarControl>();
    searchBar->searchInputField = input;
    searchBar->searchButton = button;
    filters->searchBar = searchBar;

    // The filter buttons, scrolling sideways between their arrows.
    Engine::SceneObject* buttons = Kit::Node(bar, "FilterButtons", {}, Cell::Size(-1, BUTTON_ROW))->Object();
    // ScrollRow sets this. The buttons go into the content node, not the scroll object, or they
    // would not move with the strip.
    Engine::RectTransform* content = nullptr;
    filters->filtersScroll = ScrollRow(buttons, "FiltersScroll", Placement::Fill(), S::SMALL_GAP, content);
    Engine::SceneObject* c = content->Object();
    filters->daySearchFilterButton = FilterButton(c, "DaysButton", 220, {"Dani", "Days"});
    filters->retailerSearchFilterButton = FilterButton(c, "RetailersButton", 260, {"Trgovci", "Retailers"});
    filters->productCategorySearchFilterButton = FilterButton(c, "CategoriesButton", 290, {"Kategorije", "Categories"});
    filters->sortButton = FilterButton(c, "SortButton", 330, {"Najveći popust", "Biggest sale"});
    filters->userRadiusFilterButton = FilterButton(c, "RadiusButton", 260, {"U blizini", "Nearby"});
    filters->clearAllFiltersButton = FilterButton(c, "ResetButton", 240, {"Poništi", "Reset"});
    // Made after the strip, which fills the whole row, so the arrows lie over its ends.
    filters->filtersScrollLeftArrowButton = Arrow(buttons, "LeftArrow", 0, "\xE2\x80\xB9");
    filters->filtersScrollRightArrowButton = Arrow(buttons, "RightArrow", 1, "\xE2\x80\xBA");

    // The day panel: all days, then the strip of the coming week.
    Engine::SceneObject* panel = Kit::Panel(bar, "InlineFilter", {.cell = Cell::Size(-1, DAY_ROW), .canvasGroup = true})->Object();
    filters->inlineFilterRoot = panel;
    // The group comes from the canvasGroup flag passed to Panel; keep that flag, since the group
    // is used at once. Alpha 0 makes the panel invisible while its node stays active.
    filters->inlineGroup = panel->GetComponent<Engine::CanvasGroup>();
    filters->inlineGroup->SetAlpha(0);
    // Centre 115 and width 230 make it span 0 to 230. The strip beside it starts at 250, which
    // leaves a gap of 20.
    auto* all = Kit::Toggle(panel, "AllDays",
                            {.place = Placement::At({0, 0.5f}, {230, 100}, {115, 6}),
                             .background = BUTTON_NORMAL,
                             .checkmark = BUTTON_ACTIVE,
                             .label = S::BUTTON,
                             .applyAppearanceChanges = false});
    Localize(all->text.Get(), {"Svi dani", "All days"});
    if (all->toggle) all->toggle->SetIsOn(true);
    filters->inlineSelectAllToggle = all;
    Engine::RectTransform* days = nullptr;
    // The strip begins at 250 and is 250 narrower than the panel, so it reaches the right edge. In
    // a row of 122 its height is 122 - 20 = 102, centred 6 above the middle, so it runs from 16 to
    // 118 and clears the 8-unit scrollbar at the bottom.
    filters->inlineScrollView =
        ScrollRow(panel, "DaysScroll", {{0, 0}, {1, 1}, {0, 0.5f}, {-250, -20}, {250, 6}}, S::SMALL_GAP, days);
    // The template is itself a child of the strip. The builder makes another like it below
    // whatever node it is given.
    filters->inlineToggleTemplate = BuildDayToggle(days->Object());
    filters->inlineToggleTemplateBuilder = [](Engine::SceneObject* strip) { return BuildDayToggle(strip); };

    Engine::SceneObject* track =
        Kit::Image(panel, "DaysScrollbar", {.place = {{0, 0}, {1, 0}, {0, 0}, {-250, 8}, {250, 0}}, .color = S::LIGHT_BUTTON})
            ->Object();
    Engine::Image* handle = Kit::Image(track, "Handle", {.place = Placement::Fill(), .color = PROMO_RED});
    auto* scrollbar = track->AddComponent<Engine::Scrollbar>();
    scrollbar->SetHandleRect(Engine::RectTransform::Of(handle->Object()));
    if (auto* scroll = filters->inlineScrollView->scrollRect.Get()) scroll->SetHorizontalScrollbar(scrollbar);
    filters->inlineScrollViewHorizontalScrollBar = track;
    // Starts hidden; the control holds the track's node and so can show it.
    track->SetActive(false);

    // ignoreLayout keeps this 1 by 1 node from taking a row and a gap in the bar's column.
    Engine::SceneObject* holder = Kit::Node(bar, "MapHolder", {}, {.width = 1, .height = 1, .ignoreLayout = true})->Object();
    filters->mapHolder = Engine::RectTransform::Of(holder);
    return filters;
}

namespace {

// A window over the whole screen: the title with the apply and close buttons, a select-all
// toggle, and the scrolling column of entries.
template <class W>
W* FilterWindowRoot(const std::string& name, Engine::SceneObject* parent, const Words& title,
                    Engine::SceneObject*& entries) {
    // W has to offer selectAllToggle, scrollView and listAnimation, which are filled in here.
    // `entries` is set at the end to the list's content node, where the caller adds its toggles.
    W* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<W>(name, parent);
    Engine::SceneObject* root = window->Object();
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.place = Placement::Top(160),
                                         .padding = {48, 24, 20, 20},
                                         .gap = 12,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(120), .text = S::TITLE});
    Localize(header->titleText->TextComponent(), title);
    header->applyAndCloseButton = Kit::Button(bar, "ApplyButton",
                                              {.cell = Cell::Size(120, 120), .background = S::CLEAR,
                                               .label = S::GLYPH.Coloured(PROMO_RED), .applyAppearanceChanges = false},
                                              "\xE2\x9C\x93");
    header->closeButton = Kit::Button(bar, "CloseButton", {.cell = Cell::Size(120, 120), .background = S::CLEAR,
                                                           .label = S::GLYPH, .applyAppearanceChanges = false},
                                      "\xC3\x97");

    // Stretched across the top with 48 free at each side, 96 in all. It starts 180 below the top,
    // 20 under the 160-high header, and ends at 300.
    auto* all = Kit::Toggle(root, "SelectAll",
                            {.place = {{0, 1}, {1, 1}, {0.5f, 1}, {-96, 120}, {0, -180}},
                             .background = BUTTON_NORMAL,
                             .checkmark = BUTTON_ACTIVE,
                             .label = S::BODY.Bold().Aligned(Engine::TextAnchor::MiddleCenter),
                             .applyAppearanceChanges = false});
    Localize(all->text.Get(), {"Odaberi sve", "Select all"});
    window->selectAllToggle = all;

    // The list takes the space below: 340 shorter than the window and moved down by half of that,
    // 170. Its top is then 340 below the window's top, 40 under the toggle, and its bottom stays
    // at the window's edge. Change both numbers together.
    Placement list = Placement::Fill();
    list.size = {0, -340};
    list.position = {0, -170};
    Engine::ScrollRect* scroll = Kit::ScrollColumn(root, "Entries",
                                                   {.place = list, .padding = {48, 48, 10, 48}, .gap = S::SMALL_GAP, .mask = true});
    auto* control = scroll->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    control->scrollRect = scroll;
    window->scrollView = control;
    window->listAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
    entries = scroll->Content()->Object();
    return window;
}

// One retailer: its logo (a spinner until it comes), its name and the check box.
ToggleControl* BuildRetailerToggle(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::SceneObject* row = Kit::Node(parent, "RetailerToggle", {}, Cell::Size(-1, 130))->Object();
    // Put together by hand instead of with Kit::Toggle, since the row has a logo, a spinner and a
    // separate box. The control's fields therefore have to be set one by one.
    auto* control = row->AddComponent<ToggleControl>();
    control->rect = Engine::RectTransform::Of(row);
    control->applyAppearanceChanges = false;
    row->AddComponent<Engine::Image>()->SetColor(BUTTON_NORMAL);
    control->toggle = row->AddComponent<Engine::Toggle>();
    Engine::Image* box = Kit::Image(row, "Box", {.place = Placement::At({1, 0.5f}, {80, 80}, {-70, 0}), .color = S::PANEL});
    Engine::Image* check = Kit::Image(box->Object(), "Checkmark", {.place = Placement::Fill({10, 10}), .color = PROMO_RED});
    // The row's background is the target graphic and the checkmark is the part that shows the
    // state, so the box stays visible when the toggle is off.
    control->toggle->SetTargetGraphic(row->GetComponent<Engine::Image>());
    control->toggle->SetGraphic(check);
    // Logo and spinner share the centre at 105, so one takes the other's place. The logo covers 20
    // to 190.
    control->image = Kit::Image(row, "Logo", {.place = Placement::At({0, 0.5f}, {170, 100}, {105, 0}), .preserveAspect = true});
    Engine::Image* spinner = Kit::Image(row, "LogoLoading", {.place = Placement::At({0, 0.5f}, {64, 64}, {105, 0}),
                                                             .color = S::ACCENT,
                                                             .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(48)});
    auto* indicator = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    indicator->blob = true;
    indicator->image = spinner;
    control->loadingIndicator = indicator;
    // The label begins at 210, 20 after the logo, and is 340 narrower than the row, so it ends 130
    // from the right edge. The box begins 110 from that edge.
    control->text = Kit::Label(row, "Label", {.place = {{0, 0}, {1, 1}, {0, 0.5f}, {-340, 0}, {210, 0}}, .text = S::BODY});
    control->toggle->SetIsOn(true);
    return control;
}

// One category: its name and the check box.
ToggleControl* BuildCategoryToggle(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::SceneObject* row = Kit::Node(parent, "CategoryToggle", {}, Cell::Size(-1, 120))->Object();
    // Built like the retailer row but without logo and spinner; a change to the box or the check
    // there has to be repeated here to keep the windows alike.
    auto* control = row->AddComponent<ToggleControl>();
    control->rect = Engine::RectTransform::Of(row);
    control->applyAppearanceChanges = false;
    row->AddComponent<Engine::Image>()->SetColor(BUTTON_NORMAL);
    control->toggle = row->AddComponent<Engine::Toggle>();
    Engine::Image* box = Kit::Image(row, "Box", {.place = Placement::At({1, 0.5f}, {80, 80}, {-70, 0}), .color = S::PANEL});
    Engine::Image* check = Kit::Image(box->Object(), "Checkmark", {.place = Placement::Fill({10, 10}), .color = PROMO_RED});
    control->toggle->SetTargetGraphic(row->GetComponent<Engine::Image>());
    control->toggle->SetGraphic(check);
    // With no logo the label can begin at 40. It is 180 narrower than the row and so ends 140 from
    // the right edge, 30 before the box.
    control->text = Kit::Label(row, "Label", {.place = {{0, 0}, {1, 1}, {0, 0.5f}, {-180, 0}, {40, 0}}, .text = S::BODY});
    control->toggle->SetIsOn(true);
    return control;
}

// FilterWindowRoot has to run first, as it sets `entries`, the node the template is built into.
// The builder captures nothing from this call, so it stays usable after the function returns.
Engine::SceneObject* BuildRetailersFilterWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::SceneObject* entries = nullptr;
    auto* window = FilterWindowRoot<UI::Windows::RetailersSearchFilterWindow>("RetailersSearchFilterWindow", parent,
                                                                              {"Trgovci", "Retailers"}, entries);
    window->toggleTemplate = BuildRetailerToggle(entries);
    window->toggleTemplateBuilder = [](Engine::SceneObject* column) { return BuildRetailerToggle(column); };
    return window->Object();
}

Engine::SceneObject* BuildCategoryFilterWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::SceneObject* entries = nullptr;
    auto* window = FilterWindowRoot<UI::Windows::ProductCategorySearchFilterWindow>(
        "ProductCategorySearchFilterWindow", parent, {"Kategorije proizvoda", "Product categories"}, entries);
    window->toggleTemplate = BuildCategoryToggle(entries);
    window->toggleTemplateBuilder = [](Engine::SceneObject* column) { return BuildCategoryToggle(column); };
    return window->Object();
}

}  // namespace

// Ties each path to its builder. This has to run before a window is asked for by path, and whoever
// opens one has to use the same string.
void RegisterPromotionsFilterScreens() {
    Engine::Resources::RegisterScreen("Windows/RetailersSearchFilterWindow", BuildRetailersFilterWindow);
    Engine::Resources::RegisterScreen("Windows/ProductCategorySearchFilterWindow", BuildCategoryFilterWindow);
}

}  // namespace Orvalis::Promotions
