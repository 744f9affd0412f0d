// Tutorials: sequences of hint bubbles shown once per id, the hints switch and the completed
// ids stored, the bubble's buttons, its placement next to the object it points at, its
// scale-in and the back key.
#include <gtest/gtest.h>

#include "engine/core/Prefs.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/onboarding/OnboardingWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::ApplicationManagement::Tutorial;
using Orvalis::Onboarding::OnboardingWindow;

// Runs the shell app for each test and counts finished sequences in done. Sequences shown through
// Show share that one counter, so a test that shows two ids reads the sum of their callbacks.
class TutorialTest : public ShellFixture {
protected:
    // Called from the test body rather than from SetUp, so that a test can write Prefs before the
    // app starts. The wait matters because the tests compare labels and messages with localized
    // text.
    void Start() {
        StartApp();
        LocalizationController* localization = LocalizationController::Instance.Get();
        ASSERT_TRUE(driver->RunUntil([&] { return localization->IsInitialized(); }, 600));
    }
    // The three entries repeat for longer sequences: a count of 4 ends with General.Welcome again.
    // A count of 0 gives an empty sequence.
    std::vector<Tutorial> Steps(int count) {
        std::vector<Tutorial> steps;
        const char* entries[] = {"General.Welcome", "General.Messages", "General.Modules"};
        for (int i = 0; i < count; ++i) steps.emplace_back(entries[i % 3]);
        return steps;
    }
    void Show(const std::string& id, int steps, bool force = false) {
        windows->ShowOnboarding(id, Steps(steps), force, [this] { ++done; });
    }
    // Searches the window list on each call, so no test keeps a bubble from before a window was
    // replaced. The bubble found may be closed; null means that none exists yet.
    OnboardingWindow* Bubble() const {
        for (auto* window : windows->GetAllWindows())
            if (auto* bubble = dynamic_cast<OnboardingWindow*>(window)) return bubble;
        return nullptr;
    }
    bool BubbleOpen() const { return Bubble() && Bubble()->IsOpen(); }
    // Needs an existing bubble, so the tests check BubbleOpen first where that is in doubt.
    std::string NextLabel() const { return Bubble()->nextButtonText->GetText(); }
    std::string Message() const { return Bubble()->messageText->GetText(); }
    // Presses the inner button directly, without pointer input, so the result doesn't depend on
    // where the bubble lies or how far it has scaled in.
    static void Press(const Engine::Ref<Nimbrel::UI::Controls::ButtonControl>& button) { button->button->Press(); }

    int done = 0;
};

// The label tells the steps apart: the first two offer "Dalje" and the last one "U redu". The
// callback may run only after the third press.
TEST_F(TutorialTest, ASequenceShowsItsStepsInTurnAndIsStoredWhenFinished) {
    Start();
    Show("X", 3);
    std::vector<std::string> labels, messages;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(BubbleOpen()) << i;
        // Label and message are read before the press, since pressing moves the same bubble on to
        // its next step.
        labels.push_back(NextLabel());
        messages.push_back(Message());
        EXPECT_EQ(done, 0);
        Press(Bubble()->nextButton);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Dalje", "Dalje", "U redu"}));
    EXPECT_EQ(messages[0], LocalizationController::Instance->GetLocalizedString("Onboarding", "General.Welcome"));
    EXPECT_FALSE(BubbleOpen());
    EXPECT_EQ(Engine::Prefs::GetString("Onboarding"), "X");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(windows->ShowingOnboardingId(), "");

    // X is already stored, so this call opens nothing and still runs the callback, taking done
    // from 1 to 2. Callers can therefore rely on the callback whether or not the hints appear.
    Show("X", 3);
    EXPECT_FALSE(BubbleOpen()) << "each id shows once";
    EXPECT_EQ(done, 2) << "the callback runs at once";
    Show("Y", 1);
    Press(Bubble()->nextButton);
    // Ids are appended in order of completion with a semicolon between them, the format that the
    // app reads back at its next start.
    EXPECT_EQ(Engine::Prefs::GetString("Onboarding"), "X;Y");
}

TEST_F(TutorialTest, TheCloseButtonCompletesTheSequenceAtItsFirstStep) {
    Start();
    Show("X", 3);
    Press(Bubble()->closeButton);
    EXPECT_FALSE(BubbleOpen());
    EXPECT_TRUE(windows->HasOnboarding("X"));
    EXPECT_EQ(done, 1);
    // Gives a late second step time to appear, and a second callback time to run, before both are
    // ruled out.
    driver->Step(30);
    EXPECT_FALSE(BubbleOpen()) << "the other steps never show";
    EXPECT_EQ(done, 1);
}

TEST_F(TutorialTest, SkipCompletesTheSequenceAndSwitchesHintsOff) {
    Start();
    Show("X", 3);
    Press(Bubble()->skipButton);
    EXPECT_TRUE(windows->HasOnboarding("X"));
    // The default of 1 is the opposite of the expected value, so a key that was never written
    // fails the check.
    EXPECT_EQ(Engine::Prefs::GetInt("OnboardingEnabled", 1), 0);
    EXPECT_FALSE(windows->IsOnboardingEnabled());
    EXPECT_EQ(done, 1);
    // With hints off the callback still runs, taking done to 2, but Y is not stored: a sequence
    // that was held back doesn't count as seen.
    Show("Y", 2);
    EXPECT_FALSE(BubbleOpen());
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(windows->HasOnboarding("Y"));
    Show("Y", 1, true);
    EXPECT_TRUE(BubbleOpen()) << "a forced sequence shows with hints off";
}

// The ids are forgotten only on the change from off to on. Switching off keeps them, and switching
// on while already on leaves them alone.
TEST_F(TutorialTest, SwitchingHintsOnAgainForgetsEveryCompletedId) {
    Start();
    windows->AddOnboarding("X");
    windows->EnableOnboarding(false);
    EXPECT_TRUE(windows->HasOnboarding("X")) << "switching off keeps them";
    EXPECT_EQ(Engine::Prefs::GetString("Onboarding"), "X");
    windows->EnableOnboarding(true);
    EXPECT_FALSE(windows->HasOnboarding("X"));
    // The key itself is removed, not just set to an empty string.
    EXPECT_FALSE(Engine::Prefs::HasKey("Onboarding"));
    EXPECT_EQ(Engine::Prefs::GetInt("OnboardingEnabled", 0), 1);
    windows->AddOnboarding("Y");
    windows->EnableOnboarding(true);
    EXPECT_TRUE(windows->HasOnboarding("Y")) << "on while on forgets nothing";
}

// The sequence is still at its first step when hints go off, so its callback is pending. The
// second call finds none left, and done stays at 1.
TEST_F(TutorialTest, SwitchingHintsOffRunsThePendingCallbackOnce) {
    Start();
    Show("X", 2);
    windows->EnableOnboarding(false);
    EXPECT_EQ(done, 1);
    windows->EnableOnboarding(false);
    EXPECT_EQ(done, 1);
}

// Each blank id is finished once by the last step's button and once by the close button, as both
// paths could store it. The placement tests below rely on this rule to show one id again and
// again.
TEST_F(TutorialTest, BlankIdsAreNeverStoredAndShowEveryTime) {
    Start();
    for (const char* id : {"", "  "}) {
        SCOPED_TRACE(std::string("\"") + id + "\"");
        Show(id, 1);
        EXPECT_TRUE(BubbleOpen());
        Press(Bubble()->nextButton);
        EXPECT_FALSE(windows->HasOnboarding(id));
        Show(id, 1);
        EXPECT_TRUE(BubbleOpen());
        Press(Bubble()->closeButton);
    }
    EXPECT_TRUE(windows->CompletedOnboardings().empty());
    EXPECT_FALSE(Engine::Prefs::HasKey("Onboarding"));
}

// With no step to show there is no button to press, so ShowOnboarding itself has to store the id
// and run the callback.
TEST_F(TutorialTest, AnEmptySequenceCompletesAtOnce) {
    Start();
    Show("Empty", 0);
    EXPECT_FALSE(BubbleOpen());
    EXPECT_TRUE(windows->HasOnboarding("Empty"));
    EXPECT_EQ(done, 1);
}

TEST_F(TutorialTest, ANewSequenceReplacesOneStillShowingAndDropsItsCallback) {
    Start();
    // A counter of its own keeps the dropped callback apart from done, which here belongs to the
    // second sequence.
    int firstDone = 0;
    windows->ShowOnboarding("First", Steps(3), false, [&] { ++firstDone; });
    Show("Second", 2);
    EXPECT_EQ(windows->ShowingOnboardingId(), "Second");
    Press(Bubble()->nextButton);
    Press(Bubble()->nextButton);
    EXPECT_TRUE(windows->HasOnboarding("Second"));
    EXPECT_FALSE(windows->HasOnboarding("First")) << "the replaced sequence is never completed";
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(TutorialTest, StoredIdsAreReadBackSkippingEmptyPieces) {
    // Split at the semicolons this gives A, an empty piece, B and another empty piece, of which A
    // and B remain. Both values are written before Start so that the app finds them as it starts.
    Engine::Prefs::SetString("Onboarding", "A;;B;");
    Engine::Prefs::SetInt("OnboardingEnabled", 0);
    Start();
    EXPECT_EQ(windows->CompletedOnboardings(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(windows->IsOnboardingEnabled());
}

TEST_F(TutorialTest, TheBackKeyClosesTheBubbleAndCompletesItsSequence) {
    Start();
    Engine::InputInjector input(*driver);
    Show("X", 3);
    // The key goes to the focused window, so the test stops here if the bubble didn't take the
    // focus.
    ASSERT_EQ(windows->GetFocusedWindow(), Bubble());
    input.PressKey(Engine::Key::Escape);
    EXPECT_FALSE(BubbleOpen());
    EXPECT_TRUE(windows->HasOnboarding("X"));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(windows->OpenWindowsCount(), 0);
}

// The second call finds the sequence already completed and must not run its callback again.
TEST_F(TutorialTest, ClosingAllWindowsCompletesTheSequenceOnce) {
    Start();
    Show("X", 2);
    windows->CloseAllOpenWindows();
    windows->CloseAllOpenWindows();
    EXPECT_TRUE(windows->HasOnboarding("X"));
    EXPECT_EQ(done, 1);
}

TEST_F(TutorialTest, TearingDownTheSceneLeavesAnOpenSequenceUnfinished) {
    Start();
    Show("X", 2);
    ASSERT_TRUE(BubbleOpen());
    // The bubble may be gone after this, so the checks use only the fixture's counter and the
    // static Prefs.
    player->Shutdown();
    EXPECT_EQ(done, 0) << "the sequence's callback does not run at teardown";
    EXPECT_EQ(Engine::Prefs::GetString("Onboarding", ""), "") << "nor is the sequence stored as completed";
}

// No step has run when the first checks are made, so the bubble must start at scale 0 in the same
// call that shows it. Without an object to point at, its arrow stays hidden.
TEST_F(TutorialTest, TheBubbleScalesInOverAQuarterSecondAndIsCentredWithoutAnObject) {
    Start();
    Show("X", 1);
    OnboardingWindow* bubble = Bubble();
    EXPECT_EQ(bubble->rectTransform->LocalScale().x, 0.f);
    EXPECT_EQ(bubble->rectTransform->AnchoredPosition(), Engine::Vector2(0, 0));
    EXPECT_FALSE(bubble->arrowHolder->Object()->ActiveSelf());
    // Eight steps land partway through the animation, where a wide band is accepted. Ten more
    // carry it past the end, where the scale must be exactly 1.
    driver->Step(8);
    float half = bubble->rectTransform->LocalScale().x;
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    driver->Step(10);
    EXPECT_EQ(bubble->rectTransform->LocalScale(), Engine::Vector3(1, 1, 1));
}

TEST_F(TutorialTest, TheMessageAreaGrowsWithItsTextUpToItsDesignedHeight) {
    Start();
    windows->ShowOnboarding("Short", {Tutorial("Button.Ok")}, false, nullptr);
    OnboardingWindow* bubble = Bubble();
    float designed = bubble->MaxMessageRectSize();
    EXPECT_GT(designed, 0.f);
    float shortHeight = bubble->_messageScrollRect->GetRect().height;
    EXPECT_LT(shortHeight, designed);
    EXPECT_GT(shortHeight, 0.f);
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "Ovo je dugačak opis koraka koji se mora pomicati. ";
    // Opens the bubble directly with a text far too long for the area, so the height has to stop
    // at the limit and the rest has to scroll.
    bubble->Open(longText, true, nullptr, 0, nullptr, nullptr);
    EXPECT_FLOAT_EQ(bubble->_messageScrollRect->GetRect().height, designed);
    // The short message had shrunk the area before this opening. A limit taken again from the
    // current height would have shrunk with it.
    EXPECT_EQ(bubble->MaxMessageRectSize(), designed) << "captured once";
}

// A bubble of a fixed height, so that its placement can be checked to the unit.
class TutorialPlacementTest : public TutorialTest {
protected:
    // Half of this, 150, is the distance from the bubble's centre to its edge, which the expected
    // positions and arrow offsets below are built on.
    static constexpr float BUBBLE_HEIGHT = 300;

    // Hides the base Start, which is not virtual; tests of this fixture get this one by its name.
    void Start() {
        TutorialTest::Start();
        // After the shell's own windows are registered, so that this one replaces its bubble.
        Engine::Resources::RegisterScreen("Windows/OnboardingWindow", [](Engine::SceneObject* parent) {
            Engine::BuildScope scope;
            Engine::RectTransform* rect = Engine::RectTransform::Create("Bubble", parent);
            rect->SetSizeDelta({800, BUBBLE_HEIGHT});
            rect->Object()->AddComponent<Engine::Canvas>();
            rect->Object()->AddComponent<Engine::CanvasGroup>();
            auto* bubble = rect->Object()->AddComponent<OnboardingWindow>();
            // Only what placement needs is assigned. The buttons and texts are not, so these tests
            // end a bubble with Close instead of Press and don't use NextLabel or Message.
            bubble->rectTransform = rect;
            bubble->Size = Nimbrel::UI::Views::Window::WindowSize::Onboarding;
            bubble->arrowHolder = Engine::RectTransform::Create("Arrow", rect->Object());
            bubble->arrowRotator = Engine::RectTransform::Create("Rotator", bubble->arrowHolder->Object());
            return rect->Object();
        });
    }
    // Anchored to the lower left corner, so positions count from there. The given point is where
    // the pivot goes, which is the centre only with the default pivot.
    Engine::RectTransform* MakeContext(Engine::Vector2 centre, Engine::Vector2 pivot = {0.5f, 0.5f}) {
        Engine::RectTransform* rect = Engine::RectTransform::Create("Context", scene->Find("MainCanvas"));
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot(pivot);
        rect->SetSizeDelta({200, 100});
        rect->SetAnchoredPosition(centre);
        return rect;
    }
};

TEST_F(TutorialPlacementTest, TheBubbleGoesBelowAnObjectHighUpAndAboveOneLowDown) {
    Start();
    struct Case {
        float contextY, adjust, bubbleY, arrowY, rotation;
    };
    // For 1500 the bubble's centre lies half the object (50), a gap of 80 and half the bubble
    // (150) lower: 1500 - 280 = 1220. For 400 it is 400 + 280 = 680. The adjustment is added
    // upwards in both cases, giving 1240 and 700. The arrow sits on the edge facing the object, at
    // 150 or -150, and is turned by 180 when it points down.
    const Case cases[] = {
        {1500, 0, 1220, 150, 0},
        {400, 0, 680, -150, 180},
        {1500, 20, 1240, 150, 0},
        {400, 20, 700, -150, 180},
        {960, 0, 960 + 200 + 80, -150, 180},  // the middle counts as the lower half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.contextY) + " adjust " + std::to_string(c.adjust));
        Engine::RectTransform* context = MakeContext({300, c.contextY});
        // The blank id is never stored, so each case shows its bubble anew.
        windows->ShowOnboarding("", {Tutorial("General.Welcome", context->Object(), c.adjust)}, false, nullptr);
        OnboardingWindow* bubble = Bubble();
        EXPECT_FLOAT_EQ(bubble->rectTransform->Position().y, c.bubbleY) << "placed at once";
        driver->RunFor(0.3);  // the arrow lies inside the bubble, which scales in
        EXPECT_FLOAT_EQ(bubble->rectTransform->Position().y, c.bubbleY);
        EXPECT_FLOAT_EQ(bubble->arrowHolder->AnchoredPosition().y, c.arrowY);
        EXPECT_FLOAT_EQ(bubble->arrowRotator->LocalRotationZ(), c.rotation);
        EXPECT_FLOAT_EQ(bubble->arrowHolder->Position().x, 300);
        EXPECT_TRUE(bubble->arrowHolder->Object()->ActiveSelf());
        // Closed before the object is destroyed, so that no open bubble still points at it when
        // the next case begins.
        bubble->Close(true);
        Engine::DestroyImmediate(context->Object());
    }
}

TEST_F(TutorialPlacementTest, TheArrowFollowsTheCentreOfAnObjectWithAnotherPivot) {
    Start();
    // With the pivot on the left edge, 300 is where the object begins. Its width of 200 puts the
    // centre at 400, where the arrow has to be.
    Engine::RectTransform* context = MakeContext({300, 400}, {0, 0.5f});
    windows->ShowOnboarding("", {Tutorial("General.Welcome", context->Object(), 0)}, false, nullptr);
    driver->RunFor(0.3);
    EXPECT_FLOAT_EQ(Bubble()->arrowHolder->Position().x, 300 + 200 * 0.5f);
}

TEST_F(TutorialPlacementTest, TheBubbleFollowsAnObjectThatMoves) {
    Start();
    Engine::RectTransform* context = MakeContext({300, 1500});
    windows->ShowOnboarding("", {Tutorial("General.Welcome", context->Object(), 0)}, false, nullptr);
    driver->RunFor(0.3);
    context->SetAnchoredPosition({500, 1400});
    // One step is enough: the position is taken from the object again as frames run, not only at
    // opening.
    driver->Step();
    EXPECT_FLOAT_EQ(Bubble()->rectTransform->Position().y, 1400 - 200 - 80);
    EXPECT_FLOAT_EQ(Bubble()->arrowHolder->Position().x, 500);
}

TEST_F(TutorialPlacementTest, AnObjectWithoutARectLeavesTheBubbleWhereItWas) {
    Start();
    Engine::RectTransform* context = MakeContext({300, 1500});
    // This first bubble sets the state that the second must keep: y at 1500 - 280 = 1220 and the
    // arrow showing.
    windows->ShowOnboarding("", {Tutorial("General.Welcome", context->Object(), 0)}, false, nullptr);
    Bubble()->Close(true);
    // A plain scene object has no RectTransform to measure, so the bubble treats it as no object
    // and is not moved back to the centre.
    windows->ShowOnboarding("", {Tutorial("General.Modules", MakeObject("NoRect"), 0)}, false, nullptr);
    EXPECT_FLOAT_EQ(Bubble()->rectTransform->Position().y, 1220);
    EXPECT_TRUE(Bubble()->arrowHolder->Object()->ActiveSelf());
    EXPECT_EQ(Bubble()->ContextObject(), nullptr);
}

}  // namespace
