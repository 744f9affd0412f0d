/*
 * Builds, as object trees in code, two tab views, three reusable rows and three windows for
 * favourites and shopping lists. A builder creates the objects with the screen kit, adds the view,
 * window or control component and stores pointers to the parts in its fields, so behaviour stays
 * in the component and layout stays here. Rows and windows are registered under resource names,
 * while the two view builders are handed to the module as tabs. A view that fills a list is given
 * the content to fill and the name of its row template, so that name has to be registered too.
 */
#include "modules/promotions/screens/PromotionsListsScreens.hpp"

#include "engine/core/Resources.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "framework/views/ViewAnimationDataSO.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/promotions/controls/RetailerSeparator.hpp"
#include "modules/promotions/controls/RunningListControl.hpp"
#include "modules/promotions/controls/TagControl.hpp"
#include "modules/promotions/views/PromoFavoritesView.hpp"
#include "modules/promotions/views/PromoShoppingListView.hpp"
#include "modules/promotions/windows/ListPromotionsWindow.hpp"
#include "modules/promotions/windows/RunningListCreateOrEditWindow.hpp"
#include "modules/promotions/windows/RunningListsWindow.hpp"
#include "shell/localization/LocalizedText.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Promotions {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Controls::TextControl;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::TextStyle;

// PromotionsScreens.cpp defines the same red for its prices and badges; change both together to
// keep the module's red uniform.
constexpr Engine::Color PROMO_RED{0.86f, 0.13f, 0.15f, 1};
constexpr Engine::Color ROW{0.97f, 0.97f, 0.97f, 1};
constexpr Engine::Color ACTIVE_ROW{1, 0.86f, 0.86f, 1};  // the list in use
// UTF-8 bytes written as escapes, so the label does not depend on how the source file is encoded.
// The title bar's close button and both rows' delete buttons share it.
constexpr const char* CLOSE_GLYPH = "\xC3\x97";

// The text follows the language: the entry of the promotions module's table.
void Localize(Engine::Text* text, const char* entry) {
    // Callers pass button labels and text components straight from the kit without checking them,
    // so a null text is skipped here.
    if (!text) return;
    auto* localized = text->Object()->AddComponent<ApplicationManagement::LocalizedText>();
    localized->text = text;
    localized->table = "PromotionsModule";
    localized->entry = entry;
}

// No placement is set: the button gets its position from the cell in a layout group, or from a
// Kit::Place call afterwards, as in the running list row.
ButtonStyle Flat(Engine::Color background, Engine::Color label, Cell cell, const TextStyle& text = S::BUTTON) {
    return {.cell = cell, .background = background, .label = text.Coloured(label), .applyAppearanceChanges = false};
}

// A header button a view lends to the module header while it is open.
ButtonControl* HeaderButton(Engine::SceneObject* parent, const std::string& name, const std::string& label) {
    // The same 240 by 110 is given as a free placement and as a layout cell, because the two
    // callers differ: the shopping list view arranges its root as a column, the favourites view
    // leaves its root unarranged here.
    return Kit::Button(parent, name,
                       {.place = Placement::Sized({240, 110}),
                        .cell = Cell::Size(240, 110),
                        .background = S::FROSTED,
                        .label = S::BUTTON.Bold(),
                        .applyAppearanceChanges = false},
                       label);
}

// Makes a centred message that starts inactive. The view or window that receives the pointer
// decides when to activate it.
TextControl* Note(Engine::SceneObject* parent, const char* entry) {
    auto* note = Kit::TextLabel(parent, "NoResults",
                                {.place = Placement::Sized({900, 300}), .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)});
    Localize(note->TextComponent(), entry);
    note->Object()->SetActive(false);
    return note;
}

Engine::SceneObject* BuildRetailerSeparator(Engine::SceneObject* parent) {
    // The scope object lives until the function returns, so the whole tree is built while it is
    // alive. Keep it as the first statement of a builder.
    Engine::BuildScope scope;
    // The placement gives the row a size of its own, 1032 being a 1080-wide view less 24 at each
    // side. In a list's column the cell counts instead: height 110, with -1 leaving the width to
    // the column.
    Engine::SceneObject* row = Kit::Row(parent, "RetailerSeparator",
                                        {.place = Placement::Sized({1032, 110}),
                                         .cell = Cell::Size(-1, 110),
                                         .padding = {24, 24, 10, 10},
                                         .gap = S::GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    auto* separator = row->AddComponent<RetailerSeparator>();
    separator->logoImage = Kit::Image(row, "Logo", {.cell = Cell::Size(160, 80), .preserveAspect = true});
    // The name fills what the 160-wide logo leaves. Its height of 90 is the row's 110 less the 10
    // of padding above and below.
    separator->nameText = Kit::Label(row, "Name", {.cell = Cell::Wide(90), .text = S::TITLE});
    return row;
}

Engine::SceneObject* BuildTagRow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // The order of the calls below is the order from left to right: text, decrease, quantity,
    // increase, delete. The last four take 110 + 90 + 110 + 110 = 420, so of 1032 the text field
    // gets 612 less the four gaps. The padding of 10 above and below leaves exactly the 110 the
    // cells need.
    Engine::SceneObject* row = Kit::Row(parent, "TagRow",
                                        {.place = Placement::Sized({1032, 130}),
                                         .cell = Cell::Size(-1, 130),
                                         .padding = {0, 0, 10, 10},
                                         .gap = S::SMALL_GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false,
                                         .color = ROW})
                                   ->Object();
    auto* control = row->AddComponent<Nimbrel::UI::Controls::TagControl>();
    Engine::InputField* field = Kit::InputField(row, "Text", {.cell = Cell::Wide(110), .background = S::PANEL});
    // The placeholder is held as a more general type, so it is localized only if it really is a
    // text; any other kind, or none, leaves the field as it is.
    if (auto* placeholder = dynamic_cast<Engine::Text*>(field->Placeholder())) Localize(placeholder, "ShoppingListItemPlaceholder");
    // TagControl takes the framework's wrapper rather than the raw field, so the wrapper is put on
    // the field's own object and linked to it first.
    auto* input = field->Object()->AddComponent<Nimbrel::UI::Controls::InputFieldControl>();
    input->inputField = field;
    control->inputField = input;
    control->decreaseQuantityButton = Kit::Button(row, "Decrease", Flat(S::LIGHT_BUTTON, S::INK, Cell::Size(110, 110), S::GLYPH), "\xE2\x88\x92");
    control->quantityText = Kit::TextLabel(row, "Quantity", {.cell = Cell::Size(90, 110), .text = S::TITLE.Aligned(Engine::TextAnchor::MiddleCenter)});
    control->increaseQuantityButton = Kit::Button(row, "Increase", Flat(S::LIGHT_BUTTON, S::INK, Cell::Size(110, 110), S::GLYPH), "+");
    control->deleteButton = Kit::Button(row, "Delete", Flat(S::CLEAR, PROMO_RED, Cell::Size(110, 110), S::GLYPH), CLOSE_GLYPH);
    return row;
}

Engine::SceneObject* BuildRunningListRow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // The whole row is a toggle, with the pink ACTIVE_ROW as its checkmark, so the list in use
    // shows as a tinted row. The built-in label is left out because the row needs one that leaves
    // room for two buttons.
    auto* control = Kit::Toggle<UI::Controls::RunningListControl>(
        parent, "RunningListRow",
        {.place = Placement::Sized({984, 200}), .cell = Cell::Size(-1, 200), .background = ROW, .checkmark = ACTIVE_ROW,
         .label = std::nullopt, .applyAppearanceChanges = false});
    Engine::SceneObject* row = control->Object();
    // An alpha of 1 is fully opaque, so rows that are not selected are not faded and the tint
    // alone marks the list in use.
    control->unselectedAlpha = 1;
    // Stretches with the row: it starts 40 from the left and is 340 narrower than the row. At 984
    // wide it covers 40 to 684, and the rest is left for the buttons.
    auto* label = Kit::Label(row, "Label", {.place = {{0, 0}, {1, 1}, {0, 0.5f}, {-340, 0}, {40, 0}}, .text = S::BODY});
    // Markup in the text this label receives is rendered as styling instead of being shown as
    // characters.
    label->SetSupportRichText(true);
    control->text = label;
    control->editButton = Kit::Button(row, "Edit", Flat(S::LIGHT_BUTTON, S::INK, Cell{}, S::GLYPH), "\xE2\x9C\x8E");
    // The row is a toggle and not a layout group, so the empty cell does nothing for position and
    // the button is placed by hand against the right edge. The offsets -200 and -70 are 130 apart,
    // which leaves 20 between two 110-wide buttons.
    Kit::Place(*Engine::RectTransform::Of(control->editButton->Object()), Placement::At({1, 0.5f}, {110, 110}, {-200, 0}));
    control->deleteButton = Kit::Button(row, "Delete", Flat(S::CLEAR, PROMO_RED, Cell{}, S::GLYPH), CLOSE_GLYPH);
    Kit::Place(*Engine::RectTransform::Of(control->deleteButton->Object()), Placement::At({1, 0.5f}, {110, 110}, {-70, 0}));
    return row;
}

// The full-screen windows' title bar: the title and the close button.
Nimbrel::UI::Views::WindowHeader* TitleBar(Engine::SceneObject* root, bool withApply) {
    // The header component goes on the window's root, and the bar holds just the visible parts.
    // Without withApply the apply button's field stays unset. The title is returned empty through
    // the header, so the caller has to give it a text or leave that to the window.
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.cell = Cell::Size(-1, S::BUTTON_HEIGHT),
                                         .gap = S::GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::BUTTON_HEIGHT), .text = S::TITLE});
    // Created between the title and the close button, because the row places its children in the
    // order they are made.
    if (withApply)
        header->applyAndCloseButton =
            Kit::Button(bar, "ApplyButton", Flat(S::ACCENT, S::PANEL, Cell::Size(S::BUTTON_HEIGHT, S::BUTTON_HEIGHT), S::GLYPH), "\xE2\x9C\x93");
    header->closeButton = Kit::Button(bar, "CloseButton", Flat(S::CLEAR, S::INK, Cell::Size(S::BUTTON_HEIGHT, S::BUTTON_HEIGHT), S::GLYPH), CLOSE_GLYPH);
    return header;
}

template <class W>
W* ColumnWindow(const std::string& name, Engine::SceneObject* parent) {
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<W>(name, parent);
    // Makes the root a padded column, so what a caller adds next stacks downwards in call order.
    // With expandHeight off, spare height goes to cells that ask for it, such as the lists with a
    // flexible height of 1.
    Kit::Arrange(*window->Object(),
                 {.padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING}, .gap = S::GAP, .expandHeight = false}, false);
    return window;
}

Engine::SceneObject* BuildRunningListsWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = ColumnWindow<UI::Windows::RunningListsWindow>("RunningListsWindow", parent);
    Engine::SceneObject* root = window->Object();
    Localize(TitleBar(root, false)->titleText->TextComponent(), "ListsTitle");
    // Prefers a height of 1500 and, with a flexible height of 1, takes up what the title bar
    // leaves. The -1 entries leave the width to the column.
    Engine::ScrollRect* scroll = Kit::ScrollColumn(root, "Lists", {.cell = {-1, 1500, -1, 1}, .gap = S::SMALL_GAP, .mask = true});
    Engine::RectTransform* content = scroll->Content();
    window->scrollView = content;
    // A resource name and not an object: it resolves through the registration in
    // RegisterPromotionsListsScreens, which uses the same constant.
    window->controlTemplate = RUNNING_LIST_ROW_RESOURCE;
    // A child of the scrolled content, so the button moves with the rows instead of staying fixed
    // on the window.
    window->newButton = Kit::Button(content->Object(), "NewButton", Flat(S::ACCENT, S::PANEL, Cell::Size(-1, S::BUTTON_HEIGHT)));
    Localize(window->newButton->text.Get(), "NewList");
    return root;
}

Engine::SceneObject* BuildRunningListCreateOrEditWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // The height of 0 is a starting value. The column below has fitHeight set, so the dialog grows
    // to the title bar, the name field, the gap and the padding.
    Engine::SceneObject* root = Kit::Node(parent, "RunningListCreateOrEditWindow", Placement::Sized({920, 0}))->Object();
    auto* window = root->AddComponent<UI::Windows::RunningListCreateOrEditWindow>();
    window->Size = Nimbrel::UI::Views::Window::WindowSize::Center;
    // This dialog is centred and does not come from the full-screen root helper, so its canvas,
    // canvas group and background are added by hand.
    root->AddComponent<Engine::Canvas>();
    root->AddComponent<Engine::CanvasGroup>();
    root->AddComponent<Engine::Image>()->SetColor(S::PANEL);
    Kit::Arrange(*root,
                 {.padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING}, .gap = S::GAP, .expandHeight = false, .fitHeight = true},
                 false);
    window->animationData = std::make_shared<Nimbrel::UI::Views::ViewAnimationDataSO>(0.25f);
    // The returned header is not used: the title gets no entry here, unlike in the two full-screen
    // windows.
    TitleBar(root, true);
    window->nameInputField = Kit::InputField(root, "Name", {.cell = Cell::Size(-1, 120), .background = S::LIGHT_BUTTON});
    if (auto* placeholder = dynamic_cast<Engine::Text*>(window->nameInputField->Placeholder()))
        Localize(placeholder, "ListNamePlaceholder");
    return root;
}

Engine::SceneObject* BuildListPromotionsWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = ColumnWindow<UI::Windows::ListPromotionsWindow>("ListPromotionsWindow", parent);
    Engine::SceneObject* root = window->Object();
    Localize(TitleBar(root, false)->titleText->TextComponent(), "ListPromotionsTitle");
    // The area has no layout group, so the list, the spinner and the message can lie over one
    // another, each with its own placement.
    Engine::SceneObject* area = Kit::Node(root, "ProductsArea", Placement::Fill(), {-1, 1500, -1, 1})->Object();
    auto* scroller = area->AddComponent<Nimbrel::UI::Lists::ProductScrollViewControl>();
    // The row resource is the one registered in PromotionsScreens.cpp, so this window and the home
    // view show promotions with the same rows.
    auto* list = Kit::List<Nimbrel::UI::Lists::BasicListAdapter>(
        area, "Items", {.place = Placement::Fill(), .rowResource = "Promotions/ProductRow", .paddingStart = 12, .paddingEnd = 12});
    scroller->basicListAdapter = list;
    Engine::Image* spinner = Kit::Image(area, "Loading",
                                        {.place = Placement::At({0.5f, 0}, {110, 110}, {0, 90}), .color = S::ACCENT,
                                         .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(48)});
    auto* indicator = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    indicator->blob = true;
    indicator->image = spinner;
    scroller->loadingIndicator = indicator;
    // Hidden until loading starts; the scroller holds the indicator and through it the image.
    spinner->Object()->SetActive(false);
    window->scrollView = scroller;
    window->noResultsText = Note(area, "ListPromotionsNoResults");
    return root;
}

}  // namespace

Nimbrel::UI::Views::View* BuildFavoritesView(Engine::SceneObject* views) {
    auto* view = ApplicationManagement::Modules::AddModuleView<UI::Views::Promotions::PromoFavoritesView>(views, "Favorites");
    Engine::SceneObject* root = view->Object();
    Engine::ScrollRect* scroll = Kit::ScrollColumn(root, "List", {.place = Placement::Fill(), .padding = {24, 24, 24, 24},
                                                                  .gap = S::SMALL_GAP, .mask = true});
    // The view gets the scrolled content and two template names, one for product tiles and one for
    // the separator between retailers. The content starts empty.
    view->scrollView = scroll->Content();
    view->controlTemplate = PRODUCT_TILE_RESOURCE;
    view->retailerSeparatorTemplate = RETAILER_SEPARATOR_RESOURCE;
    // Attached to the root and not to the scrolled content, so the message takes no place in the
    // column and does not scroll.
    view->noResultsText = Note(root, "FavoritesNoResults");
    view->shareButton = HeaderButton(root, "LeafletButton", "");
    Localize(view->shareButton->text.Get(), "ShareLeaflet");
    return view;
}

Nimbrel::UI::Views::View* BuildShoppingListView(Engine::SceneObject* views) {
    auto* view = ApplicationManagement::Modules::AddModuleView<UI::Views::Promotions::PromoShoppingListView>(views, "ShoppingList");
    Engine::SceneObject* root = view->Object();
    // The root is a column, so the header row, the items, the promotions button and the share
    // button follow one another in the order they are created.
    Kit::Arrange(*root, {.padding = {24, 24, 24, 24}, .gap = S::GAP, .expandHeight = false}, false);
    Engine::SceneObject* top = Kit::Row(root, "ListHeader",
                                        {.cell = Cell::Size(-1, S::BUTTON_HEIGHT),
                                         .gap = S::GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    // The list button takes the width left beside the 280-wide date.
    view->tagCollectionButton = Kit::Button(top, "ListButton", Flat(S::LIGHT_BUTTON, S::INK, Cell::Wide(S::BUTTON_HEIGHT), S::TITLE), "");
    view->tagCollectionDateText = Kit::TextLabel(top, "Date", {.cell = Cell::Size(280, S::BUTTON_HEIGHT), .text = S::BODY});
    Engine::ScrollRect* scroll = Kit::ScrollColumn(root, "Items", {.cell = {-1, 1100, -1, 1}, .gap = S::SMALL_GAP, .mask = true});
    view->tagsParent = scroll->Content();
    view->tagTemplate = TAG_ROW_RESOURCE;
    // Sits in the same content that tagsParent points to, so code that clears or reorders the item
    // rows has to spare this child.
    view->addTagButton = Kit::Button(scroll->Content()->Object(), "AddButton", Flat(S::LIGHT_BUTTON, S::INK, Cell::Size(-1, 120)));
    Localize(view->addTagButton->text.Get(), "AddItem");
    view->viewPromotions = Kit::Button(root, "ViewPromotions", Flat(PROMO_RED, S::PANEL, Cell::Size(-1, S::BUTTON_HEIGHT), S::BUTTON.Bold()));
    Localize(view->viewPromotions->text.Get(), "ViewPromotions");
    view->shareButton = HeaderButton(root, "ShareButton", "");
    Localize(view->shareButton->text.Get(), "ShareList");
    return view;
}

void RegisterPromotionsListsScreens() {
    // The builders for rows and windows are local to this source file, so these names are the way
    // to reach them. A changed name has to be changed wherever it is requested as well.
    Engine::Resources::RegisterScreen(RETAILER_SEPARATOR_RESOURCE, BuildRetailerSeparator);
    Engine::Resources::RegisterScreen(TAG_ROW_RESOURCE, BuildTagRow);
    Engine::Resources::RegisterScreen(RUNNING_LIST_ROW_RESOURCE, BuildRunningListRow);
    Engine::Resources::RegisterScreen("Windows/RunningListsWindow", BuildRunningListsWindow);
    Engine::Resources::RegisterScreen("Windows/RunningListCreateOrEditWindow", BuildRunningListCreateOrEditWindow);
    Engine::Resources::RegisterScreen("Windows/ListPromotionsWindow", BuildListPromotionsWindow);
}

}  // namespace Orvalis::Promotions
