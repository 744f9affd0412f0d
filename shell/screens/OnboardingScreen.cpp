/*
 * Builds the onboarding carousel and registers the two pieces it is filled with, a slide and a
 * dot. BuildOnboardingManager creates the manager on an object that stays active and puts the
 * visible parts on a child layer that starts switched off. It then hands the manager direct
 * references to the canvas, markers, dot row, button and swipe controller. The manager gets the
 * slide and the dot as resource paths, so RegisterOnboardingScreens has to run before they are
 * first loaded.
 */
#include "shell/screens/OnboardingScreen.hpp"

#include <memory>
#include <string>

#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SetDirty.hpp"
#include "engine/ui/UIGradient.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"
#include "shell/onboarding/PermissionOnboardingSlide.hpp"
#include "shell/onboarding/PermissionOnboardingSlideIndicator.hpp"
#include "shell/onboarding/PermissionOnboardingSwipeController.hpp"

namespace Orvalis {

namespace {

using PermissionOnboarding::OnboardingManagerSingleton;
using PermissionOnboarding::PermissionOnboardingSlide;
using PermissionOnboarding::PermissionOnboardingSlideIndicator;
using PermissionOnboarding::PermissionOnboardingSwipeController;

using Kit = Nimbrel::UI::Screens::ScreenKit;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::StyleSheet;

constexpr float DOT_SIZE = 28;
constexpr Placement SLIDE = Placement::Sized({ONBOARDING_SLIDE_WIDTH, ONBOARDING_SLIDE_HEIGHT});

// An empty node the size of a slide, moved x to the side of its parent's centre; it serves as a
// position to move to or as a holder.
Engine::RectTransform* Marker(const std::string& name, Engine::SceneObject* parent, float x) {
    return Kit::Node(parent, name, Placement::Sized(SLIDE.size, {x, 0}));
}

Engine::SceneObject* BuildSlide(Engine::SceneObject* parent) {
    Engine::SceneObject* root = Kit::Node(parent, "Slide", SLIDE)->Object();
    Engine::Image* picture =
        Kit::Image(root, "Picture", {.place = Placement::Fill({60, 0}), .preserveAspect = true});
    // The slide component finds its picture through this reference, so it has to be set on each
    // slide built.
    root->AddComponent<PermissionOnboardingSlide>()->_slideImage = picture;
    return root;
}

Engine::SceneObject* BuildSlideIndicator(Engine::SceneObject* parent) {
    Engine::SceneObject* root =
        Kit::Node(parent, "SlideIndicator", Placement::Sized({DOT_SIZE, DOT_SIZE}), Cell::Size(DOT_SIZE, DOT_SIZE))
            ->Object();
    auto* dot = root->AddComponent<PermissionOnboardingSlideIndicator>();
    // One disc sprite is shared by both looks, which differ only in opacity: full white against 40
    // percent.
    std::shared_ptr<Engine::Sprite> sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(32);
    auto look = [&](const char* name, Engine::Color color) {
        return Kit::Image(root, name, {.place = Placement::Fill(), .color = color, .sprite = sprite})->Object();
    };
    dot->_selectedImageGO = look("Selected", {1, 1, 1, 1});
    dot->_unselectedImageGO = look("Unselected", {1, 1, 1, 0.4f});
    // Both images are active when created, so without this call the two looks would lie on top of
    // each other until the dot is first set.
    dot->SetSelected(false);
    return root;
}

}  // namespace

void RegisterOnboardingScreens() {
    Engine::Resources::RegisterScreen(ONBOARDING_SLIDE_PATH, BuildSlide);
    Engine::Resources::RegisterScreen(ONBOARDING_SLIDE_INDICATOR_PATH, BuildSlideIndicator);
}

Engine::SceneObject* BuildOnboardingManager(Engine::SceneObject* parent, int canvasSortingOrder) {
    Engine::BuildScope scope;
    Engine::SceneObject* root = Engine::SceneObject::Create("OnboardingManager", parent);
    auto* manager = root->AddComponent<OnboardingManagerSingleton>();
    manager->_defaultGradientColor1 = {0.10f, 0.46f, 0.82f, 1};
    manager->_defaultGradientColor2 = {0.36f, 0.16f, 0.60f, 1};
    // The same constants are used for the registration above, so the paths cannot drift apart.
    manager->_slideResource = ONBOARDING_SLIDE_PATH;
    manager->_slideIndicatorResource = ONBOARDING_SLIDE_INDICATOR_PATH;

    Engine::SceneObject* layer = Kit::Node(root, "OnboardingCanvas")->Object();
    auto* canvas = layer->AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(canvasSortingOrder);
    manager->_permissionOnboardingCanvas = canvas;

    // The background covers the screen, takes every tap meant for what lies below, and the swipes.
    Engine::SceneObject* background =
        Kit::Panel(layer, "Background", {.place = Placement::Fill(), .color = StyleSheet::PANEL})->Object();
    manager->_backgroundImageGradient = background->AddComponent<Engine::UIGradient>();
    manager->backgroundImageSetDirty = background->AddComponent<Engine::SetDirty>();
    // Sits on the background because that is the graphic the pointer events hit. It starts
    // disabled and ignores swipes until the manager enables it.
    manager->_swipeController = background->AddComponent<PermissionOnboardingSwipeController>();

    Engine::SceneObject* carousel = Kit::Node(layer, "Carousel", Placement::Sized(SLIDE.size, {0, 120}))->Object();
    // The markers and the slide root share one parent, so their positions can be compared and
    // copied directly. The centre is at 0; the other two markers and the slide root start one
    // slide width to the right, so the first slide can come in from the side.
    manager->_slideRootPosCenter = Marker("SlideRootPosCenter", carousel, 0);
    manager->_slideRootPosRight = Marker("SlideRootPosRight", carousel, ONBOARDING_SLIDE_WIDTH);
    manager->_slideRootPosOriginal = Marker("SlideRootPosOriginal", carousel, ONBOARDING_SLIDE_WIDTH);
    manager->_slideRoot = Marker("SlideRoot", carousel, ONBOARDING_SLIDE_WIDTH);

    // The dots keep their own size and are centred in the row. Twelve of them need 12 * 28 + 11 *
    // 20 = 556 of the 600 units; thirteen would need 604 and run over.
    auto* dots = Kit::Row(layer, "SlideIndicators",
                          {.place = Placement::At({0.5f, 0}, {600, DOT_SIZE}, {0, 330}),
                           .gap = 20,
                           .alignment = Engine::TextAnchor::MiddleCenter,
                           .expandWidth = false,
                           .expandHeight = false});
    manager->_slideIndicatorRoot = Engine::RectTransform::Of(dots->Object());

    manager->_nextButton = Kit::PlainButton(layer, "NextButton",
                                            {.place = Placement::At({0.5f, 0}, {420, 130}, {0, 170}),
                                             .background = {1, 1, 1, 0.92f},
                                             .label = StyleSheet::GLYPH},
                                            "\u2192");
    // Hidden until the manager shows it, so a carousel that has just opened has no button yet.
    manager->_nextButton->Object()->SetActive(false);

    // The canvas and its layer are both off at the start, so both have to be switched on before
    // anything shows. The manager is on the root above them and is not deactivated with the layer.
    canvas->SetEnabled(false);
    layer->SetActive(false);
    return root;
}

}  // namespace Orvalis
