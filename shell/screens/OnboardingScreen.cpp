#include "shell/screens/OnboardingScreen.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SetDirty.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UIGradient.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/LayoutElement.hpp"
#include "engine/ui/widgets/Button.hpp"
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

constexpr float DOT_SIZE = 28;

std::shared_ptr<Engine::Sprite> DotSprite() {
    static constexpr int SIZE = 32;
    auto texture = std::make_shared<Engine::Texture2D>(SIZE, SIZE);
    float r = SIZE / 2.f;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            texture->SetPixel(x, y, {1, 1, 1, std::clamp(r - std::hypot(x + 0.5f - r, y + 0.5f - r), 0.f, 1.f)});
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

Engine::RectTransform* Stretched(const std::string& name, Engine::SceneObject* parent) {
    Engine::RectTransform* rect = Engine::RectTransform::Create(name, parent);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

Engine::RectTransform* Marker(const std::string& name, Engine::SceneObject* parent, float x) {
    Engine::RectTransform* rect = Engine::RectTransform::Create(name, parent);
    rect->SetSizeDelta({ONBOARDING_SLIDE_WIDTH, ONBOARDING_SLIDE_HEIGHT});
    rect->SetAnchoredPosition({x, 0});
    return rect;
}

Engine::SceneObject* BuildSlide(Engine::SceneObject* parent) {
    Engine::RectTransform* rect = Engine::RectTransform::Create("Slide", parent);
    rect->SetSizeDelta({ONBOARDING_SLIDE_WIDTH, ONBOARDING_SLIDE_HEIGHT});
    Engine::RectTransform* picture = Stretched("Picture", rect->Object());
    picture->SetOffsetMin({60, 0});
    picture->SetOffsetMax({-60, 0});
    auto* image = picture->Object()->AddComponent<Engine::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    rect->Object()->AddComponent<PermissionOnboardingSlide>()->_slideImage = image;
    return rect->Object();
}

Engine::SceneObject* BuildSlideIndicator(Engine::SceneObject* parent) {
    Engine::RectTransform* rect = Engine::RectTransform::Create("SlideIndicator", parent);
    rect->SetSizeDelta({DOT_SIZE, DOT_SIZE});
    auto* element = rect->Object()->AddComponent<Engine::LayoutElement>();
    element->SetPreferredWidth(DOT_SIZE);
    element->SetPreferredHeight(DOT_SIZE);
    auto* dot = rect->Object()->AddComponent<PermissionOnboardingSlideIndicator>();
    std::shared_ptr<Engine::Sprite> sprite = DotSprite();
    auto look = [&](const char* name, Engine::Color color) {
        Engine::RectTransform* part = Stretched(name, rect->Object());
        auto* image = part->Object()->AddComponent<Engine::Image>();
        image->SetSprite(sprite);
        image->SetColor(color);
        image->SetRaycastTarget(false);
        return part->Object();
    };
    dot->_selectedImageGO = look("Selected", {1, 1, 1, 1});
    dot->_unselectedImageGO = look("Unselected", {1, 1, 1, 0.4f});
    dot->SetSelected(false);
    return rect->Object();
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
    manager->_slideResource = ONBOARDING_SLIDE_PATH;
    manager->_slideIndicatorResource = ONBOARDING_SLIDE_INDICATOR_PATH;

    Engine::RectTransform* canvasRect = Engine::RectTransform::Create("OnboardingCanvas", root);
    auto* canvas = canvasRect->Object()->AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(canvasSortingOrder);
    manager->_permissionOnboardingCanvas = canvas;

    // The background covers the screen, takes every tap meant for what lies below, and the swipes.
    Engine::RectTransform* background = Stretched("Background", canvasRect->Object());
    background->Object()->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 1});
    manager->_backgroundImageGradient = background->Object()->AddComponent<Engine::UIGradient>();
    manager->_backgroundImageSetDirty = background->Object()->AddComponent<Engine::SetDirty>();
    manager->_swipeController = background->Object()->AddComponent<PermissionOnboardingSwipeController>();

    Engine::RectTransform* carousel = Engine::RectTransform::Create("Carousel", canvasRect->Object());
    carousel->SetSizeDelta({ONBOARDING_SLIDE_WIDTH, ONBOARDING_SLIDE_HEIGHT});
    carousel->SetAnchoredPosition({0, 120});
    manager->_slideRootPosCenter = Marker("SlideRootPosCenter", carousel->Object(), 0);
    manager->_slideRootPosRight = Marker("SlideRootPosRight", carousel->Object(), ONBOARDING_SLIDE_WIDTH);
    manager->_slideRootPosOriginal = Marker("SlideRootPosOriginal", carousel->Object(), ONBOARDING_SLIDE_WIDTH);
    manager->_slideRoot = Marker("SlideRoot", carousel->Object(), ONBOARDING_SLIDE_WIDTH);

    Engine::RectTransform* dots = Engine::RectTransform::Create("SlideIndicators", canvasRect->Object());
    dots->SetAnchors({0.5f, 0}, {0.5f, 0});
    dots->SetSizeDelta({600, DOT_SIZE});
    dots->SetAnchoredPosition({0, 330});
    auto* row = dots->Object()->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(20);
    row->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    manager->_slideIndicatorRoot = dots;

    Engine::RectTransform* next = Engine::RectTransform::Create("NextButton", canvasRect->Object());
    next->SetAnchors({0.5f, 0}, {0.5f, 0});
    next->SetSizeDelta({420, 130});
    next->SetAnchoredPosition({0, 170});
    auto* nextImage = next->Object()->AddComponent<Engine::Image>();
    nextImage->SetColor({1, 1, 1, 0.92f});
    auto* button = next->Object()->AddComponent<Engine::Button>();
    button->SetTargetGraphic(nextImage);
    auto* label = Stretched("Label", next->Object())->Object()->AddComponent<Engine::Text>();
    label->SetText("\u2192");
    label->SetFontSize(64);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor({0.13f, 0.13f, 0.13f, 1});
    label->SetRaycastTarget(false);
    manager->_nextButton = button;
    next->Object()->SetActive(false);

    canvas->SetEnabled(false);
    canvasRect->Object()->SetActive(false);
    return root;
}

}  // namespace Orvalis
