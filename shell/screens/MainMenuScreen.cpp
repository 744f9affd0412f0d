/*
 * Builds the main menu under one root: a camera, the coloured module boxes it draws, and a 2D
 * overlay with buttons and box labels. RegisterMainMenuScreens ties the builder to MAIN_MENU_PATH,
 * and AddMainMenuToMainScene queues a service that instantiates it while the main scene is being
 * built. PlaceOf is the one source of the layout: the boxes and the clips both take their resting
 * places from it, so they agree. Several links are plain names, such as clip paths, clip events
 * and module names, and have to match exactly.
 */
#include "shell/screens/MainMenuScreen.hpp"

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/ClipEventHandlers.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/BoxRenderer.hpp"
#include "engine/spatial/BoxCollider.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "engine/spatial/LayerMask.hpp"
#include "engine/spatial/Transform3D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/AspectRatioFitter.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "shell/controls/ProfileButtonControl.hpp"
#include "shell/localization/LocalizationToggleButton.hpp"
#include "shell/mainmenu/MainMenu.hpp"
#include "shell/mainmenu/MainMenuButton.hpp"
#include "shell/mainmenu/MainMenuCanvas.hpp"
#include "shell/mainmenu/MainMenuTileLabel.hpp"
#include "shell/screens/MainScene.hpp"

namespace Orvalis {

namespace {

using ApplicationManagement::Locale;
using ApplicationManagement::MainMenu::MainMenu;
using ApplicationManagement::MainMenu::MainMenuButton;
using ApplicationManagement::MainMenu::MainMenuCanvas;
using ApplicationManagement::MainMenu::MainMenuTileLabel;
using Nimbrel::UI::Controls::ButtonControl;

using Kit = Nimbrel::UI::Screens::ScreenKit;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::TextStyle;

constexpr Engine::Color BACKGROUND = StyleSheet::MENU_BACKGROUND;
constexpr Engine::Color ACCENT = StyleSheet::MENU_ACCENT;
constexpr TextStyle TILE_LABEL = StyleSheet::BODY.Bold().Aligned(Engine::TextAnchor::MiddleCenter).Coloured(StyleSheet::PANEL);
// The language toggle's halves, coloured by the toggle itself.
constexpr TextStyle TOGGLE_LABEL = StyleSheet::BUTTON.Coloured(Engine::Color::White());
constexpr float MENU_DEPTH = 12;  // distance of the module objects in front of the camera
constexpr Engine::Vector3 MODULE_SCALE{2.7f, 1.8f, 0.5f};

// Resting position, size and colour of one module box, relative to the Modules object.
struct ModulePlace {
    Engine::Vector3 position;
    Engine::Vector3 scale;
    Engine::Color color;
};

// Two columns of module objects, the converter alone and wider below them.
ModulePlace PlaceOf(int index) {
    // One colour per entry of MAIN_MENU_MODULES, in the same order. The index is not
    // range-checked, so a module added to that list needs a colour here too.
    static const Engine::Color COLORS[] = {{0.90f, 0.22f, 0.21f, 1}, {0.98f, 0.55f, 0.0f, 1}, {0.26f, 0.63f, 0.28f, 1},
                                           {0.12f, 0.53f, 0.90f, 1}, {0.37f, 0.21f, 0.69f, 1}, {0.0f, 0.54f, 0.48f, 1},
                                           {0.47f, 0.56f, 0.61f, 1}};
    // The seventh box is 5.8 wide, the 3.1 between the column centres plus one box width of 2.7,
    // so its edges line up with the two columns. Its y of -3.3 is what the row formula gives for
    // index 6: 3.0 - 2.1 * 3.
    if (index == 6) return {{0, -3.3f, MENU_DEPTH}, {5.8f, 1.5f, 0.5f}, COLORS[index]};
    // Even indexes go left, odd ones right, and the integer division gives the row: index 3 lands
    // at x 1.55 and y 3.0 - 2.1 * 1 = 0.9.
    float x = index % 2 == 0 ? -1.55f : 1.55f;
    float y = 3.0f - 2.1f * static_cast<float>(index / 2);
    return {{x, y, MENU_DEPTH}, MODULE_SCALE, COLORS[index]};
}

Engine::SceneObject* BuildModuleObject(Engine::SceneObject* parent, const std::string& moduleName, int index) {
    ModulePlace place = PlaceOf(index);
    Engine::SceneObject* object = Engine::SceneObject::Create(moduleName, parent);
    // The menu camera draws this layer alone, so a box left on another layer would not show up.
    object->SetLayer(MAIN_MENU_LAYER);
    auto* transform = object->AddComponent<Engine::Transform3D>();
    transform->SetLocalPosition(place.position);
    transform->SetLocalScale(place.scale);
    object->AddComponent<Engine::BoxCollider>();
    object->AddComponent<Engine::BoxRenderer>()->SetColor(place.color);
    // The same string names the object and the resource it opens; the clip paths and the label
    // loop in BuildMainMenu find the object by it.
    object->AddComponent<MainMenuButton>()->moduleResourceName = moduleName;
    return object;
}

// The intro drops the objects in one after another and asks for the notification gallery
// when it ends; the return clip ends with every object at rest (it is shown at its end).
void AddClips(Engine::ClipPlayer& player) {
    Engine::AnimationClip intro("MainMenu_1");
    Engine::AnimationClip back("MainMenu_2_Alt");
    for (int i = 0; i < static_cast<int>(std::size(MAIN_MENU_MODULES)); ++i) {
        ModulePlace place = PlaceOf(i);
        // Path from the object that holds the player down to the box, such as
        // Modules/OffersModule. Renaming the Modules object in BuildMainMenu means changing the
        // prefix here.
        std::string path = std::string("Modules/") + MAIN_MENU_MODULES[i];
        // Each box starts 0.1 s after the one before it and drops 9 units in 0.6 s. Index 1 goes
        // from y 12 at 0.1 s to y 3 at 0.7 s, and the last box lands at 1.2 s.
        float start = 0.1f * static_cast<float>(i);
        intro.AddTrack(Engine::AnimationTrack::LocalPosition(
            path, Engine::AnimationTrack::Axis::Y,
            Engine::AnimationCurve::EaseInOut(start, place.position.y + 9, start + 0.6f, place.position.y)));
        // Here the boxes move together, from depth 16 to 12 in half a second, with no stagger.
        back.AddTrack(Engine::AnimationTrack::LocalPosition(
            path, Engine::AnimationTrack::Axis::Z,
            Engine::AnimationCurve::EaseInOut(0, place.position.z + 4, 0.5f, place.position.z)));
    }
    Engine::AnimationEvent haptic;
    // The moment the second box lands, 0.1 + 0.6 s.
    haptic.time = 0.7f;
    haptic.functionName = "Haptic";
    haptic.intParameter = 0;
    intro.AddEvent(haptic);
    // Sits at the very end of the clip, 0.2 s after the last box has landed. If modules are added
    // or the drop is slowed, this time and the clip length have to move together.
    intro.AddEvent(1.4f, "NotificationPermissionRequest");
    intro.SetLength(1.4f);
    back.SetLength(0.5f);
    player.AddClip(std::move(intro));
    player.AddClip(std::move(back));
}

// The overlay's round buttons over the menu.
ButtonControl* BuildRoundButton(Engine::SceneObject* parent, const std::string& name, const std::string& glyph,
                                Engine::Vector2 anchor, Engine::Vector2 position) {
    // The position is counted from the anchor, so a button in the top right corner takes negative
    // values on both axes.
    return Kit::Button(parent, name,
                       {.place = Placement::At(anchor, {140, 140}, position),
                        .background = StyleSheet::FROSTED,
                        .label = StyleSheet::GLYPH,
                        .applyAppearanceChanges = false},
                       glyph);
}

// The signed-in user's picture in the button, the glyph while nobody is signed in.
Nimbrel::UI::Controls::ProfileButtonControl* BuildProfileButton(Engine::SceneObject* parent) {
    auto* button = Kit::Button<Nimbrel::UI::Controls::ProfileButtonControl>(
        parent, "ProfileButton",
        {.place = Placement::At({0, 1}, {140, 140}, {118, -118}),
         .background = StyleSheet::FROSTED,
         .label = StyleSheet::GLYPH,
         .applyAppearanceChanges = false},
        "\u263A");
    // The glyph's object becomes the indicator; the label reference is tested first because it can
    // be null.
    if (Engine::Text* glyph = button->text.Get()) button->indicatorGO = glyph->Object();
    // The mask cuts the picture to the button's inner area, so one that is not square cannot spill
    // over the edge.
    Engine::RectTransform* mask = Kit::Node(button->Object(), "ProfileImageMask", Placement::Fill({10, 10}));
    mask->Object()->AddComponent<Engine::RectMask2D>();
    Engine::Image* picture = Kit::Image(mask->Object(), "ProfileImage", {.place = Placement::Fill(), .preserveAspect = true});
    button->profileImage = picture;
    button->profileImageAspectRatioFitter = picture->Object()->AddComponent<Engine::AspectRatioFitter>();
    button->profileImageMask = mask->Object();
    // Hidden from the start, so a new button shows its glyph and not an empty picture.
    mask->Object()->SetActive(false);
    return button;
}

// The hook sits in a function-local static, created on the first call, so it can be set during
// start-up whatever the order of static initialisation. It starts empty, which means no badge.
std::function<void(Engine::SceneObject*)>& InboxButtonBadge() {
    static std::function<void(Engine::SceneObject*)> addBadge;
    return addBadge;
}

// The whole frame is one button. The two halves are pictures with labels, handed to the toggle
// together with the locale each stands for.
LocalizationToggleButton* BuildLanguageToggle(Engine::SceneObject* parent) {
    Engine::RectTransform* rect =
        Kit::Panel(parent, "LanguageToggle",
                   {.place = Placement::At({0.5f, 0}, {280, 96}, {0, 130}), .color = StyleSheet::FROSTED});
    auto* frame = rect->Object()->GetComponent<Engine::Image>();
    auto* toggle = rect->Object()->AddComponent<LocalizationToggleButton>();
    toggle->button = rect->Object()->AddComponent<Engine::Button>();
    toggle->button->SetTargetGraphic(frame);
    toggle->normalColor = {1, 1, 1, 1};
    toggle->activeColor = ACCENT;
    const std::pair<Locale, const char*> halves[] = {{Locale::HR, "HR"}, {Locale::EN, "EN"}};
    for (int i = 0; i < 2; ++i) {
        // Half 0 covers 0 to 0.5 of the width and half 1 covers 0.5 to 1.
        float left = 0.5f * static_cast<float>(i);
        Engine::Image* background = Kit::Image(rect->Object(), halves[i].second,
                                               {.place = Placement::Span({left, 0}, {left + 0.5f, 1}, {-8, -8})});
        Engine::Text* text = Kit::Label(background->Object(), "Label",
                                        {.place = Placement::Fill(), .text = TOGGLE_LABEL}, halves[i].second);
        toggle->options.push_back({halves[i].first, background, text});
    }
    return toggle;
}

// The module's name over its 3D object; it takes no taps, so they still reach the object.
void BuildTileLabel(Engine::SceneObject* parent, Engine::SceneObject* tile, Engine::Camera3D* menuCamera, int index) {
    // Index 6 gets the wide label because its box spans both columns. The label starts at the
    // lower left corner without an offset; the component added next is given the box and the
    // camera.
    Engine::Text* text = Kit::Label(parent, tile->Name() + "Label",
                                    {.place = Placement::At({0, 0}, {index == 6 ? 700.f : 340.f, 200}),
                                     .text = TILE_LABEL});
    auto* label = text->Object()->AddComponent<MainMenuTileLabel>();
    label->text = text;
    label->rect = Engine::RectTransform::Of(text->Object());
    label->tile = Engine::Transform3D::Of(tile);
    label->menuCamera = menuCamera;
    // The entry follows the object's name, as in MainMenu.CatalogsModule, so renaming a module
    // changes it too.
    label->entry = std::string("MainMenu.") + tile->Name();
}

MainMenuCanvas* BuildOverlay(Engine::SceneObject* parent) {
    Engine::SceneObject* root = Kit::Node(parent, "MainMenuCanvas")->Object();
    // Well below the main scene's default of 100 for the windows canvas and 99 for onboarding, so
    // both cover this overlay.
    root->AddComponent<Engine::Canvas>()->SetSortingOrder(10);
    auto* overlay = root->AddComponent<MainMenuCanvas>();
    overlay->canvasGroup = root->AddComponent<Engine::CanvasGroup>();

    overlay->logoButton = Kit::PlainButton(root, "Logo",
                                           {.place = Placement::At({0.5f, 1}, {460, 140}, {0, -118}),
                                            .background = {1, 1, 1, 0},
                                            .label = StyleSheet::LOGO},
                                           "Orvalis");
    overlay->profileButton = BuildProfileButton(root);
    overlay->inboxButton = BuildRoundButton(root, "InboxButton", "\u2709", {1, 1}, {-118, -118});
    // Calling an empty std::function throws, so the hook is tested first. A hook set after this
    // point does not reach this button.
    if (InboxButtonBadge()) InboxButtonBadge()(overlay->inboxButton->Object());
    overlay->languageToggle = BuildLanguageToggle(root)->Object();
    return overlay;
}

Engine::SceneObject* BuildMainMenu(Engine::SceneObject* parent) {
    Engine::BuildScope scope;

    Engine::SceneObject* root = Engine::SceneObject::Create("MainMenu", parent);
    root->AddComponent<Engine::Transform3D>();
    // The clips can be added before the boxes exist because they refer to them by path.
    AddClips(*root->AddComponent<Engine::ClipPlayer>());
    auto* menu = root->AddComponent<MainMenu>();

    Engine::SceneObject* cameraObject = Engine::SceneObject::Create("MenuCamera", root);
    cameraObject->AddComponent<Engine::Transform3D>();
    auto* menuCamera = cameraObject->AddComponent<Engine::Camera3D>();
    menuCamera->SetCullingMask(Engine::LayerMask::Bit(MAIN_MENU_LAYER));
    menuCamera->SetBackgroundColor(BACKGROUND);
    menu->menuCamera = menuCamera;

    Engine::SceneObject* modules = Engine::SceneObject::Create("Modules", root);
    modules->AddComponent<Engine::Transform3D>();
    for (int i = 0; i < static_cast<int>(std::size(MAIN_MENU_MODULES)); ++i)
        menu->buttons.emplace_back(
            BuildModuleObject(modules, MAIN_MENU_MODULES[i], i)->GetComponent<MainMenuButton>());

    MainMenuCanvas* overlay = BuildOverlay(root);
    menu->menuCanvas = overlay;
    // Under the overlay's buttons, so that they stay on top.
    Engine::SceneObject* labels = Kit::Node(overlay->Object(), "TileLabels", Placement::Fill())->Object();
    labels->SetSiblingIndex(0);
    // Runs after the boxes and the camera are made, since each label needs both. The lookup relies
    // on the boxes carrying their module names.
    for (int i = 0; i < static_cast<int>(std::size(MAIN_MENU_MODULES)); ++i)
        BuildTileLabel(labels, modules->Find(MAIN_MENU_MODULES[i]), menuCamera, i);

    return root;
}

}  // namespace

void RegisterMainMenuScreens() {
    Engine::LayerMask::SetLayerName(MAIN_MENU_LAYER, MAIN_MENU_LAYER_NAME);
    // This name and Haptic are the ones AddClips writes into the intro's events; a spelling that
    // differs on either side would leave the event without its handler.
    Engine::ClipEventHandlers::Register<MainMenu>("NotificationPermissionRequest", &MainMenu::NotificationPermissionRequest);
    Engine::ClipEventHandlers::Register<MainMenu>("Haptic", &MainMenu::Haptic);
    Engine::ClipEventHandlers::Register<MainMenu>("ContinuousHaptic_Start", &MainMenu::ContinuousHaptic_Start);
    Engine::Resources::RegisterScreen(MAIN_MENU_PATH, BuildMainMenu);
}

// Replaces an earlier hook. A menu already built keeps what it has; passing an empty function
// leaves menus built later without a badge.
void SetInboxButtonBadge(std::function<void(Engine::SceneObject* inboxButton)> addBadge) {
    InboxButtonBadge() = std::move(addBadge);
}

// The registration happens at once, but the menu is made when BuildMainScene runs the services, in
// the order they were added. Call this before the parts go to RegisterShellScreens, which keeps
// its own set.
void AddMainMenuToMainScene(MainSceneParts& parts) {
    RegisterMainMenuScreens();
    parts.services.push_back(
        [](MainSceneContext& context) { Engine::Resources::Instantiate(std::string(MAIN_MENU_PATH), context.root); });
}

}  // namespace Orvalis
