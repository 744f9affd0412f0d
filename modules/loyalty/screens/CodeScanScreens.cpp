/*
 * Builds the scan screen and the code view in code, as trees of scene objects, and stores the
 * parts that their CodeScan and CodeView components need. BuildCodeScanScreen lays out the frame
 * first (background, header, view area, mode buttons), then adds CodeScan and passes it to three
 * helpers, each of which fills one view and sets the remaining references. The builders create and
 * place; which parts show, and which buttons can be pressed, is decided by CodeScan at run time.
 * The code view shares the same styles and column layout but is returned hidden.
 */
#include "modules/loyalty/screens/CodeScanScreens.hpp"

#include "engine/device/codes/CodeDecodeController.hpp"
#include "engine/device/codes/CodeEncodeController.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UIGradient.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "modules/loyalty/scan/CodeScan.hpp"
#include "modules/loyalty/views/CodeView.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Loyalty {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::LayoutStyle;
using Nimbrel::UI::Screens::Placement;

constexpr Engine::Color PAPER{0.96f, 0.96f, 0.96f, 1};
constexpr Engine::Color SCAN_LINE{0.90f, 0.22f, 0.21f, 0.9f};
// Black at 55% opacity, so the camera preview stays visible behind the hint.
constexpr Engine::Color BAR{0, 0, 0, 0.55f};
// This height and the next size the two bars and also the space left by Between, so changing one
// here keeps the views from running under a bar.
constexpr float HEADER_HEIGHT = 180;
constexpr float MODES_HEIGHT = 200;

// The key doubles as the text when there is no localization controller, so labels are not left
// empty.
std::string Localized(const char* entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("LoyaltyModule", entry) : entry;
}

// The accent look, for the button that carries a view's main step; Plain is for the choices beside
// it.
ButtonStyle Action(Cell cell) {
    return {.cell = cell, .background = S::ACCENT, .label = S::BUTTON.Coloured(S::PANEL), .applyAppearanceChanges = false};
}

ButtonStyle Plain(Cell cell) {
    return {.cell = cell, .background = S::LIGHT_BUTTON, .label = S::BUTTON, .applyAppearanceChanges = false};
}

// Between the header and the mode buttons.
Placement Between() {
    Placement place = Placement::Fill();
    // The size is relative to the full parent: 180 + 200 takes 380 off its height. A parent 1920
    // high leaves 1540 for the views.
    place.size = {0, -(HEADER_HEIGHT + MODES_HEIGHT)};
    // The bars differ in height, so the middle shifts by (200 - 180) / 2 = 10 towards the lower
    // one's far side. In a parent 1920 high the area runs from 200 to 1740, whose centre is 970
    // and not 960.
    place.position = {0, (MODES_HEIGHT - HEADER_HEIGHT) / 2};
    return place;
}

// Without expansion the children keep the sizes given in their cells and sit together in the
// middle.
LayoutStyle CentredColumn() {
    return {.place = Placement::Fill(),
            .padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING},
            .gap = S::GAP,
            .alignment = Engine::TextAnchor::MiddleCenter,
            .expandWidth = false,
            .expandHeight = false};
}

// The camera's parts over the live preview (the scan line, the hint, torch and focus), and the
// panel shown instead when there is no camera.
void BuildScannerView(CodeScan& scan, Engine::SceneObject* view) {
    Engine::SceneObject* camera = Kit::Node(view, "Camera", Placement::Fill())->Object();
    // One parent for the line, the hint and the tools lets Init hide them all in a single step.
    scan.cameraRoot = camera;
    Kit::Panel(camera, "ScanLine", {.place = Placement::Sized({900, 6}), .color = SCAN_LINE});
    Engine::SceneObject* hint = Kit::Panel(camera, "Instructions", {.place = Placement::Top(140), .color = BAR})->Object();
    Kit::Label(hint, "Text", {.place = Placement::Fill({S::PADDING, 0}),
                              .text = S::BODY.Coloured(S::PANEL).Aligned(Engine::TextAnchor::MiddleCenter)},
               Localized("ScanInstructions"));
    // The reference is to the dark bar and not to its label, so hiding it takes the bar and the
    // text away together.
    scan._enabledCameraInstructionsTutorial = hint;
    // The height is one button plus a gap above and below, matching the vertical padding; a change
    // to one needs the same change to the other. The padding takes whole numbers, hence the casts.
    auto* tools = Kit::Row(camera, "Tools", {.place = Placement::Bottom(S::BUTTON_HEIGHT + 2 * S::GAP),
                                             .padding = {S::PADDING, S::PADDING, static_cast<int>(S::GAP), static_cast<int>(S::GAP)},
                                             .gap = S::GAP,
                                             .alignment = Engine::TextAnchor::MiddleCenter,
                                             .expandWidth = false});
    // Both tools are built visible; Init hides the one that the device's camera does not support.
    scan._flashlightToggleControl =
        Kit::Toggle(tools->Object(), "Flashlight",
                    {.cell = Cell::Size(300, S::BUTTON_HEIGHT), .background = S::FROSTED, .applyAppearanceChanges = false},
                    Localized("Flashlight"));
    scan._focusButtonControl = Kit::Button(tools->Object(), "Focus", Plain(Cell::Size(300, S::BUTTON_HEIGHT)), Localized("Focus"));

    // Has a solid colour of its own, because the screen's shared background is hidden while the
    // scanner view is open.
    Engine::SceneObject* none = Kit::Panel(view, "NoCamera", {.place = Placement::Fill(), .color = PAPER})->Object();
    scan.noCameraRoot = none;
    Kit::Label(none, "Text", {.place = Placement::Fill({S::PADDING, S::PADDING}),
                              .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
               Localized("NoCameraMessage"));
}

void BuildManualView(CodeScan& scan, Engine::SceneObject* view) {
    auto* column = Kit::Column(view, "Column", CentredColumn());
    Kit::Label(column->Object(), "Label", {.cell = Cell::Size(900, S::BUTTON_HEIGHT), .text = S::BODY}, Localized("EnterCode"));
    // The field starts empty here; Init puts in a saved code and Edit the code last shown.
    scan.barcodeInputField = Kit::InputField(column->Object(), "BarcodeInput",
                                             {.cell = Cell::Size(900, S::BUTTON_HEIGHT), .background = S::PANEL},
                                             Localized("CodePlaceholder"));
    // Left in its default state, since ShowManualInputView sets whether it can be pressed each
    // time the view opens.
    scan.acceptBarcodeInputFieldButton =
        Kit::Button(column->Object(), "AcceptBarcode", Action(Cell::Size(900, S::BUTTON_HEIGHT)), Localized("Accept"));
}

void BuildResultView(CodeScan& scan, Engine::SceneObject* view) {
    auto* column = Kit::Column(view, "Column", CentredColumn());
    Engine::SceneObject* c = column->Object();
    // The cell suits wide barcodes and square codes alike, because the aspect is kept: a square
    // image fills 520 by 520, one four times as wide as high fills 800 by 200.
    scan.resultBarcodeImage = Kit::Image(c, "ResultCode", {.cell = Cell::Size(800, 520), .preserveAspect = true});
    scan.resultText = Kit::TextLabel(c, "ResultText", {.cell = Cell::Size(900, S::BUTTON_HEIGHT),
                                                       .text = S::TITLE.Aligned(Engine::TextAnchor::MiddleCenter)});
    // Kept as a scene object because Init switches the whole label on or off, together with the
    // name field below it.
    scan.customNameLabel =
        Kit::Label(c, "CustomNameLabel", {.cell = Cell::Size(900, 80), .text = S::BODY}, Localized("CardName"))->Object();
    scan.customNameInputField = Kit::InputField(c, "CustomNameInput",
                                                {.cell = Cell::Size(900, S::BUTTON_HEIGHT), .background = S::PANEL},
                                                Localized("CardNamePlaceholder"));
    // Init and ShowResultView depend on this button being separate from the manual view's: this
    // one ends the scan, the other just leads to the result.
    scan.acceptAndSaveButton = Kit::Button(c, "AcceptAndSave", Action(Cell::Size(900, S::BUTTON_HEIGHT)), Localized("AcceptAndSave"));
    auto* row = Kit::Row(c, "Again", {.cell = Cell::Size(900, S::BUTTON_HEIGHT), .gap = S::GAP, .expandHeight = false});
    scan.editButton = Kit::Button(row->Object(), "Edit", Plain(Cell::Wide(S::BUTTON_HEIGHT)), Localized("Edit"));
    scan.tryAgainButton = Kit::Button(row->Object(), "TryAgain", Plain(Cell::Wide(S::BUTTON_HEIGHT)), Localized("TryAgain"));
}

}  // namespace

Engine::SceneObject* BuildCodeScanScreen(Engine::SceneObject* parent) {
    // Declared first, so it lasts until the function returns, by which time the references below
    // are all set.
    Engine::BuildScope scope;
    Engine::SceneObject* root = Kit::Node(parent, "CodeScan", Placement::Fill())->Object();
    // The screen has a canvas of its own, so its place among other canvases comes from the sorting
    // order given here.
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(SCAN_SCREEN_SORTING_ORDER);
    auto* decoder = root->AddComponent<Engine::CodeDecodeController>();
    auto* encoder = root->AddComponent<Engine::CodeEncodeController>();

    // Hidden over the live preview, shown behind the other views.
    auto* background = Kit::Image(root, "Background", {.place = Placement::Fill(), .color = PAPER, .raycastTarget = true});

    Engine::SceneObject* header = Kit::Panel(root, "Header", {.place = Placement::Top(HEADER_HEIGHT), .color = S::PANEL})->Object();
    // The position is that of the button's centre, measured from the header's left edge. Adding
    // half the button's width to the padding leaves exactly the padding free on the left.
    auto* exit = Kit::Button(header, "ExitButton",
                             {.place = Placement::At({0, 0.5f}, {S::BUTTON_HEIGHT, S::BUTTON_HEIGHT}, {S::PADDING + S::BUTTON_HEIGHT / 2, 0}),
                              .background = S::CLEAR,
                              .label = S::GLYPH,
                              .applyAppearanceChanges = false},
                             "\xC3\x97");
    // The inset is the padding, the exit button and one gap, so the logo starts just to the right
    // of the button. Logo and name share this row so that Init can hide them together.
    auto* retailer = Kit::Row(header, "Retailer", {.place = Placement::Fill({S::PADDING + S::BUTTON_HEIGHT + S::GAP, 20}),
                                                   .gap = S::GAP,
                                                   .alignment = Engine::TextAnchor::MiddleLeft,
                                                   .expandWidth = false});
    Engine::Image* logo = Kit::Image(retailer->Object(), "Logo", {.cell = Cell::Size(140, 140), .preserveAspect = true});
    auto* name = Kit::TextLabel(retailer->Object(), "Name", {.cell = Cell::Wide(140), .text = S::TITLE});

    // The three views fill the same area on top of each other. All are built active, and
    // CodeScan's ShowOnly leaves one showing.
    Engine::SceneObject* views = Kit::Node(root, "Views", Between())->Object();
    Engine::SceneObject* scanner = Kit::Node(views, "ScannerView", Placement::Fill())->Object();
    Engine::SceneObject* manual = Kit::Node(views, "ManualInputView", Placement::Fill())->Object();
    Engine::SceneObject* result = Kit::Node(views, "ResultView", Placement::Fill())->Object();

    // Placed outside the view area, so the user can change the way of input from any of the views,
    // the result included.
    auto* modes = Kit::Row(root, "Modes", {.place = Placement::Bottom(MODES_HEIGHT),
                                           .padding = {S::PADDING, S::PADDING, static_cast<int>(S::GAP), static_cast<int>(S::GAP)},
                                           .gap = S::GAP,
                                           .color = S::PANEL});
    auto* scannerButton = Kit::Button(modes->Object(), "ScannerButton", Plain(Cell::Wide()), Localized("Scanner"));
    auto* manualButton = Kit::Button(modes->Object(), "ManualInputButton", Plain(Cell::Wide()), Localized("ManualInput"));
    auto* galleryButton = Kit::Button(modes->Object(), "FromGalleryButton", Plain(Cell::Wide()), Localized("FromGallery"));

    // CodeScan's Awake binds just the controls it finds set, so the assignments here and in the
    // helpers belong to its creation. A control added later needs its assignment here as well, or
    // it will show but do nothing.
    auto* scan = root->AddComponent<CodeScan>();
    scan->decodeController = decoder;
    scan->encodeController = encoder;
    scan->backgroundImage = background;
    scan->exitButton = exit;
    scan->retailerSection = retailer->Object();
    scan->retailerLogoImage = logo;
    scan->retailerNameText = name;
    scan->scannerView = scanner;
    scan->manualInputView = manual;
    scan->resultView = result;
    scan->scannerInputButton = scannerButton;
    scan->manualInputButton = manualButton;
    scan->fromGalleryInputButton = galleryButton;
    // The helpers write straight into the component, so they have to come after it has been
    // created.
    BuildScannerView(*scan, scanner);
    BuildManualView(*scan, manual);
    BuildResultView(*scan, result);
    return root;
}

UI::Views::Loyalty::CodeView* BuildCodeView(Engine::SceneObject* views) {
    using ApplicationManagement::Modules::AddModuleView;
    auto* view = AddModuleView<UI::Views::Loyalty::CodeView>(views, "CodeView");
    Engine::SceneObject* root = view->Object();
    Kit::Panel(root, "Backdrop", {.place = Placement::Fill(), .color = S::PANEL});
    auto* column = Kit::Column(root, "Column", CentredColumn());
    Engine::SceneObject* c = column->Object();

    // Image, overlay and name fill the same box and are stacked in the order they are created.
    Engine::SceneObject* logoArea = Kit::Node(c, "Logo", Placement::Fill(), Cell::Size(600, 340))->Object();
    view->logoImage = Kit::Image(logoArea, "Image", {.place = Placement::Fill(), .preserveAspect = true});
    auto* gradient = view->logoImage->Object()->AddComponent<Engine::UIGradient>();
    // Added switched off, so the logo looks plain until something enables the gradient.
    gradient->SetEnabled(false);
    // A quarter-dark layer between the logo and the name, which helps the light text stand out
    // from a bright logo.
    view->logoImageOverlay = Kit::Panel(logoArea, "Overlay", {.place = Placement::Fill(), .color = Engine::Color{0, 0, 0, 0.25f}})->Object();
    view->nameText = Kit::TextLabel(logoArea, "Name", {.place = Placement::Fill({24, 24}),
                                                       .text = S::LOGO.Coloured(S::PANEL)});

    // The same cell as the scan screen's result image, so a code has the same room in both places.
    view->codeImage = Kit::Image(c, "CodeImage", {.cell = Cell::Size(800, 520), .preserveAspect = true});
    view->codeText = Kit::TextLabel(c, "CodeText", {.cell = Cell::Size(900, S::BUTTON_HEIGHT),
                                                    .text = S::TITLE.Aligned(Engine::TextAnchor::MiddleCenter)});
    auto* row = Kit::Row(c, "Buttons", {.cell = Cell::Size(900, S::BUTTON_HEIGHT), .gap = S::GAP, .expandHeight = false});
    view->favoritesButton = Kit::Button(row->Object(), "FavoriteButton", Plain(Cell::Wide(S::BUTTON_HEIGHT)), Localized("Favorite"));
    view->editButton = Kit::Button(row->Object(), "EditButton", Plain(Cell::Wide(S::BUTTON_HEIGHT)), Localized("EditCode"));
    view->trashButton = Kit::Button(row->Object(), "TrashButton", Plain(Cell::Wide(S::BUTTON_HEIGHT)), Localized("DeleteCode"));
    // Sits on the view's root and not on the image, so hiding the image does not affect the
    // encoder.
    view->qrEncodeController = root->AddComponent<Engine::CodeEncodeController>();
    // Done last, with the tree complete; the caller receives a hidden view and has to activate it
    // to show it.
    root->SetActive(false);
    return view;
}

}  // namespace Orvalis::Loyalty
