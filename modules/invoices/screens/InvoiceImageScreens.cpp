/*
 * Builds the screens around an invoice's photographs: two full-screen picture viewers, the
 * camera's capture panel and the small picture slot. RegisterInvoiceImageScreens files the viewers
 * and the panel under resource names and has to run before one of them is requested by name; the
 * slot is built by a direct call instead. Both viewers share the title bar and picture area
 * helpers, and each builder stores the controls it makes in the fields of its window or control.
 * Bar heights are shared constants, so that pictures end where the bars begin.
 */
#include "modules/invoices/screens/InvoiceImageScreens.hpp"

#include <memory>
#include <string>

#include "engine/core/Resources.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/AspectRatioFitter.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/invoices/controls/InvoiceImageControl.hpp"
#include "modules/invoices/windows/ImageViewerWindow.hpp"
#include "modules/invoices/windows/InvoiceImageViewerWindow.hpp"
#include "modules/loyalty/camera/CameraViewControl.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::Invoices {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using UI::Views::InvoicesAndGuaranteesModule::InvoiceImageControl;

constexpr Engine::Color BACKDROP{0.12f, 0.12f, 0.12f, 1};
constexpr Engine::Color EMPTY_SLOT{0.88f, 0.88f, 0.88f, 1};
// A button plus one gap above and one below. The bars use S::GAP as their top and bottom padding,
// so a button fits exactly; change the height and the padding together.
constexpr float HEADER_HEIGHT = S::BUTTON_HEIGHT + 2 * S::GAP;
constexpr float FOOTER_HEIGHT = S::BUTTON_HEIGHT + 2 * S::GAP;
constexpr float SLOT_SIZE = 300;
// Above the camera's preview layer, as the code scanner is.
constexpr int CAPTURE_PANEL_SORTING_ORDER = 60;

// The text is looked up once, while the screen is being built, and goes into the label as a plain
// string, so a later change of language does not reach it through this function. Without a
// localization controller the entry's name is shown instead.
std::string Localized(const char* entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("InvoicesModule", entry) : entry;
}

// The accented look, for the main actions. Pager is the quiet counterpart, used for paging and
// also for the camera's return, focus and try again buttons.
ButtonStyle Action(Cell cell) {
    return {.cell = cell, .background = S::ACCENT, .label = S::BUTTON.Coloured(S::PANEL), .applyAppearanceChanges = true};
}
ButtonStyle Pager(Cell cell) {
    return {.cell = cell, .background = S::LIGHT_BUTTON, .label = S::GLYPH, .applyAppearanceChanges = false};
}

// The area between a top bar and a bottom bar.
Placement Between(float top, float bottom) {
    // The placement stretches with its parent, so its size is a difference from the parent's: a
    // negative height shrinks it by both bars. The shift then centres it between them. With a top
    // of 100 and a bottom of 60 the height is 160 less than the parent's and the centre moves by
    // -20, towards the smaller bar.
    Placement place = Placement::Fill();
    place.size = {0, -(top + bottom)};
    place.position = {0, (bottom - top) / 2};
    return place;
}

// The WindowHeader component goes on the window's root and the bar is a child of it. The header
// needs both its title and its close button, which are assigned once the bar exists.
void BuildTitleBar(Engine::SceneObject* root) {
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.place = Placement::Top(HEADER_HEIGHT),
                                         .padding = {S::PADDING, S::PADDING, static_cast<int>(S::GAP), static_cast<int>(S::GAP)},
                                         .gap = S::GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false,
                                         .color = S::PANEL})
                                   ->Object();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::BUTTON_HEIGHT), .text = S::TITLE});
    // The glyph is spelled as UTF-8 bytes, so it does not depend on the encoding the source is
    // read in.
    header->closeButton = Kit::Button(bar, "CloseButton",
                                      {.cell = Cell::Size(S::BUTTON_HEIGHT, S::BUTTON_HEIGHT),
                                       .background = S::CLEAR,
                                       .label = S::GLYPH,
                                       .applyAppearanceChanges = false},
                                      "\xC3\x97");
}

// The picture area: a masked rect the picture fills at its own proportions.
template <class W>
void BuildPictureArea(W& window, float bottom) {
    // W can be any window class that has scrollViewRectTransform and image fields. A bottom of 0
    // lets the area reach the window's lower edge.
    Engine::SceneObject* root = window.Object();
    Engine::RectTransform* area = Kit::Node(root, "ScrollView", Between(HEADER_HEIGHT, bottom));
    // Clips the picture to the area, so that one enlarged or moved beyond it does not cover the
    // bars.
    area->Object()->template AddComponent<Engine::RectMask2D>();
    window.scrollViewRectTransform = area;
    // The image is a child of the masked area, as the mask only clips what lies below it in the
    // tree. It starts out filling the area.
    window.image = Kit::Image(area->Object(), "Image", {.place = Placement::Fill(), .preserveAspect = true});
}

Engine::SceneObject* BuildImageViewerWindow(Engine::SceneObject* parent) {
    // Declared before the first object is created, so the scope spans the whole build and ends
    // when the builder returns. The other builders here do the same.
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<ImageViewerWindow>("ImageViewerWindow", parent);
    Engine::SceneObject* root = window->Object();
    // The root is expected to carry an Image already, which the builder recolours without a null
    // check.
    root->GetComponent<Engine::Image>()->SetColor(BACKDROP);
    BuildTitleBar(root);
    // This window has no footer, so the picture may use all the height below the title bar.
    BuildPictureArea(*window, 0);
    return root;
}

Engine::SceneObject* BuildInvoiceImageViewerWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<InvoiceImageViewerWindow>("InvoiceImageViewerWindow", parent);
    // Fixed for every language, unlike the button captions, which come from the localization
    // table.
    window->_currencySign = "\xE2\x82\xAC";
    Engine::SceneObject* root = window->Object();
    root->GetComponent<Engine::Image>()->SetColor(BACKDROP);
    BuildTitleBar(root);
    // Must be the same height as the footer row below, or the picture would run under the footer
    // or leave a strip free above it.
    BuildPictureArea(*window, FOOTER_HEIGHT);

    Engine::SceneObject* footer = Kit::Row(root, "Footer",
                                           {.place = Placement::Bottom(FOOTER_HEIGHT),
                                            .padding = {S::PADDING, S::PADDING, static_cast<int>(S::GAP), static_cast<int>(S::GAP)},
                                            .gap = S::GAP,
                                            .alignment = Engine::TextAnchor::MiddleCenter,
                                            .expandWidth = false,
                                            .color = S::PANEL})
                                      ->Object();
    // The row does not stretch its children, so these sizes hold: the three actions take 690 of
    // the width, and the two square pagers, four gaps and the side padding come on top. The
    // captions have to fit into 230 in every language.
    const Cell pager = Cell::Size(S::BUTTON_HEIGHT, S::BUTTON_HEIGHT);
    const Cell action = Cell::Size(230, S::BUTTON_HEIGHT);
    // Children of a row are laid out in the order they are created, so the two pagers stand at the
    // outer ends with the three actions between them.
    window->_previousImageButtonControl = Kit::Button(footer, "PreviousImageButton", Pager(pager), "\xE2\x80\xB9");
    window->_editInvoiceButtonControl = Kit::Button(footer, "EditInvoiceButton", Action(action), Localized("EditInvoiceButton"));
    window->_deleteInvoiceButtonControl =
        Kit::Button(footer, "DeleteInvoiceImageButton", Action(action), Localized("DeleteInvoiceImageButton"));
    window->_forwardInvoiceButtonControl =
        Kit::Button(footer, "ForwardInvoiceButton", Action(action), Localized("ForwardInvoiceButton"));
    window->_nextImageButtonControl = Kit::Button(footer, "NextImageButton", Pager(pager), "\xE2\x80\xBA");
    return root;
}

// The camera's capture panel: the live picture, torch and focus, capture; then the captured
// picture with try again and save. Without a camera it says so.
Engine::SceneObject* BuildCameraView(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    using Nimbrel::UI::Controls::CameraViewControl;
    Engine::SceneObject* root = Kit::Node(parent, "InvoiceCameraView", Placement::Fill())->Object();
    root->AddComponent<Engine::Canvas>()->SetSortingOrder(CAPTURE_PANEL_SORTING_ORDER);
    auto* panel = root->AddComponent<CameraViewControl>();
    // Makes one picture for either the live image or the captured one. The fitter goes out through
    // the reference, straight into the panel's field, and the image is returned. FitInParent shows
    // the whole picture inside its holder, so the holder sets the space it may take.
    auto picture = [](Engine::SceneObject* holder, const std::string& name, Engine::Ref<Engine::AspectRatioFitter>& fitter) {
        Engine::SceneObject* object = Kit::Node(holder, name, Placement::Fill())->Object();
        fitter = object->AddComponent<Engine::AspectRatioFitter>();
        fitter->SetAspectMode(Engine::AspectRatioFitter::AspectMode::FitInParent);
        return object->AddComponent<Engine::RawImage>();
    };
    // Being a raycast target, the backdrop catches touches that miss the controls, so they do not
    // reach the screen underneath.
    Kit::Image(root, "Background", {.place = Placement::Fill(), .color = BACKDROP, .raycastTarget = true});
    // Kept clear of both bars, so the tools and the capture button do not lie over the live
    // picture.
    Engine::SceneObject* live = Kit::Node(root, "Capture", Between(HEADER_HEIGHT, FOOTER_HEIGHT))->Object();
    panel->captureImage = picture(live, "CaptureImage", panel->captureAspectFitter);

    // This row and the capture row are given no colour of their own, so the backdrop shows behind
    // them.
    Engine::SceneObject* top = Kit::Row(root, "Tools",
                                        {.place = Placement::Top(HEADER_HEIGHT),
                                         .padding = {S::PADDING, S::PADDING, static_cast<int>(S::GAP), static_cast<int>(S::GAP)},
                                         .gap = S::GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    panel->returnButton = Kit::Button(top, "ReturnButton", Pager(Cell::Size(S::BUTTON_HEIGHT, S::BUTTON_HEIGHT)), "\xC3\x97");
    panel->torchToggle = Kit::Toggle(top, "TorchToggle", {.cell = Cell::Size(260, S::BUTTON_HEIGHT), .applyAppearanceChanges = false},
                                     Localized("Camera_Torch"));
    panel->focusButton = Kit::Button(top, "FocusButton", Pager(Cell::Size(260, S::BUTTON_HEIGHT)), Localized("Camera_Focus"));
    Engine::SceneObject* bottom = Kit::Row(root, "CaptureRow",
                                           {.place = Placement::Bottom(FOOTER_HEIGHT),
                                            .padding = {S::PADDING, S::PADDING, static_cast<int>(S::GAP), static_cast<int>(S::GAP)},
                                            .alignment = Engine::TextAnchor::MiddleCenter,
                                            .expandWidth = false})
                                      ->Object();
    panel->captureButton = Kit::Button(bottom, "CaptureButton", Action(Cell::Size(400, S::BUTTON_HEIGHT)), Localized("Camera_Capture"));

    Engine::SceneObject* none = Kit::Panel(root, "NoCamera", {.place = Between(HEADER_HEIGHT, FOOTER_HEIGHT), .color = BACKDROP})->Object();
    Kit::Label(none, "Text", {.place = Placement::Fill({S::PADDING, 0}), .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter).Coloured(S::PANEL)},
               Localized("Camera_NoCamera"));
    none->SetActive(false);

    // Created last and filling the whole root, the result panel covers the live picture, the tools
    // and the capture button when it is active. Its opaque backdrop keeps them from showing
    // through.
    Engine::SceneObject* result = Kit::Panel(root, "Result", {.place = Placement::Fill(), .color = BACKDROP})->Object();
    Engine::SceneObject* shown = Kit::Node(result, "Picture", Between(HEADER_HEIGHT, FOOTER_HEIGHT))->Object();
    panel->resultImage = picture(shown, "ResultImage", panel->resultAspectFitter);
    // The picture is hidden apart from its panel, so activating the panel alone does not show an
    // image that has no texture yet; both have to be switched on.
    panel->resultImage->Object()->SetActive(false);
    Engine::SceneObject* choices = Kit::Row(result, "Choices",
                                            {.place = Placement::Bottom(FOOTER_HEIGHT),
                                             .padding = {S::PADDING, S::PADDING, static_cast<int>(S::GAP), static_cast<int>(S::GAP)},
                                             .gap = S::GAP,
                                             .alignment = Engine::TextAnchor::MiddleCenter,
                                             .expandWidth = false})
                                       ->Object();
    panel->tryAgainButton = Kit::Button(choices, "TryAgainButton", Pager(Cell::Size(400, S::BUTTON_HEIGHT)), Localized("Camera_TryAgain"));
    panel->saveButton = Kit::Button(choices, "SaveButton", Action(Cell::Size(400, S::BUTTON_HEIGHT)), Localized("Camera_Save"));
    panel->resultPanel = result;
    // Switched off once its children are built and handed over, so the panel opens on the live
    // picture.
    result->SetActive(false);
    return root;
}

// Made on the first call and kept by the static for the rest of the run, so all slots share one
// texture instead of making one each.
std::shared_ptr<Engine::Sprite> EmptySlotSprite() {
    static const std::shared_ptr<Engine::Sprite> sprite = [] {
        auto texture = std::make_shared<Engine::Texture2D>(4, 4, Engine::TextureFormat::RGB24);
        // One colour for each of the 4 by 4 pixels; the count of 16 has to follow the texture's
        // size.
        texture->SetPixels32(std::vector<Engine::Color32>(16, Engine::Color32::From(EMPTY_SLOT)));
        // SetPixels32 only changes the pixel data in memory; Apply passes it on to the texture
        // that is drawn.
        texture->Apply();
        return Engine::Sprite::Create(texture);
    }();
    return sprite;
}

}  // namespace

InvoiceImageControl* BuildInvoiceImageControl(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // The whole slot is the button, made without a caption because a picture takes its place.
    Engine::Button* button = Kit::PlainButton(parent, "InvoiceImageControl",
                                              {.cell = Cell::Size(SLOT_SIZE, SLOT_SIZE), .background = S::LIGHT_BUTTON, .label = std::nullopt});
    Engine::SceneObject* object = button->Object();
    // Inset from the button's edge, so a border of the button's background stays visible around
    // the picture. Proportions are kept, so a photograph that is not square leaves more of it free
    // on two sides.
    Engine::Image* image = Kit::Image(object, "Image", {.place = Placement::Fill({8, 8}), .sprite = EmptySlotSprite(), .preserveAspect = true});
    // The control sits on the button's own object, so the returned slot, the button and the cell
    // in the parent's layout are one object.
    auto* slot = object->AddComponent<InvoiceImageControl>();
    slot->image = image;
    slot->button = button;
    // The same shared sprite the image starts with, handed over so that the control can show the
    // empty state again after a photograph.
    slot->defaultImageSprite = EmptySlotSprite();
    return slot;
}

// Stores the builder functions only; no screen is created here. The names are lookup keys and must
// match those used to request the screens. The camera panel's key is a constant of
// InvoiceImageControl, so that one is written down in a single place.
void RegisterInvoiceImageScreens() {
    Engine::Resources::RegisterScreen("Windows/ImageViewerWindow", BuildImageViewerWindow);
    Engine::Resources::RegisterScreen("Windows/InvoiceImageViewerWindow", BuildInvoiceImageViewerWindow);
    Engine::Resources::RegisterScreen(InvoiceImageControl::CAMERA_VIEW_RESOURCE, BuildCameraView);
}

}  // namespace Orvalis::Invoices
