/*
 * Builds the module's home, list and search views in code, together with the invoice row that the
 * list and the search results share. Each view builder creates the scene objects, stores pointers
 * to the parts in the fields of the view or control, and returns the view; filling in records is
 * left to those classes. The row is registered under INVOICE_ROW and the views refer to it by that
 * name alone, so the registration has to come before rows are made. Texts are looked up while
 * building, so they take the locale of that moment.
 */
#include "modules/invoices/screens/InvoicesViewsScreens.hpp"

#include <string>

#include "engine/core/Resources.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/ContentSizeFitter.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/SearchFilterButton.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "modules/invoices/controls/InvoiceControl.hpp"
#include "modules/invoices/controls/InvoiceListFiltersControl.hpp"
#include "modules/invoices/views/InvoicesHomeView.hpp"
#include "modules/invoices/views/InvoicesHomeView_List.hpp"
#include "modules/invoices/views/InvoicesSearchView.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ListItem.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "modules/promotions/screens/BannerScreens.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Invoices {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::TextStyle;
namespace Views = UI::Views::InvoicesAndGuaranteesModule;

// The same colour is written out again in the module's appearance and at the left end of the PDF
// footer, so a change here has to be repeated there.
constexpr Engine::Color TEAL{0.0f, 0.54f, 0.48f, 1};
constexpr Engine::Color GUARANTEE_COLOUR{0.85f, 0.45f, 0.10f, 1};
constexpr float HOME_BANNER = 420;
// The title, filter and banner bands end where the list begins.
constexpr float TITLE_BAR = 100;
constexpr float SEARCH_ROW = 110;
constexpr float BUTTON_ROW = 110;
// The search field's row stacked on the row of filter buttons: 110 + 110 = 220.
constexpr float FILTER_BAR = SEARCH_ROW + BUTTON_ROW;
// Whatever height is left between the filter bar and the list. LIST_TOP is an offset down from the
// top edge, so it is negative: if it were -500, the banner would get 500 - 100 - 220 = 180. A
// taller title or filter bar shrinks the banner and leaves the list where it is.
constexpr float LIST_BANNER = -Views::InvoicesHomeView_List::LIST_TOP - TITLE_BAR - FILTER_BAR;
constexpr float ROW_HEIGHT = 190;
constexpr float SEARCH = 132;
constexpr TextStyle MARK{28, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleCenter, S::PANEL};

// Returns the entry's key itself when there is no localization controller, so the builders can use
// the result without a check.
std::string Localized(const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("InvoicesModule", entry) : entry;
}

// Fills the parent except for a band of the given height at the top. The height shrinks by top and
// the centre moves down by half of that, which keeps the bottom edge in place: Below(132) is 132
// shorter and sits 66 lower, so it starts 132 under the parent's top.
Placement Below(float top) {
    Placement place = Placement::Fill();
    place.size = {0, -top};
    place.position = {0, -top / 2};
    return place;
}

// The indicator sits on the same object as the disc it drives, so the returned pointer is enough
// to reach both.
UI::Misc::LoadingIndicator* Spinner(Engine::SceneObject* parent, Placement place) {
    Engine::Image* spinner = Kit::Image(parent, "Loading", {.place = place, .color = S::ACCENT,
                                                            .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(48)});
    auto* loading = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    loading->blob = true;
    loading->image = spinner;
    return loading;
}

// One record: its kind marks at the left, the title over the store and brand.
Views::InvoiceControl* BuildInvoiceControl(Engine::SceneObject* parent, Placement place, Cell cell = {}) {
    // The caller decides where the record sits; everything inside is placed relative to this node.
    // The background, the control and the button share the one object.
    Engine::RectTransform* rect = Kit::Node(parent, "Invoice", place, cell);
    Engine::SceneObject* object = rect->Object();
    auto* background = object->AddComponent<Engine::Image>();
    background->SetColor(S::PANEL);
    // Lets the panel itself receive touches, so the whole record acts as the button and not just
    // its texts or marks.
    background->SetRaycastTarget(true);
    auto* row = object->AddComponent<Views::InvoiceControl>();
    row->rect = rect;
    row->button = object->AddComponent<Engine::Button>();
    // The centre at 24 + 95 = 119 puts the left edge of the 190 wide column 24 from the record's
    // edge. Two marks of 56 and the gap of 10 take 122 of its 130 height.
    Engine::SceneObject* marks = Kit::Column(object, "Marks", {.place = Placement::At({0, 0.5f}, {190, 130}, {24 + 95, 0}),
                                                               .gap = 10, .expandHeight = false})
                                     ->Object();
    // Returns the badge's object rather than its label, so that the control can show or hide
    // colour and text together.
    auto mark = [&](const std::string& name, Engine::Color colour, const std::string& text) {
        Engine::SceneObject* badge = Kit::Panel(marks, name, {.cell = Cell::Size(190, 56), .color = colour})->Object();
        Kit::Label(badge, "Text", {.place = Placement::Fill(), .text = MARK}, text);
        return badge;
    };
    // Each record gets both marks, and nothing here chooses between them; the control holds both
    // objects for that.
    row->invoiceIconGO = mark("InvoiceIcon", TEAL, Localized("Invoice"));
    row->guaranteeIconGO = mark("GuaranteeIcon", GUARANTEE_COLOUR, Localized("Guarantee"));
    // The pairs are the lower and upper anchors, the pivot, the size and the position. The text
    // starts at 24 + 190 + 32 = 246, past the marks, and is 270 narrower than the record, which
    // leaves a margin of 270 - 246 = 24 at the right.
    Placement text = {{0, 0}, {1, 1}, {0, 0.5f}, {-(24 + 190 + 32 + 24), -20}, {24 + 190 + 32, 0}};
    Engine::Text* title = Kit::Label(object, "Title", {.place = text, .text = S::BODY});
    // One Text carries the title as well as the store and brand, so the lines can differ in style
    // only through markup in the string.
    title->SetSupportRichText(true);
    row->titleText = title;
    return row;
}

// A row of the recycling list: the record over the whole width with a gap below it.
Engine::SceneObject* BuildInvoiceRow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // The height, 190 + 16 = 206, is given both as the row's own size and as its layout cell, so
    // the two agree whichever of them the parent uses. Change them together.
    Engine::RectTransform* root =
        Kit::Node(parent, "InvoiceRow", Placement::Sized({1080, ROW_HEIGHT + 16}), Cell::Size(-1, ROW_HEIGHT + 16));
    auto* item = root->Object()->AddComponent<Nimbrel::UI::Lists::ListItem>();
    item->invoiceControl = BuildInvoiceControl(root->Object(), Placement::Fill({24, 16}));
    return root->Object();
}

// Builds the band under the title bar, from 100 to 320 below the view's top: search on the upper
// half, scrolling filter buttons between two arrows on the lower. The returned control holds the
// parts, and the list view takes several of them from it.
UI::Controls::InvoiceListFiltersControl* BuildFilterBar(Engine::SceneObject* view) {
    Engine::SceneObject* bar =
        Kit::Panel(view, "Filters", {.place = {{0, 1}, {1, 1}, {0.5f, 1}, {0, FILTER_BAR}, {0, -TITLE_BAR}}, .color = S::PANEL})
            ->Object();
    auto* filters = bar->AddComponent<UI::Controls::InvoiceListFiltersControl>();

    // Width less 48 leaves 24 at each side. At a height of 100 and 5 down from the top, the field
    // is centred in its 110 high row.
    Engine::SceneObject* search =
        Kit::Node(bar, "SearchBar", {{0, 1}, {1, 1}, {0.5f, 1}, {-48, SEARCH_ROW - 10}, {0, -5}})->Object();
    auto* searchBar = search->AddComponent<UI::Controls::SearchBarControl>();
    searchBar->parameterPrefix = "invoices";
    // Ends 110 before the right edge: the search button takes the last 100 and the other 10 are
    // the gap between them.
    searchBar->searchInputField = Kit::InputField(search, "Input", {.place = {{0, 0}, {1, 1}, {0, 0.5f}, {-110, 0}, {0, 0}},
                                                                   .background = S::LIGHT_BUTTON},
                                                  Localized("SearchPlaceholder"));
    searchBar->searchButton = Kit::Button(search, "SearchButton",
                                          {.place = Placement::At({1, 0.5f}, {100, 100}, {-50, 0}), .background = TEAL,
                                           .label = S::GLYPH.Coloured(S::PANEL), .applyAppearanceChanges = false},
                                          "\xE2\x8C\x95");
    filters->searchBar = searchBar;

    const float arrow = 70;
    // Leaves room for the arrows: the strip is 2 * 70 + 24 = 164 narrower than the bar, so 82 at
    // each side. Each arrow has its centre 12 + 35 = 47 from the edge and so covers 12 to 82,
    // ending exactly where the strip begins.
    Placement rowPlace = {{0, 0}, {1, 0}, {0.5f, 0}, {-(2 * arrow + 24), BUTTON_ROW}, {0, 0}};
    Engine::SceneObject* rowObject = Kit::Node(bar, "FiltersScroll", rowPlace)->Object();
    // Clips the buttons at the strip's edges; without it they would slide over the arrows while
    // scrolling.
    rowObject->AddComponent<Engine::RectMask2D>();
    auto* scroll = rowObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    // Fixed to the left edge at full height, with no width of its own: the size fitter below
    // supplies it.
    Engine::RectTransform* content = Kit::Node(rowObject, "Content", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    Kit::Arrange(*content->Object(),
                 {.padding = {0, 0, 10, 10}, .gap = S::SMALL_GAP, .alignment = Engine::TextAnchor::MiddleLeft,
                  .expandWidth = false, .expandHeight = true},
                 true);
    // Widens the content to the sum of its buttons, so the scroll range follows when a button is
    // added or its width changes.
    content->Object()->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);
    auto* scrollView = rowObject->AddComponent<Orvalis::Controls::ScrollViewControl>();
    scrollView->scrollRect = scroll;
    scrollView->applyAppearanceChanges = false;
    filters->filtersScroll = scrollView;
    // The buttons are children of the scrolled content, not of the bar, so they move with it. The
    // height of 90 is the row's 110 less the content's padding of 10 above and below.
    auto button = [&](const std::string& name, const std::string& entry, float width) {
        return Kit::Button<Orvalis::Controls::SearchFilterButton>(
            content->Object(), name, {.cell = Cell::Size(width, 90), .background = S::LIGHT_BUTTON, .applyAppearanceChanges = false},
            Localized(entry));
    };
    filters->orderingFilterButton = button("OrderingFilterButton", "OrderingFilterButton", 300);
    filters->resetFiltersButton = button("ResetFiltersButton", "ResetFilters", 260);

    ButtonStyle arrowStyle{.background = S::LIGHT_BUTTON, .label = S::GLYPH, .applyAppearanceChanges = false};
    // One style serves both arrows, so its place has to be set anew before each button is built.
    // The second is the mirror image of the first, measured from the right corner.
    arrowStyle.place = Placement::At({0, 0}, {arrow, 90}, {12 + arrow / 2, BUTTON_ROW / 2});
    filters->filtersScrollLeftArrowButton = Kit::Button(bar, "LeftArrow", arrowStyle, "\xE2\x80\xB9");
    arrowStyle.place = Placement::At({1, 0}, {arrow, 90}, {-(12 + arrow / 2), BUTTON_ROW / 2});
    filters->filtersScrollRightArrowButton = Kit::Button(bar, "RightArrow", arrowStyle, "\xE2\x80\xBA");
    return filters;
}

}  // namespace

// The banner stays at the top and the three large buttons share the column below it. Unlike the
// list and search builders, this one leaves its view active.
Nimbrel::UI::Views::View* BuildInvoicesHomeView(Engine::SceneObject* views) {
    auto* view = ApplicationManagement::Modules::AddModuleView<Views::InvoicesHomeView>(views, "Home");
    Engine::SceneObject* root = view->Object();
    Engine::SceneObject* banner =
        Kit::Panel(root, "TopPromotion", {.place = Placement::Top(HOME_BANNER), .color = S::MENU_BACKGROUND})->Object();
    view->promotionControl =
        Promotions::BuildPromotionControl(banner, "PromotionControl", "invoices_module", Placement::Fill({24, 16}));
    // Starts 60 under the banner, at 420 + 60 = 480 from the top.
    auto* column = Kit::Column(root, "Buttons", {.place = Below(HOME_BANNER + 60), .padding = {80, 80, 40, 40},
                                                 .gap = S::GAP * 2, .expandHeight = false});
    auto big = [&](const std::string& name, const std::string& entry, Engine::Color colour) {
        return Kit::Button(column->Object(), name,
                           {.cell = Cell::Wide(260), .background = colour,
                            .label = S::TITLE.Coloured(S::PANEL).Aligned(Engine::TextAnchor::MiddleCenter),
                            .applyAppearanceChanges = false},
                           Localized(entry));
    };
    view->myInvoicesButton = big("MyInvoicesButton", "MyInvoicesTitle", TEAL);
    view->myGuaranteesButton = big("MyGuaranteesButton", "MyGuaranteesTitle", GUARANTEE_COLOUR);
    view->costCalculator = big("CostCalculatorButton", "CostCalculatorHomeButton", {0.20f, 0.40f, 0.70f, 1});
    return view;
}

// Lays the bands out from the top in fixed heights: title bar, filter bar, then banner. The items
// node, with the list, its spinner and the empty message, spans the view, and the round add button
// comes last.
Nimbrel::UI::Views::View* BuildInvoicesListView(Engine::SceneObject* views) {
    auto* view = ApplicationManagement::Modules::AddModuleView<Views::InvoicesHomeView_List>(views, "InvoicesList");
    Engine::SceneObject* root = view->Object();
    view->Title = Localized("MyInvoicesTitle");
    auto* titleBar = Kit::Row(root, "TitleBar",
                              {.place = Placement::Top(TITLE_BAR), .padding = {24, 24, 5, 5}, .gap = S::GAP,
                               .alignment = Engine::TextAnchor::MiddleLeft, .expandWidth = false, .color = S::PANEL});
    view->backButton = Kit::Button(titleBar->Object(), "BackButton",
                                   {.cell = Cell::Size(90, 90), .background = S::LIGHT_BUTTON, .label = S::GLYPH,
                                    .applyAppearanceChanges = false},
                                   "\xE2\x86\x90");
    view->titleText = Kit::Label(titleBar->Object(), "Title", {.cell = Cell::Wide(90), .text = S::TITLE});

    // Has to come before the fields below are set: the view's header objects are the very buttons
    // and search bar that the filter control owns, not copies, so hiding one affects both.
    auto* filters = BuildFilterBar(root);
    view->searchFilters = filters;
    view->_headerSortButtonGO = filters->orderingFilterButton->Object();
    view->_headerResetButtonGO = filters->resetFiltersButton->Object();
    view->_searchInputFieldGO = filters->searchBar->Object();

    // Hangs from the top at 100 + 220 = 320, directly under the filter bar.
    Engine::SceneObject* banner =
        Kit::Panel(root, "TopPromotion",
                   {.place = {{0, 1}, {1, 1}, {0.5f, 1}, {0, LIST_BANNER}, {0, -(TITLE_BAR + FILTER_BAR)}},
                    .color = S::MENU_BACKGROUND})
            ->Object();
    view->topPromotionControl =
        Promotions::BuildPromotionControl(banner, "PromotionControl", "invoices_module", Placement::Fill({24, 8}));

    Engine::RectTransform* items = Kit::Node(root, "Items", Placement::Fill());
    // With the pivot on the top edge, a change of height moves only the bottom edge.
    items->SetPivot({0.5f, 1});
    auto* container = items->Object()->AddComponent<Nimbrel::UI::Lists::ProductScrollViewControl>();
    // The rows bring their own gap, so the spacing is 0. The padding of 200 at the end lets the
    // last record scroll clear of the add button, which reaches from 35 to 185 above the bottom
    // edge.
    auto* list = Kit::List<Nimbrel::UI::Lists::BasicListAdapter>(
        items->Object(), "List", {.place = Placement::Fill(), .rowResource = INVOICE_ROW, .spacing = 0, .paddingStart = 16,
                                  .paddingEnd = 200});
    container->basicListAdapter = list;
    container->loadingIndicator = Spinner(items->Object(), Placement::At({0.5f, 1}, {100, 100}, {0, -120}));
    view->scrollView = container;
    Engine::Text* none = Kit::Label(items->Object(), "NoResults",
                                    {.place = Placement::At({0.5f, 1}, {900, 200}, {0, -200}),
                                     .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
                                    Localized("NoResults"));
    view->noResultsGO = none->Object();
    // Starts hidden, since a list that has not been filled yet must not claim that nothing was
    // found.
    none->Object()->SetActive(false);

    auto* add = Kit::Button(root, "AddButton",
                            {.place = Placement::At({1, 0}, {150, 150}, {-110, 110}), .background = TEAL,
                             .label = S::LOGO.Coloured(S::PANEL), .applyAppearanceChanges = false},
                            "+");
    // The disc has the button's own size, 150, which makes the button round.
    add->image->SetSprite(Nimbrel::UI::Screens::ShapeSprites::Disc(150));
    view->addButton = add;
    view->_addNewButtonGO = add->Object();
    // Starts inactive, so that the list does not lie over the home view when the module opens.
    view->Object()->SetActive(false);
    return view;
}

// The search view has one bar with the input and its button, and a plain scrolling column for the
// results instead of the recycling list of the view above.
Nimbrel::UI::Views::View* BuildInvoicesSearchView(Engine::SceneObject* views) {
    auto* view = ApplicationManagement::Modules::AddModuleView<Views::InvoicesSearchView>(views, "Search");
    Engine::SceneObject* root = view->Object();
    auto* row = Kit::Row(root, "SearchBar", {.place = Placement::Top(SEARCH), .padding = {24, 24, 16, 16}, .gap = S::SMALL_GAP,
                                             .alignment = Engine::TextAnchor::MiddleLeft, .expandWidth = false,
                                             .expandHeight = false, .color = S::PANEL});
    Engine::InputField* input = Kit::InputField(row->Object(), "Input", {.cell = Cell::Wide(100), .background = S::LIGHT_BUTTON},
                                                Localized("SearchPlaceholder"));
    auto* button = Kit::Button(row->Object(), "SearchButton", {.cell = Cell::Size(100, 100), .background = TEAL,
                                                               .label = S::GLYPH.Coloured(S::PANEL),
                                                               .applyAppearanceChanges = false},
                               "\xE2\x8C\x95");
    // The control sits on the row that holds both of its parts, and uses the same prefix as the
    // search bar in the list view.
    auto* bar = row->Object()->AddComponent<UI::Controls::SearchBarControl>();
    bar->searchInputField = input;
    bar->searchButton = button;
    bar->parameterPrefix = "invoices";
    view->searchBar = bar;
    // Begins right under the 132 high bar, which is the button's 100 plus a padding of 16 above
    // and below. The mask keeps scrolled rows from showing over the bar.
    Engine::ScrollRect* scroll =
        Kit::ScrollColumn(root, "Rows", {.place = Below(SEARCH), .padding = {24, 24, 16, 40}, .gap = 16, .mask = true});
    auto* scrollView = scroll->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    scrollView->scrollRect = scroll;
    scrollView->applyAppearanceChanges = false;
    view->scrollView = scrollView;
    // Holds the resource's name, not a built row, so a change to BuildInvoiceRow reaches the list
    // and the search results alike.
    view->controlTemplate = INVOICE_ROW;
    Engine::Text* none = Kit::Label(root, "NoResults", {.place = Placement::At({0.5f, 1}, {900, 200}, {0, -(SEARCH + 200)}),
                                                        .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
                                    Localized("NoResults"));
    view->noResultsText = none->Object();
    view->listAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
    view->Object()->SetActive(false);
    return view;
}

// Only the row needs a name here; the three views are passed to the module's tabs as functions.
void RegisterInvoicesViewsScreens() { Engine::Resources::RegisterScreen(INVOICE_ROW, BuildInvoiceRow); }

}  // namespace Orvalis::Invoices
