// Buttons: module colours, the disabled tint and the remembered colour, the active and default
// sprite styles, and the icon.
#include <gtest/gtest.h>

#include "tests/framework/controls/ControlFixture.hpp"

namespace {

using namespace ControlTesting;

class ButtonControlTest : public ControlFixture {};

// MakeButton's build scope has closed by the time it returns, so the button is already awake and
// coloured without a driver step.
TEST_F(ButtonControlTest, ButtonMadeWhileAModuleIsOpenTakesItsColourAtOnce) {
    StartApp();
    app->OpenModule("RedModule");
    ButtonControl* button = MakeButton();
    EXPECT_EQ(button->BackgroundColor(), RED);
}

// The colour changes when a module opens; closing one leaves the last module's colour in place.
TEST_F(ButtonControlTest, ButtonMadeOnTheMainMenuKeepsItsColourUntilAModuleOpens) {
    StartApp();
    ButtonControl* button = MakeButton();
    EXPECT_EQ(button->BackgroundColor(), OWN);
    app->OpenModule("BlueModule");
    EXPECT_EQ(button->BackgroundColor(), BLUE);
    app->CloseModule();
    EXPECT_EQ(button->BackgroundColor(), BLUE) << "closing a module changes nothing";
    app->OpenModule("RedModule");
    EXPECT_EQ(button->BackgroundColor(), RED);
}

// The option switches off only the following of modules. SetAppearance called on the control
// itself still applies.
TEST_F(ButtonControlTest, ButtonsThatDoNotFollowModulesTakeOnlyAppearancesGivenDirectly) {
    StartApp();
    ButtonControl* button = MakeButton({.applyAppearanceChanges = false});
    app->OpenModule("RedModule");
    EXPECT_EQ(button->BackgroundColor(), OWN);
    button->SetAppearance(Appearance{BLUE, BLUE});
    EXPECT_EQ(button->BackgroundColor(), BLUE);
}

// The order matters: the button is made before the controller exists and does not pick it up
// afterwards, so a later module leaves its colour alone.
TEST_F(ButtonControlTest, WithoutAnApplicationControllerAButtonNeverTakesModuleColours) {
    ButtonControl* button = MakeButton();
    StartApp();
    app->OpenModule("RedModule");
    EXPECT_EQ(button->BackgroundColor(), OWN);
}

// A window sets up the buttons of its forms when it wakes, before the buttons themselves do.
TEST_F(ButtonControlTest, ColoursGivenBeforeTheButtonWakesAreKept) {
    StartApp();
    ButtonControl* disabledFirst = nullptr;
    ButtonControl* themedFirst = nullptr;
    {
        // Holds back the waking of both buttons until the block ends, so the calls inside reach
        // controls that have not woken yet. MakeButton opens a scope of its own inside this one,
        // which does not wake them early.
        Engine::BuildScope scope;
        disabledFirst = MakeButton({.applyAppearanceChanges = false, .applyDisabledColor = true});
        themedFirst = MakeButton({.applyAppearanceChanges = false, .applyDisabledColor = true});
        disabledFirst->SetInteractable(false);
        themedFirst->SetAppearance(Appearance{BLUE, BLUE});
        // The appearance comes before the disabling here, so blue must be remembered beneath the
        // tint and come back on enabling.
        themedFirst->SetInteractable(false);
    }
    EXPECT_EQ(disabledFirst->BackgroundColor(), GREY_TINT);
    disabledFirst->SetInteractable(true);
    EXPECT_EQ(disabledFirst->BackgroundColor(), OWN) << "not the tint it woke with";
    themedFirst->SetInteractable(true);
    EXPECT_EQ(themedFirst->BackgroundColor(), BLUE);
}

// The tint replaces the image's colour on screen, so the control has to remember the original in
// order to restore it.
TEST_F(ButtonControlTest, ReEnablingBeforeAnyModuleRestoresTheButtonsOwnColour) {
    StartApp();
    ButtonControl* button = MakeButton({.applyDisabledColor = true});
    button->SetInteractable(false);
    EXPECT_EQ(button->BackgroundColor(), GREY_TINT);
    EXPECT_FALSE(button->Interactable());
    button->SetInteractable(true);
    EXPECT_EQ(button->BackgroundColor(), OWN) << "not white: the resource's colour is what it had";
}

// A colour that arrives while the button is disabled is remembered, not shown: grey stays until
// enabling reveals red, and disabling again brings back grey.
TEST_F(ButtonControlTest, AModuleOpeningKeepsTheDisabledTintAndShowsItsColourWhenEnabled) {
    StartApp();
    ButtonControl* button = MakeButton({.applyDisabledColor = true});
    button->SetInteractable(false);
    app->OpenModule("RedModule");
    EXPECT_EQ(button->BackgroundColor(), GREY_TINT);
    button->SetInteractable(true);
    EXPECT_EQ(button->BackgroundColor(), RED);
    button->SetInteractable(false);
    EXPECT_EQ(button->BackgroundColor(), GREY_TINT);
}

TEST_F(ButtonControlTest, WithoutTheDisabledColourInteractabilityNeverTints) {
    StartApp();
    app->OpenModule("RedModule");
    ButtonControl* button = MakeButton();
    button->SetInteractable(false);
    EXPECT_EQ(button->BackgroundColor(), RED);
    // From here the flag is changed without the tinting path. Even with the disabled colour turned
    // on, the background stays red, while the wrapped engine button does become non-interactable.
    button->SetInteractableFlag(true);
    button->SetApplyDisabledColor(true);
    button->SetInteractableFlag(false);
    EXPECT_EQ(button->BackgroundColor(), RED) << "the flag alone never tints";
    EXPECT_FALSE(button->button->Interactable());
}

// The module is open before the button is made, so an appearance is there to be applied when it
// wakes. With no image to colour, the remembered colour keeps its white default.
TEST_F(ButtonControlTest, ButtonWithoutAnImageIgnoresAppearances) {
    StartApp();
    app->OpenModule("RedModule");
    ButtonControl* button = MakeButton({.withImage = false});
    EXPECT_EQ(button->RememberedColor(), Engine::Color::White()) << "no image: the remembered colour stays";
}

// With no active sprite set, swapping would have nothing to show, so the image keeps its own
// sprite in both directions.
TEST_F(ButtonControlTest, SetActiveWithoutAnActiveSpriteChangesOnlyTheFlag) {
    ButtonControl* button = MakeButton();
    auto own = MakeSprite("own");
    button->image->SetSprite(own);
    button->SetActive(true);
    EXPECT_TRUE(button->IsActive());
    EXPECT_EQ(button->image->GetSprite(), own);
    button->SetActive(false);
    EXPECT_FALSE(button->IsActive());
    EXPECT_EQ(button->image->GetSprite(), own);
}

// The default look is taken once. The sprite "later", put on the image while the button is active,
// is therefore dropped on deactivation in favour of "before".
TEST_F(ButtonControlTest, FirstSetActiveCapturesTheSpriteShownThenAsTheDefaultLook) {
    ButtonControl* button = MakeButton();
    auto active = MakeSprite("active");
    auto before = MakeSprite("before");
    auto later = MakeSprite("later");
    button->activeStyle.Sprite = active;
    button->image->SetSprite(before);
    button->SetActive(true);
    EXPECT_EQ(button->image->GetSprite(), active);
    button->image->SetSprite(later);
    button->SetActive(false);
    EXPECT_EQ(button->image->GetSprite(), before) << "the default look was captured at the first call";
    button->SetActive(true);
    EXPECT_EQ(button->image->GetSprite(), active);
}

// A null icon deactivates the icon's object but does not clear the image, so the old sprite is
// still assigned while hidden.
TEST_F(ButtonControlTest, SetIconShowsASpriteAndHidesWithoutOneKeepingTheOldSprite) {
    ButtonControl* button = MakeButton({.withIcon = true});
    auto sprite = MakeSprite("icon");
    button->SetIcon(sprite);
    EXPECT_TRUE(button->icon->Object()->ActiveSelf());
    EXPECT_EQ(button->icon->GetSprite(), sprite);
    button->SetIcon(nullptr);
    EXPECT_FALSE(button->icon->Object()->ActiveSelf());
    EXPECT_EQ(button->icon->GetSprite(), sprite);
}

TEST_F(ButtonControlTest, ADestroyedButtonLeavesTheModuleAnnouncements) {
    StartApp();
    std::size_t before = app->OnModuleOpened.Count();
    ButtonControl* button = MakeButton();
    EXPECT_EQ(app->OnModuleOpened.Count(), before + 1);
    Engine::Destroy(button->Object());
    // The destroyed button has left the listener list once this step has run.
    driver->Step();
    EXPECT_EQ(app->OnModuleOpened.Count(), before);
    // Opening a module now would call into the destroyed button if its subscription were still
    // there.
    app->OpenModule("RedModule");
}

// The listener is added through the control but fired by the engine button. The second press comes
// after the flag is cleared and does not count, so one click remains.
TEST_F(ButtonControlTest, ClicksReachTheListenersOfTheWrappedButton) {
    ButtonControl* button = MakeButton();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    button->button->Press();
    button->SetInteractableFlag(false);
    button->button->Press();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
