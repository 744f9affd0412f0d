/*
 * Drives a button with injected pointer input and direct presses, then checks the click count, the
 * selection state and the tint on its image. The fixture places one button and counts its clicks;
 * since tints fade over time, the colour tests run frames past the fade before comparing.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/input/InputFixture.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/widgets/Button.hpp"

using namespace Engine;

namespace {

class ButtonTest : public Testing::InputFixture {
protected:
    ButtonTest() {
        image = PlaceImage("Button", CanvasObject(), {100, 100, 200, 100});
        button = image->Object()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        driver->Step(1);
    }
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, TapClicksOnceAndOnlyWhileInteractable) {
    input->Tap(image->Object());
    EXPECT_EQ(clicks, 1);
    // Both routes are refused while not interactable: the tap and the direct Press leave the count
    // at 1.
    button->SetInteractable(false);
    input->Tap(image->Object());
    button->Press();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    button->Press();
    EXPECT_EQ(clicks, 2);
    // An inactive object refuses Press as well, even though the button is interactable again.
    image->Object()->SetActive(false);
    button->Press();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ColourTintFollowsTheStateOnUnscaledTime) {
    const Selectable::ColorBlock& colors = button->Colors();
    Time::SetTimeScale(0);  // tints still run: they are real-time
    // Runs a little past the fade, so that the exact colour comparisons see its end value.
    auto settle = [&] { driver->RunFor(colors.fadeDuration + 0.05); };
    EXPECT_EQ(image->RendererColor(), colors.normalColor);

    input->PointerMove(InputInjector::CentreOf(image->Object()));
    settle();
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(image->RendererColor(), colors.highlightedColor);

    input->PointerDown(InputInjector::CentreOf(image->Object()));
    EXPECT_NE(image->RendererColor(), colors.pressedColor) << "the tint fades, it does not jump";
    settle();
    EXPECT_EQ(image->RendererColor(), colors.pressedColor);

    input->PointerUp(InputInjector::CentreOf(image->Object()));
    settle();
    EXPECT_EQ(image->RendererColor(), colors.highlightedColor);

    // This point lies outside the button, which covers x 100 to 300 and y 100 to 200.
    input->PointerMove({900, 900});
    settle();
    EXPECT_EQ(image->RendererColor(), colors.normalColor);

    button->SetInteractable(false);
    settle();
    EXPECT_EQ(image->RendererColor(), colors.disabledColor);
    // The tint multiplies the drawing; the image's own colour is left to its owner.
    EXPECT_EQ(image->GetColor(), Color::White());
}

TEST_F(ButtonTest, GroupThatTurnsNonInteractableShowsTheDisabledTint) {
    // The group sits on the canvas above the button, whose own interactable flag stays untouched,
    // so the disabled state must come from the ancestor.
    auto* group = CanvasObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    driver->RunFor(0.2);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(image->RendererColor(), button->Colors().disabledColor);
    group->SetInteractable(true);
    driver->RunFor(0.2);
    EXPECT_EQ(image->RendererColor(), button->Colors().normalColor);
}

}  // namespace
