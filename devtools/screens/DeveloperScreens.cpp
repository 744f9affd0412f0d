/*
 * Builds the developer panel in code and wires its controls to the test components.
 * RegisterDeveloperScreens stores the settings and hands BuildDeveloperScene to Resources, so it
 * has to run before the scene path is instantiated. The builder makes a canvas, a scroll column
 * and a toggle, then calls the section functions one after another on the same column, which
 * receives both their rows and their test components. Sections copy values out of Settings() while
 * they build, so a later change of the settings does not reach components that already exist.
 */
#include "devtools/screens/DeveloperScreens.hpp"

#include <string>

#include "devtools/testing/AccountApiTesting.hpp"
#include "devtools/testing/AnalyticsApiTesting.hpp"
#include "devtools/testing/AnalyticsTestingLogSpam.hpp"
#include "devtools/testing/CatalogViewerTesting.hpp"
#include "devtools/testing/PushMessageTesting.hpp"
#include "devtools/testing/QRScannerTesting.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/device/codes/CodeDecodeController.hpp"
#include "engine/device/codes/CodeEncodeController.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/StyleSheet.hpp"

namespace Orvalis::Testing {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;

// Height of one row; taller parts are given as multiples of it, so 2 * ROW is 192.
constexpr float ROW = 96;
constexpr Engine::Color PANEL_BACKGROUND{0.93f, 0.94f, 0.96f, 0.97f};
constexpr Engine::Color RESULT_BACKGROUND{0.25f, 0.25f, 0.28f, 1};

// The scene builder is called with a parent only, so the settings reach it through this one shared
// object. It is created on the first call and holds default values until RegisterDeveloperScreens
// assigns to it.
DeveloperSettings& Settings() {
    static DeveloperSettings settings;
    return settings;
}

// Returns the button without a listener; each caller attaches its own or hands the button to a
// component that does the wiring.
Engine::Button* AddButton(Engine::SceneObject* parent, const std::string& name, const std::string& label) {
    return Kit::PlainButton(parent, name, {.cell = Cell::Size(-1, ROW), .background = S::LIGHT_BUTTON}, label);
}

Engine::Text* AddLabel(Engine::SceneObject* parent, const std::string& name, const std::string& text, float height) {
    return Kit::Label(parent, name, {.cell = Cell::Size(-1, height), .text = S::MESSAGE}, text);
}

Engine::InputField* AddField(Engine::SceneObject* parent, const std::string& name, const std::string& placeholder) {
    return Kit::InputField(parent, name, {.cell = Cell::Size(-1, ROW)}, placeholder);
}

// The object's name is the title with "Title" appended, so "Analytics" gives "AnalyticsTitle".
void AddTitle(Engine::SceneObject* parent, const std::string& title) {
    Kit::Label(parent, title + "Title", {.cell = Cell::Size(-1, ROW), .text = S::TITLE}, title);
}

// A square picture filling a part of the width.
Engine::RawImage* AddPicture(Engine::SceneObject* parent, const std::string& name, float side) {
    // The node carries only the layout cell; the RawImage is added without a texture, and whoever
    // holds the returned pointer supplies one later.
    Engine::RectTransform* rect = Kit::Node(parent, name, {}, Cell::Size(side, side));
    return rect->Object()->AddComponent<Engine::RawImage>();
}

// A red square with a white cross: what the bench shows for a picture that could not be made.
std::shared_ptr<Engine::Texture2D> ErrorTexture() {
    constexpr int SIDE = 64;
    auto texture = std::make_shared<Engine::Texture2D>(SIDE, SIDE);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            // A pixel is white within 3 steps of either diagonal. With SIDE 64 the second diagonal
            // is x + y = 63: in row y = 10 the white pixels are x 7 to 13 (first diagonal) and x
            // 50 to 56 (second), and the rest of the row is red.
            bool cross = std::abs(x - y) < 4 || std::abs(x + y - SIDE + 1) < 4;
            texture->SetPixel(x, y, cross ? Engine::Color{1, 1, 1, 1} : Engine::Color{0.8f, 0.15f, 0.15f, 1});
        }
    texture->Apply();
    return texture;
}

// The component gets its address and test account first, then one button per request, and last the
// two views it writes to: the token text and the profile picture.
void BuildAccountSection(Engine::SceneObject* column) {
    AddTitle(column, "Account API");
    auto* account = column->AddComponent<AccountApiTesting>();
    account->stagingBaseAddress = Settings().stagingBaseAddress;
    account->testEmail = Settings().testEmail;
    account->testPassword = Settings().testPassword;
    account->testDisplayName = Settings().testDisplayName;
    // The generated square also serves as the picture that the personal details request uploads,
    // so that test needs no image file.
    account->profileImage = ErrorTexture();
    using Send = void (AccountApiTesting::*)();
    // Pairs each label with the member function its button calls. A new request needs one more row
    // here and nothing else in this function.
    const std::pair<const char*, Send> buttons[] = {
        {AccountApiTesting::REGISTER_BUTTON, &AccountApiTesting::SendRegisterRequest},
        {AccountApiTesting::LOGIN_BUTTON, &AccountApiTesting::SendLoginRequest},
        {AccountApiTesting::LOGOUT_BUTTON, &AccountApiTesting::SendLogoutRequest},
        {AccountApiTesting::REFRESH_BUTTON, &AccountApiTesting::SendRefreshTokenRequest},
        {AccountApiTesting::FORGOT_PASSWORD_BUTTON, &AccountApiTesting::SendForgotPasswordRequest},
        {AccountApiTesting::PERSONAL_DETAILS_BUTTON, &AccountApiTesting::SendSavePersonalDetailsRequest},
        {AccountApiTesting::APP_DATA_BUTTON, &AccountApiTesting::SendSaveAppDataRequest},
    };
    int index = 0;
    for (const auto& [label, send] : buttons) {
        Engine::Button* button = AddButton(column, "AccountButton" + std::to_string(index++), label);
        // The listener can outlive the component, so it holds a Ref and checks it on each click; a
        // click after the component is gone does nothing. The other sections use the same pattern.
        Engine::Ref<AccountApiTesting> target = account;
        // Copied into a plain local so that the lambda captures the member pointer by value and
        // keeps nothing that refers to the loop.
        Send handler = send;
        button->onClick.AddPersistentListener([target, handler] {
            if (AccountApiTesting* component = target.Get()) (component->*handler)();
        });
    }
    // Starts with the stored tokens already shown; from then on the component's Update keeps the
    // label current. Two rows high because the text has two lines.
    account->tokensLabel = AddLabel(column, "TokensLabel", AccountApiTesting::TokensText(), 2 * ROW);
    account->imageUI = AddPicture(column, "ProfileImage", 240);
}

void BuildAnalyticsSection(Engine::SceneObject* column) {
    AddTitle(column, "Analytics");
    auto* analytics = column->AddComponent<AnalyticsApiTesting>();
    analytics->analyticsBaseAddress = Settings().analyticsBaseAddress;
    Engine::Ref<AnalyticsApiTesting> target = analytics;
    AddButton(column, "AnalyticsButton", AnalyticsApiTesting::BUTTON)->onClick.AddPersistentListener([target] {
        if (AnalyticsApiTesting* component = target.Get()) component->SendAnalyticsTestRequest();
    });
    // The load test starts with the panel; without a module name it sends to none.
    auto* spam = column->AddComponent<AnalyticsTestingLogSpam>();
    spam->_eventModuleName = Settings().loadTestModuleName;
    // Module and event name are filled or left empty together: without a module the event name is
    // empty too.
    spam->_eventName = spam->_eventModuleName.empty() ? std::string() : "load_test";
    spam->_eventCount = 20;
    // Index 0 is the lower end of the interval and index 1 the upper end.
    spam->_eventIntervalRange[0] = 0.05f;
    spam->_eventIntervalRange[1] = 0.5f;
    spam->_debugLog = true;
}

// Only hands controls to the bench: unlike the other sections it attaches no click listeners, so
// the bench component has to react to the buttons itself.
void BuildQrSection(Engine::SceneObject* column) {
    AddTitle(column, "QR bench");
    // The decoder and encoder sit on an object of their own, while the bench that uses them sits
    // on the column.
    Engine::SceneObject* holder = Kit::Node(column, "QRBench", {}, Cell::Size(-1, 0))->Object();
    holder->SetActive(true);
    auto* bench = column->AddComponent<QRScannerTesting>();
    bench->decodeController = holder->AddComponent<Engine::CodeDecodeController>();
    bench->encodeController = holder->AddComponent<Engine::CodeEncodeController>();
    bench->manualInputField = AddField(column, "ManualInput", "Text to encode");
    bench->fromManualInputFieldButton = AddButton(column, "FromTextButton", "From text");
    bench->fromGalleryButton = AddButton(column, "FromGalleryButton", "From gallery");
    bench->fromCameraButton = AddButton(column, "FromCameraButton", "From camera");
    bench->clearResultButton = AddButton(column, "ClearButton", "Clear");
    Engine::RectTransform* result = Kit::Panel(column, "Result", {.cell = Cell::Size(-1, 2 * ROW), .color = RESULT_BACKGROUND});
    bench->resultText = Kit::Label(result->Object(), "ResultText", {.place = Placement::Fill({24, 8}), .text = S::MESSAGE});
    bench->resultTextCopyButton = AddButton(column, "CopyButton", "Copy");
    bench->resultGraphic = AddPicture(column, "ResultImage", 480);
    bench->errorTexture = ErrorTexture();
    // The preview and the Cancel button are children of this panel, so the bench can treat the
    // camera view as one object through cameraViewRoot.
    Engine::SceneObject* camera =
        Kit::Panel(column, "CameraView", {.cell = Cell::Size(-1, 640), .color = RESULT_BACKGROUND})->Object();
    bench->cameraViewRoot = camera;
    bench->cameraPreview = Kit::Node(camera, "Preview", Placement::Fill({0, 60}))->Object()->AddComponent<Engine::RawImage>();
    bench->cancelFromCameraButton =
        Kit::PlainButton(camera, "CancelButton", {.place = Placement::Bottom(ROW), .background = S::LIGHT_BUTTON}, "Cancel");
}

void BuildPushSection(Engine::SceneObject* column) {
    AddTitle(column, "Push messages");
    auto* push = column->AddComponent<PushMessageTesting>();
    push->tokenInputField = AddField(column, "TokenInput", "Device token");
    Engine::Ref<PushMessageTesting> target = push;
    AddButton(column, "TokenButton", PushMessageTesting::TOKEN_BUTTON)->onClick.AddPersistentListener([target] {
        if (PushMessageTesting* component = target.Get()) component->DeliverPushToken();
    });
    // Three key and value pairs, numbered from 1 in names and placeholders: i = 0 makes DataKey1
    // and DataValue1. The component keeps them as pairs, so the two fields of a row must be added
    // together.
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i + 1);
        Engine::InputField* key = AddField(column, "DataKey" + n, "Data key " + n);
        Engine::InputField* value = AddField(column, "DataValue" + n, "Value " + n);
        push->dataFields.emplace_back(key, value);
    }
    AddButton(column, "MessageButton", PushMessageTesting::MESSAGE_BUTTON)->onClick.AddPersistentListener([target] {
        if (PushMessageTesting* component = target.Get()) component->DeliverPushMessage();
    });
}

void BuildCatalogSection(Engine::SceneObject* column) {
    AddTitle(column, "Catalogue viewer");
    auto* viewer = column->AddComponent<CatalogViewerTesting>();
    viewer->retailerIdField = AddField(column, "RetailerIdInput", "Retailer id");
    Engine::Ref<CatalogViewerTesting> target = viewer;
    AddButton(column, "CatalogViewerButton", CatalogViewerTesting::BUTTON)->onClick.AddPersistentListener([target] {
        if (CatalogViewerTesting* component = target.Get()) component->OpenCatalogViewer();
    });
}

// The canvas and the toggle belong to the root and everything else to the panel. That split lets
// the panel be hidden while the button that brings it back stays visible.
Engine::SceneObject* BuildDeveloperScene(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::SceneObject* root = Engine::RectTransform::Create("DeveloperTests", parent)->Object();
    root->AddComponent<Engine::Canvas>()->SetSortingOrder(DEVELOPER_CANVAS_SORTING_ORDER);
    Kit::Place(*Engine::RectTransform::Of(root), Placement::Fill());

    Engine::SceneObject* panel =
        Kit::Panel(root, "Panel", {.place = Placement::Fill(), .color = PANEL_BACKGROUND})->Object();
    Engine::ScrollRect* scroll =
        Kit::ScrollColumn(panel, "Scroll", {.place = Placement::Span({0, 0}, {1, 1}, {0, -ROW - 40}), .padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING}, .gap = S::SMALL_GAP, .mask = true});
    // Sections must add to the scroll content, not to the scroll object, for their rows to scroll.
    // The order of the calls below is the order in which the rows are added.
    Engine::SceneObject* column = scroll->Content()->Object();
    BuildAccountSection(column);
    BuildAnalyticsSection(column);
    BuildQrSection(column);
    BuildPushSection(column);
    BuildCatalogSection(column);

    // Shows and hides the panel, so that the app under it can be used.
    Engine::Ref<Engine::SceneObject> shown = panel;
    // Parented to the root: as a child of the panel it would vanish with it on the first click.
    // The listener flips the panel's own active flag, so no separate state has to be kept.
    Kit::PlainButton(root, "DeveloperToggle",
                     {.place = Placement::At({1, 0}, {200, ROW}, {-120, 70}), .background = S::FROSTED}, "DEV")
        ->onClick.AddPersistentListener([shown] {
            if (Engine::SceneObject* p = shown.Get()) p->SetActive(!p->ActiveSelf());
        });
    return root;
}

}  // namespace

// The settings are stored before the builder is registered, so a scene built at any time after
// this call finds them. Calling it again replaces the settings for scenes built later.
void RegisterDeveloperScreens(const DeveloperSettings& settings) {
    Settings() = settings;
    Engine::Resources::RegisterScreen(DEVELOPER_SCENE_PATH, BuildDeveloperScene);
}

}  // namespace Orvalis::Testing
