// Toggles: the look that follows the state, silent sets, module colours, the values kept on a
// toggle, the multi-state toggle's cycle and cross-fade, and the text control.
#include <gtest/gtest.h>

#include <optional>

#include "framework/controls/MultiStateToggleControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "tests/framework/controls/ControlFixture.hpp"

namespace {

using namespace ControlTesting;
using Nimbrel::UI::Controls::MultiStateToggleControl;
using Nimbrel::UI::Controls::TextControl;

// Settings for MakeToggle, meant for designated initialisers so that a test names only what
// differs from the plain case. stateImages and crossFade are read only when the control is a
// MultiStateToggleControl; on a plain toggle they change nothing.
struct ToggleOptions {
    bool withBackground = true;
    bool secondLook = false;
    bool specialUseCase = false;
    int stateImages = 0;
    float crossFade = 0;
};

class ToggleControlTest : public ControlFixture {
protected:
    // Builds the whole object tree and wires the control by hand while the build scope is open;
    // the scope closes only on return, after the last field and listener are set. The starting
    // colours are picked so that a test can tell a written value from an untouched one: the
    // background alpha of 0.8 is neither the 1 of the on state nor the 0.5 of the off state.
    template <class T = ToggleControl>
    T* MakeToggle(const ToggleOptions& options = {}) {
        Engine::BuildScope scope;
        Engine::SceneObject* object = Engine::RectTransform::Create("Toggle", nullptr)->Object();
        auto* control = object->AddComponent<T>();
        control->toggle = object->AddComponent<Engine::Toggle>();
        target = object->AddComponent<Engine::Image>();
        control->toggle->SetTargetGraphic(target);
        Engine::SceneObject* checkObject = Engine::RectTransform::Create("Check", object)->Object();
        check = checkObject->AddComponent<Engine::Image>();
        control->toggle->SetGraphic(check);
        Engine::SceneObject* label = Engine::RectTransform::Create("Label", object)->Object();
        control->text = label->AddComponent<Engine::Text>();
        // Mid grey is neither black nor white, so a label that the control has recoloured can be
        // told from one it left alone.
        control->text->SetColor({0.5f, 0.5f, 0.5f, 1});
        if (options.withBackground) {
            Engine::SceneObject* bg = Engine::RectTransform::Create("Background", object)->Object();
            control->backgroundImage = bg->AddComponent<Engine::Image>();
            control->backgroundImage->SetColor({0.2f, 0.4f, 0.6f, 0.8f});
        }
        control->applyAppearanceChangesToBackgroundImage2 = options.secondLook;
        control->specialUseCase = options.specialUseCase;
        // Decided at compile time, so the multi-state members are not touched when the template is
        // built for another control type.
        if constexpr (std::is_same_v<T, MultiStateToggleControl>) {
            control->_crossFadeTimer = options.crossFade;
            for (int i = 0; i < options.stateImages; ++i) {
                Engine::SceneObject* state = Engine::RectTransform::Create("State" + std::to_string(i), object)->Object();
                auto* stateImage = state->AddComponent<Engine::Image>();
                // Only image 0 starts visible, in step with a control that begins in state 0.
                stateImage->SetRendererAlpha(i == 0 ? 1.f : 0.f);
                control->_stateImageList.emplace_back(stateImage);
            }
        }
        // The listener keeps a pointer to the fixture's counter, and it is added last, so changes
        // raised during the wiring above are not counted.
        int* counter = &valueChanges;
        control->OnValueChanged().AddListener([counter](bool) { ++*counter; });
        return control;
    }
    static float BackgroundAlpha(ToggleControl* t) { return t->backgroundImage->GetColor().a; }

    // Both pointers are overwritten by each MakeToggle call and so belong to the toggle built
    // last.
    Engine::Image* target = nullptr;
    Engine::Image* check = nullptr;
    int valueChanges = 0;
};

// The look has to follow without the event: alpha goes from 0.8 to 1 when on and to 0.5 when off,
// while the listener count stays at zero.
TEST_F(ToggleControlTest, SilentSetsShowTheStateOnTheBackgroundAndRaiseNothing) {
    ToggleControl* toggle = MakeToggle();
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FLOAT_EQ(BackgroundAlpha(toggle), 1.f);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FLOAT_EQ(BackgroundAlpha(toggle), 0.5f);
    EXPECT_EQ(toggle->backgroundImage->GetColor().r, 0.2f) << "the colour itself stays";
    EXPECT_EQ(valueChanges, 0);
}

TEST_F(ToggleControlTest, WritingTheSameStateRaisesNothingButRefreshesTheLook) {
    ToggleControl* toggle = MakeToggle();
    toggle->SetIsOn(true);
    EXPECT_EQ(valueChanges, 1);
    // Spoils the look by hand. The second SetIsOn(true) changes no state, so an alpha back at 1
    // proves that the refresh does not depend on a change.
    toggle->backgroundImage->SetColor({0.2f, 0.4f, 0.6f, 0.1f});
    toggle->SetIsOn(true);
    EXPECT_EQ(valueChanges, 1);
    EXPECT_FLOAT_EQ(BackgroundAlpha(toggle), 1.f);
}

TEST_F(ToggleControlTest, ClicksAndEnablingRefreshTheLook) {
    ToggleControl* toggle = MakeToggle();
    // Goes through the engine's toggle and not through the control, so the control has to learn of
    // the change from its component.
    toggle->toggle->SetIsOn(true);  // as a click does
    EXPECT_FLOAT_EQ(BackgroundAlpha(toggle), 1.f);
    toggle->Object()->SetActive(false);
    // Set silently while the object is inactive, so no event tells the control. The alpha of 0.5
    // below can then only come from the state being read again on activation.
    toggle->toggle->SetIsOnWithoutNotify(false);
    toggle->Object()->SetActive(true);
    EXPECT_FLOAT_EQ(BackgroundAlpha(toggle), 0.5f);
}

// In this look the state is shown by switching the target image off, so the background must keep
// its built alpha of 0.8 in both states. The module colour then reaches the background as well as
// the check graphic.
TEST_F(ToggleControlTest, TheSecondLookHidesTheTargetImageWhileOnAndNeverFadesTheBackground) {
    StartApp();
    ToggleControl* toggle = MakeToggle({.secondLook = true});
    toggle->SetIsOn(true);
    EXPECT_FALSE(target->Enabled());
    EXPECT_FLOAT_EQ(BackgroundAlpha(toggle), 0.8f);
    toggle->SetIsOn(false);
    EXPECT_TRUE(target->Enabled());
    EXPECT_FLOAT_EQ(BackgroundAlpha(toggle), 0.8f);
    app->OpenModule("RedModule");
    EXPECT_EQ(toggle->backgroundImage->GetColor(), RED);
    EXPECT_EQ(check->GetColor(), RED);
}

TEST_F(ToggleControlTest, ModuleColourReachesOnlyTheCheckGraphicInTheFirstLook) {
    StartApp();
    // The module is opened before the toggle exists, so the toggle has to pick up the current
    // colour as it is built and cannot wait for a change.
    app->OpenModule("BlueModule");
    ToggleControl* toggle = MakeToggle();
    EXPECT_EQ(check->GetColor(), BLUE);
    EXPECT_EQ(toggle->backgroundImage->GetColor().b, 0.6f);
}

TEST_F(ToggleControlTest, SpecialUseCaseTurnsTheLabelBlackWhileOnAndWhiteWhileOff) {
    ToggleControl* toggle = MakeToggle({.specialUseCase = true});
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(toggle->text->GetColor(), Engine::Color::Black());
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(toggle->text->GetColor(), Engine::Color::White());
}

// Each getter yields an empty optional when the text does not fit its type. Spaces around a number
// are accepted, a decimal comma is not, and letter case does not matter for booleans. 99999999999
// is above the 32-bit limit of 2147483647, so it reads as a float but not as an int.
TEST_F(ToggleControlTest, ValuesReadAsNumbersAndBooleansOnlyWhenTheyAreSo) {
    struct Case {
        const char* value;
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<bool> asBool;
    };
    const Case cases[] = {
        {"42", 42, 42.f, std::nullopt},
        {"-7", -7, -7.f, std::nullopt},
        {" 12 ", 12, 12.f, std::nullopt},
        {"2.5", std::nullopt, 2.5f, std::nullopt},
        {"2,5", std::nullopt, std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"99999999999", std::nullopt, 99999999999.f, std::nullopt},
        {"true", std::nullopt, std::nullopt, true},
        {"TRUE", std::nullopt, std::nullopt, true},
        {"False", std::nullopt, std::nullopt, false},
        {"yes", std::nullopt, std::nullopt, std::nullopt},
    };
    ToggleControl* toggle = MakeToggle();
    for (const Case& c : cases) {
        toggle->SetStringValue(c.value);
        EXPECT_EQ(toggle->IntValue(), c.asInt) << c.value;
        EXPECT_EQ(toggle->FloatValue(), c.asFloat) << c.value;
        EXPECT_EQ(toggle->BoolValue(), c.asBool) << c.value;
    }
}

TEST_F(ToggleControlTest, MultiStateToggleCyclesThroughItsStatesOnClicks) {
    auto* toggle = MakeToggle<MultiStateToggleControl>({.stateImages = 3});
    std::vector<int> states;
    toggle->OnCurrentStateChanged.AddListener([&](MultiStateToggleControl* source, int state) {
        EXPECT_EQ(source, toggle);
        states.push_back(state);
    });
    // Each flip advances the state, whether it turns the toggle on or off. Four flips from state 0
    // give 1, 2, then 0 after the last of three images, then 1.
    for (int i = 0; i < 4; ++i) toggle->toggle->SetIsOn(!toggle->toggle->IsOn());
    EXPECT_EQ(states, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(toggle->CurrentState(), 1);
}

// With a single image there is no other state to go to, so neither flip may move the state or
// raise the event.
TEST_F(ToggleControlTest, MultiStateToggleWithOneImageIgnoresClicks) {
    auto* toggle = MakeToggle<MultiStateToggleControl>({.stateImages = 1});
    int events = 0;
    toggle->OnCurrentStateChanged.AddListener([&](MultiStateToggleControl*, int) { ++events; });
    toggle->toggle->SetIsOn(true);
    toggle->toggle->SetIsOn(false);
    EXPECT_EQ(toggle->CurrentState(), 0);
    EXPECT_EQ(events, 0);
}

TEST_F(ToggleControlTest, StateImagesCrossFadeOnScaledTime) {
    auto* toggle = MakeToggle<MultiStateToggleControl>({.stateImages = 2, .crossFade = 0.5f});
    toggle->toggle->SetIsOn(true);
    // 15 frames at 60 a second are 0.25 s, half of the 0.5 s fade, so both images should be near
    // 0.5. One frame moves the alpha by about 0.033, and the tolerance of 0.05 leaves room for one
    // frame of difference.
    driver->Step(15);  // a quarter of a second
    EXPECT_NEAR(toggle->_stateImageList[1]->RendererAlpha(), 0.5f, 0.05f);
    EXPECT_NEAR(toggle->_stateImageList[0]->RendererAlpha(), 0.5f, 0.05f);
    player->SetTimeScale(0);
    // A full second of frames would finish the fade twice over if it ran on unscaled time.
    driver->Step(60);
    EXPECT_LT(toggle->_stateImageList[1]->RendererAlpha(), 0.99f) << "held while time stands still";
    player->SetTimeScale(1);
    // Another 0.5 s is more than the remaining quarter of a second, so both alphas must have
    // reached their exact end values.
    driver->Step(30);
    EXPECT_FLOAT_EQ(toggle->_stateImageList[1]->RendererAlpha(), 1.f);
    EXPECT_FLOAT_EQ(toggle->_stateImageList[0]->RendererAlpha(), 0.f);
}

TEST_F(ToggleControlTest, SilentStateJumpsOutsideTheRangeSelectTheFirstState) {
    auto* toggle = MakeToggle<MultiStateToggleControl>({.stateImages = 3});
    int events = 0;
    toggle->OnCurrentStateChanged.AddListener([&](MultiStateToggleControl*, int) { ++events; });
    struct Jump {
        int from, to, expected;
    };
    // Each jump is first brought to its start state, then sent to the target. With three images
    // the valid states are 0 to 2, so 5, -1 and 3, the first index past the end, all land on 0.
    const Jump jumps[] = {{0, 2, 2}, {2, 5, 0}, {0, 1, 1}, {1, -1, 0}, {1, 3, 0}};
    for (const Jump& jump : jumps) {
        toggle->OverrideSetCurrentStateWithoutNotify(jump.from);
        toggle->OverrideSetCurrentStateWithoutNotify(jump.to);
        EXPECT_EQ(toggle->CurrentState(), jump.expected) << jump.from << " -> " << jump.to;
        // No frame is stepped and the fade length is 0, so the images have to match the new state
        // as soon as the call returns.
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(toggle->_stateImageList[static_cast<std::size_t>(i)]->RendererAlpha(),
                            i == jump.expected ? 1.f : 0.f)
                << jump.to << " image " << i;
    }
    EXPECT_EQ(events, 0);
}

TEST_F(ToggleControlTest, ModuleColourReachesEveryStateImageAndShowsOnlyTheCurrentOne) {
    StartApp();
    auto* toggle = MakeToggle<MultiStateToggleControl>({.stateImages = 3, .crossFade = 1});
    toggle->toggle->SetIsOn(true);  // fading towards state 1
    // Arrives while the one second fade is under way. Recolouring must leave state 1 fully shown
    // and the others hidden, not keep the half-faded alphas.
    app->OpenModule("RedModule");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(toggle->_stateImageList[i]->GetColor(), RED);
        EXPECT_FLOAT_EQ(toggle->_stateImageList[i]->RendererAlpha(), i == 1 ? 1.f : 0.f) << i;
    }
    EXPECT_EQ(check->GetColor(), RED);
}

TEST_F(ToggleControlTest, TextControlTakesTheModuleColourOnlyWhenAskedTo) {
    StartApp();
    // Makes two controls that differ only in the flag, so a difference in their colours after the
    // module opens can come from nothing else.
    auto make = [](bool follow) {
        Engine::BuildScope scope;
        Engine::SceneObject* object = Engine::RectTransform::Create("Text", nullptr)->Object();
        auto* control = object->AddComponent<TextControl>();
        control->text = object->AddComponent<Engine::Text>();
        control->text->SetColor(OWN);
        control->applyAppearanceChanges = follow;
        return control;
    };
    TextControl* follows = make(true);
    TextControl* keeps = make(false);
    app->OpenModule("BlueModule");
    EXPECT_EQ(follows->TextColor(), BLUE);
    EXPECT_EQ(keeps->TextColor(), OWN);
    follows->SetText("Pozdrav");
    EXPECT_EQ(follows->TextComponent()->GetText(), "Pozdrav");
}

}  // namespace
