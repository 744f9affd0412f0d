/*
 * Builds the scene trees of the edit-invoice window and the ordering window in code, and registers
 * the builders with Engine::Resources by name. A window builder creates the root, fills it with
 * Kit nodes and stores the finished controls in the window's fields, which is how the window's own
 * code reaches them. The helpers above the builders make one labelled field or block and return
 * its control for that assignment. Repeated parts, the photo slot and the ordering row, are handed
 * to the windows as resource names, not objects, so those names have to match the ones registered
 * at the end.
 */
#include "modules/invoices/screens/InvoicesWindowScreens.hpp"

#include <string>

#include "engine/core/Resources.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/ContentSizeFitter.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/Dropdown.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "engine/ui/widgets/Slider.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/CurrencyInputFieldControl.hpp"
#include "framework/controls/DateTimePickerControl.hpp"
#include "framework/controls/DropdownControl.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "framework/controls/MultiStateToggleControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/invoices/controls/InvoiceImageControl.hpp"
#include "modules/invoices/screens/InvoiceImageScreens.hpp"
#include "modules/invoices/windows/Invoices_EditInvoiceWindow.hpp"
#include "modules/invoices/windows/Invoices_OrderingFilterWindow.hpp"
#include "shell/localization/LocalizedText.hpp"

namespace Orvalis::Invoices {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::TextStyle;
using Nimbrel::UI::Screens::ShapeSprites;
namespace Views = UI::Views::InvoicesAndGuaranteesModule;
namespace Controls = Nimbrel::UI::Controls;

constexpr Engine::Color TEAL{0.0f, 0.54f, 0.48f, 1};
constexpr Engine::Color FIELD{0.94f, 0.94f, 0.94f, 1};
constexpr Engine::Color DANGER{0.80f, 0.20f, 0.18f, 1};
constexpr const char* CLOSE_GLYPH = "\xC3\x97";
// Title bar height plus the bar's padding of 20 above and 20 below, set in BuildTitleBar. Body
// gets this value as its top inset, so a change to that padding has to be made here as well, or
// the content no longer starts where the bar ends.
constexpr float HEADER = S::TITLE_BAR_HEIGHT + 40;
constexpr float FIELD_HEIGHT = 100;
// Height of the photo row. The add button's width is derived from it: 300 * 0.6 = 180.
constexpr float SLOT = 300;
constexpr TextStyle LABEL{36, Engine::FontStyle::Normal, Engine::TextAnchor::MiddleLeft, {0.35f, 0.35f, 0.35f, 1}};
constexpr TextStyle PART{44, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleCenter, S::INK};

// Puts a LocalizedText on the text's own object and points it at an entry of the InvoicesModule
// table. A null text is skipped, so callers pass the result of GetComponent or a button's text
// without checking it first.
void Localize(Engine::Text* text, const char* entry) {
    if (!text) return;
    auto* localized = text->Object()->AddComponent<ApplicationManagement::LocalizedText>();
    localized->text = text;
    localized->table = "InvoicesModule";
    localized->entry = entry;
}

// A label that follows the locale.
Engine::Text* Label(Engine::SceneObject* parent, const std::string& name, const char* entry, Cell cell,
                    TextStyle style = LABEL) {
    Engine::Text* text = Kit::Label(parent, name, {.cell = cell, .text = style});
    Localize(text, entry);
    return text;
}

// Adds the WindowHeader to the window root, not to the bar, and points its fields at the title and
// the close button made inside the bar. A null titleEntry leaves the title without a
// LocalizedText.
void BuildTitleBar(Engine::SceneObject* root, const char* titleEntry) {
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.place = Placement::Top(HEADER), .padding = {S::PADDING, 24, 20, 20}, .gap = 20,
                                         .alignment = Engine::TextAnchor::MiddleLeft, .expandWidth = false, .color = S::PANEL})
                                   ->Object();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::TITLE_BAR_HEIGHT), .text = S::TITLE});
    // Kit returns the text control, while LocalizedText needs the Text itself, so that is fetched
    // from the same object.
    if (titleEntry) Localize(header->titleText->Object()->GetComponent<Engine::Text>(), titleEntry);
    header->closeButton = Kit::Button(bar, "CloseButton",
                                      {.cell = Cell::Size(S::TITLE_BAR_HEIGHT, S::TITLE_BAR_HEIGHT), .background = S::CLEAR,
                                       .label = S::GLYPH, .applyAppearanceChanges = false},
                                      CLOSE_GLYPH);
}

// The area left when `top` units are kept free above and `bottom` units below. The size is
// relative to the parent, and the centre moves by half the difference. With top 200 and bottom 100
// the area is 300 shorter than the parent and sits 50 lower, which puts its edges exactly 200 and
// 100 inside.
Placement Body(float top, float bottom) {
    Placement area = Placement::Fill();
    area.size = {0, -(top + bottom)};
    area.position = {0, (bottom - top) / 2};
    return area;
}

// Adds two siblings to the parent column, the label and under it the input, so the parent has to
// be a layout that stacks its children. The label's object is named after the field, such as
// "TitleInputFieldLabel".
Controls::InputFieldControl* TextField(Engine::SceneObject* parent, const std::string& name, const char* label) {
    Label(parent, name + "Label", label, Cell::Wide(50));
    Engine::InputField* input = Kit::InputField(parent, name, {.cell = Cell::Wide(FIELD_HEIGHT), .background = FIELD});
    // The control sits on the same object as the input it wraps and is linked by hand, since
    // AddComponent creates it without that reference.
    auto* control = input->Object()->AddComponent<Controls::InputFieldControl>();
    control->inputField = input;
    return control;
}

// The background image doubles as the dropdown's target graphic, which is why it is made a raycast
// target. The engine dropdown and the control wrapping it share the image's object.
Controls::DropdownControl* Dropdown(Engine::SceneObject* parent) {
    Engine::Image* image = Kit::Image(parent, "ContentTypeDropdown", {.cell = Cell::Wide(FIELD_HEIGHT), .color = FIELD,
                                                                      .raycastTarget = true});
    Engine::SceneObject* object = image->Object();
    auto* dropdown = object->AddComponent<Engine::Dropdown>();
    dropdown->SetTargetGraphic(image);
    // List items get the height of the closed field, so both follow FIELD_HEIGHT.
    dropdown->SetItemHeight(FIELD_HEIGHT);
    dropdown->SetCaptionText(Kit::Label(object, "Caption", {.place = Placement::Fill({24, 0}), .text = S::BODY}));
    auto* arrow = Kit::Image(object, "Arrow", {.place = Placement::At({1, 0.5f}, {40, 30}, {-50, 0}), .color = TEAL,
                                               .sprite = ShapeSprites::Arrow(40, 30)});
    // The arrow sprite points up when unrotated, as the ordering row's "Ascending" mark shows, so
    // half a turn makes it point down.
    Engine::RectTransform::Of(arrow->Object())->SetLocalRotationZ(180);
    auto* control = object->AddComponent<Controls::DropdownControl>();
    control->dropdown = dropdown;
    control->arrowImage = arrow;
    return control;
}

// The moment, and under it one column per part: an arrow up, the part, an arrow down.
Controls::DateTimePickerControl* DatePicker(Engine::SceneObject* parent) {
    // The fixed heights have to add up: 60 for the text, a gap of 8 and 250 for the parts make 318
    // of the 330 given here. Inside a part, three cells of 80 and two gaps of 4 make 248 of 250.
    Engine::SceneObject* root = Kit::Column(parent, "PurchaseDateAndTimeDatePicker",
                                            {.cell = Cell::Wide(330), .gap = 8, .expandHeight = false})
                                    ->Object();
    auto* picker = root->AddComponent<Controls::DateTimePickerControl>();
    picker->selectedText = Kit::Label(root, "Selected", {.cell = Cell::Wide(60), .text = S::BODY});
    Engine::SceneObject* parts = Kit::Row(root, "Parts", {.cell = Cell::Wide(250), .gap = S::SMALL_GAP,
                                                          .alignment = Engine::TextAnchor::MiddleLeft, .expandWidth = false})
                                     ->Object();
    // The position in this list is the index used in the picker's button and text arrays, so the
    // order has to match the control's order of parts. The list also needs at least PART_COUNT
    // names, as the loop reads one per part.
    static constexpr const char* NAMES[] = {"Day", "Month", "Year", "Hour", "Minute"};
    for (int i = 0; i < Controls::DateTimePickerControl::PART_COUNT; ++i) {
        // Index 2 is the year, whose longer number needs a wider column than the two-digit parts.
        const float width = i == 2 ? 170 : 120;
        Engine::SceneObject* column =
            Kit::Column(parts, NAMES[i], {.cell = Cell::Size(width, 250), .gap = 4, .expandHeight = false})->Object();
        ButtonStyle arrow{.cell = Cell::Size(width, 80), .background = FIELD, .label = S::BUTTON, .applyAppearanceChanges = false};
        picker->upButtons[i] = Kit::Button(column, "Up", arrow, "\xE2\x96\xB2");
        picker->partTexts[i] = Kit::Label(column, "Value", {.cell = Cell::Size(width, 80), .text = PART});
        picker->downButtons[i] = Kit::Button(column, "Down", arrow, "\xE2\x96\xBC");
    }
    return picker;
}

// Returns the engine slider itself, without a control around it. It runs from 0 to 1, so its value
// is a fraction of the range and not a length of time; turning it into one is left to the code
// that reads it.
Engine::Slider* GuaranteeSlider(Engine::SceneObject* parent) {
    Engine::SceneObject* track = Kit::Node(parent, "GuaranteeLengthSlider", {}, Cell::Wide(64))->Object();
    Kit::Image(track, "Line", {.place = Placement::Span({0, 0.5f}, {1, 0.5f}, {0, 8}), .color = {0.8f, 0.8f, 0.8f, 1}});
    auto* slider = track->AddComponent<Engine::Slider>();
    // The inset of 32 is half the handle's width of 64, which keeps the round handle from hanging
    // over the track's ends at 0 and 1.
    auto* handleArea = Kit::Node(track, "HandleArea", Placement::Fill({32, 0}));
    auto* handle = Kit::Image(handleArea->Object(), "Handle",
                              {.place = Placement::Sized({64, 64}), .color = TEAL, .sprite = ShapeSprites::Disc(64),
                               .raycastTarget = true});
    slider->SetHandleRect(Engine::RectTransform::Of(handle->Object()));
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    return slider;
}

// Builds the window from top to bottom: title bar, scrolling fields, then the button row outside
// the scroll area so that it stays put. The order of the calls on `fields` is the order on the
// screen, because the column stacks its children as they are added.
Engine::SceneObject* BuildEditWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<Views::Invoices_EditInvoiceWindow>("Invoices_EditInvoiceWindow", parent);
    Engine::SceneObject* root = window->Object();
    // The window root has to come with an Image, as the result is used without a check.
    root->GetComponent<Engine::Image>()->SetColor(S::MENU_BACKGROUND);
    // No entry is given, so this title gets no LocalizedText here, unlike the ordering window's.
    BuildTitleBar(root, nullptr);

    // Height kept free below the fields, summed from a margin of 40, one button height and a gap.
    // It goes to Body as the bottom inset, so a taller button style shortens the scroll area by
    // itself.
    constexpr float BUTTONS = 40 + S::BUTTON_HEIGHT + S::GAP;
    Engine::ScrollRect* scroll = Kit::ScrollColumn(root, "Fields", {.place = Body(HEADER, BUTTONS),
                                                                   .padding = {S::PADDING, S::PADDING, 24, 60}, .gap = 12,
                                                                   .mask = true});
    // Fields are parented to the scroll content. Children added to the scroll object itself would
    // neither be stacked by the column nor move with it.
    Engine::SceneObject* fields = scroll->Content()->Object();

    Label(fields, "ContentTypeLabel", "InvoiceData_Type", Cell::Wide(50));
    window->contentTypeDropdown = Dropdown(fields);
    window->titleInputField = TextField(fields, "TitleInputField", "InvoiceData_Title");
    window->storeInputField = TextField(fields, "StoreInputField", "InvoiceData_Store");
    window->brandInputField = TextField(fields, "BrandInputField", "InvoiceData_Brand");
    Label(fields, "PurchaseDateLabel", "InvoiceData_PurchaseDateAndTime", Cell::Wide(50));
    window->purchaseDateAndTimeDatePicker = DatePicker(fields);

    Engine::SceneObject* guarantee = Kit::Column(fields, "GuaranteeLength", {.cell = Cell::Wide(200), .gap = 8,
                                                                             .expandHeight = false})
                                         ->Object();
    Engine::SceneObject* guaranteeTop = Kit::Row(guarantee, "Top", {.cell = Cell::Wide(60), .gap = S::GAP})->Object();
    Label(guaranteeTop, "Label", "InvoiceData_GuaranteeLength", Cell::Wide(60));
    window->guaranteeLengthValueTextControl =
        Kit::TextLabel(guaranteeTop, "Value", {.cell = Cell::Size(220, 60), .text = S::BODY.Bold().Aligned(Engine::TextAnchor::MiddleRight)});
    window->guaranteeLengthSlider = GuaranteeSlider(guarantee);
    // The window holds the enclosing block and not just the slider, so one reference covers the
    // label, the value text and the slider together. The cost block below is kept the same way.
    window->guaranteeLengthGO = guarantee;

    Engine::SceneObject* cost = Kit::Column(fields, "TotalCost", {.cell = Cell::Wide(170), .gap = 8, .expandHeight = false})->Object();
    Label(cost, "Label", "InvoiceData_TotalCost", Cell::Wide(50));
    Engine::InputField* costInput = Kit::InputField(cost, "TotalCostInputField",
                                                    {.cell = Cell::Wide(FIELD_HEIGHT), .background = FIELD,
                                                     .contentType = Engine::InputField::ContentType::DecimalNumber});
    // The currency control wraps the same decimal input and gets zero as its minimum. The window
    // keeps this control, not the raw input.
    auto* currency = costInput->Object()->AddComponent<Controls::CurrencyInputFieldControl>();
    currency->_inputField = costInput;
    currency->_minValue = 0;
    window->totalCostCurrencyInputFieldControl = currency;
    window->totalCostGO = cost;

    Label(fields, "PhotosLabel", "InvoiceData_Photos", Cell::Wide(50));
    Engine::SceneObject* photos = Kit::Row(fields, "Photos", {.cell = Cell::Wide(SLOT), .gap = S::SMALL_GAP,
                                                              .alignment = Engine::TextAnchor::MiddleLeft, .expandWidth = false})
                                      ->Object();
    // The add button is a sibling of the scrolling strip, not part of its content, so it stays in
    // view however many photos are scrolled past.
    window->addImageButton = Kit::Button(photos, "AddImageButton",
                                         {.cell = Cell::Size(SLOT * 0.6f, SLOT), .background = FIELD, .label = S::LOGO.Coloured(TEAL),
                                          .applyAppearanceChanges = false},
                                         "+");
    Engine::SceneObject* strip = Kit::Node(photos, "ImagesScrollView", {}, Cell::Wide(SLOT))->Object();
    // Clips the slots to the strip; without it, photos scrolled to the left would be drawn over
    // the add button.
    strip->AddComponent<Engine::RectMask2D>();
    auto* stripScroll = strip->AddComponent<Engine::ScrollRect>();
    stripScroll->SetHorizontal(true);
    stripScroll->SetVertical(false);
    // The content is anchored to the strip's left edge over its full height and starts with width
    // 0. Its pivot is on the left, so it grows to the right as slots are added.
    Engine::RectTransform* content = Kit::Node(strip, "Content", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    Kit::Arrange(*content->Object(),
                 {.gap = S::SMALL_GAP, .alignment = Engine::TextAnchor::MiddleLeft, .expandWidth = false, .expandHeight = true},
                 true);
    // Takes the content's width from the slots laid out in it. Without the fitter the width would
    // stay 0 and the scroll rect would have nothing to scroll.
    content->Object()->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    stripScroll->SetContent(content);
    auto* stripView = strip->AddComponent<Orvalis::Controls::ScrollViewControl>();
    stripView->scrollRect = stripScroll;
    stripView->applyAppearanceChanges = false;
    window->imagesScrollView = stripView;
    // A resource name, not a built object. It is the same constant that
    // RegisterInvoicesWindowScreens registers BuildImageSlot under, so window and registration
    // cannot drift apart.
    window->imageControlTemplate = INVOICE_IMAGE_SLOT;
    window->cameraViewResource = Views::InvoiceImageControl::CAMERA_VIEW_RESOURCE;

    Engine::SceneObject* buttons = Kit::Row(root, "Buttons", {.place = {{0, 0}, {1, 0}, {0.5f, 0}, {-2 * S::PADDING, S::BUTTON_HEIGHT},
                                                                        {0, 40 + S::BUTTON_HEIGHT / 2}},
                                                              .gap = S::GAP})
                                       ->Object();
    window->deleteButton = Kit::Button(buttons, "DeleteButton", {.cell = Cell::Wide(S::BUTTON_HEIGHT), .background = DANGER,
                                                                 .label = S::BUTTON.Coloured(S::PANEL),
                                                                 .applyAppearanceChanges = false});
    Localize(window->deleteButton->text.Get(), "DeleteInvoice");
    window->saveButton = Kit::Button(buttons, "SaveButton", {.cell = Cell::Wide(S::BUTTON_HEIGHT), .background = TEAL,
                                                             .label = S::BUTTON.Coloured(S::PANEL),
                                                             .applyAppearanceChanges = false});
    Localize(window->saveButton->text.Get(), "SaveInvoice");
    return root;
}

// One photo slot of the edit window's strip.
Engine::SceneObject* BuildImageSlot(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    return BuildInvoiceImageControl(parent)->Object();
}

// One key of the ordering window: its name, and a mark for each state (none, down, up).
Engine::SceneObject* BuildOrderingToggleRow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // The toggle is made without a label, since the header text is added by hand below, and with a
    // clear checkmark, since the state is shown by the three marks instead.
    auto* toggle = Kit::Toggle<Controls::MultiStateToggleControl>(
        parent, "OrderingToggle",
        {.cell = Cell::Wide(130), .background = S::PANEL, .checkmark = S::CLEAR, .label = std::nullopt,
         .applyAppearanceChanges = false});
    Engine::SceneObject* object = toggle->Object();
    // The text stretches with the row but stays 180 narrower, leaving room at the right for the
    // marks.
    toggle->_toggleText = Kit::Label(object, "Header", {.place = {{0, 0}, {1, 1}, {0, 0.5f}, {-180, 0}, {S::PADDING, 0}}, .text = S::BODY});
    Engine::RectTransform* marks = Kit::Node(object, "States", Placement::At({1, 0.5f}, {80, 80}, {-80, 0}));
    // Adds one mark and appends it to the toggle's state list, so the order of the calls below
    // decides which image belongs to which state index: 0 none, 1 down, 2 up. The marks fill the
    // same square, one over the other.
    auto mark = [&](const std::string& name, std::shared_ptr<Engine::Sprite> sprite, float rotation, float alpha) {
        Engine::Image* image = Kit::Image(marks->Object(), name, {.place = Placement::Fill(), .color = TEAL, .sprite = sprite});
        Engine::RectTransform::Of(image->Object())->SetLocalRotationZ(rotation);
        // Visibility is set through the renderer's alpha, so the image keeps its teal colour while
        // hidden. At the start the "None" mark has alpha 1 and both arrows have 0.
        image->SetRendererAlpha(alpha);
        toggle->_stateImageList.emplace_back(image);
    };
    mark("None", ShapeSprites::Disc(24), 0, 1);
    mark("Descending", ShapeSprites::Arrow(60, 60), 180, 0);
    mark("Ascending", ShapeSprites::Arrow(60, 60), 0, 0);
    return object;
}

// Leaves the rows column empty. The window receives the column's rect and the name of the row
// resource, which is what it needs to create one row per ordering key itself.
Engine::SceneObject* BuildOrderingWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::Invoices_OrderingFilterWindow>(
        "Invoices_OrderingFilterWindow", parent);
    Engine::SceneObject* root = window->Object();
    root->GetComponent<Engine::Image>()->SetColor(S::MENU_BACKGROUND);
    BuildTitleBar(root, "OrderingFilter_Title");
    // Starts 24 below the title bar and ends 40 above the window's bottom edge.
    auto* rows = Kit::Column(root, "Rows", {.place = Body(HEADER + 24, 40), .padding = {S::PADDING, S::PADDING, 0, 0},
                                            .gap = S::SMALL_GAP, .expandHeight = false});
    window->rowsRect = Engine::RectTransform::Of(rows->Object());
    window->orderingFilterToggleResource = ORDERING_TOGGLE_ROW;
    return root;
}

}  // namespace

// Hands over the builder functions without building anything. This has to run before one of these
// names is loaded, and the two part names belong with the windows, which refer to them by name.
void RegisterInvoicesWindowScreens() {
    Engine::Resources::RegisterScreen(INVOICE_IMAGE_SLOT, BuildImageSlot);
    Engine::Resources::RegisterScreen(ORDERING_TOGGLE_ROW, BuildOrderingToggleRow);
    // The part after "Windows/" repeats the name given to CreateFullScreenWindowRoot in the
    // builder; rename both together.
    Engine::Resources::RegisterScreen("Windows/Invoices_EditInvoiceWindow", BuildEditWindow);
    Engine::Resources::RegisterScreen("Windows/Invoices_OrderingFilterWindow", BuildOrderingWindow);
}

}  // namespace Orvalis::Invoices
