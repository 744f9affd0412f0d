// The view's fade state machine: the request table, fades on real time, sorting order.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "framework/views/Blocker.hpp"
#include "framework/views/View.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Nimbrel::UI::Views::Blocker;
using Nimbrel::UI::Views::View;
using Nimbrel::UI::Views::ViewAnimationDataSO;
using FadeState = View::FadeState;

// The two hooks are protected, so the tests count them through this subclass. The table below
// shows that they run only when a request changes open to closed or back, while the event is
// raised for a repeated request too.
class CountingView : public View {
public:
    int opened = 0;
    int closed = 0;

protected:
    void OnViewOpened() override { ++opened; }
    void OnViewClosed() override { ++closed; }
};

// One delivery of the view's event. The defaulted equality lets a test compare the whole event
// vector at once, so a surplus event fails as surely as a wrong one.
struct Raised {
    bool isOpen;
    bool wasOpen;
    bool operator==(const Raised&) const = default;
};

// Builds a canvas with one view below it. The view's object has a CanvasGroup but no Canvas of its
// own, so the canvas its visibility switch acts on is the parent's.
class ViewTest : public Testing::PlayerFixture {
protected:
    ViewTest() {
        canvasObject = Engine::RectTransform::Create("Canvas")->Object();
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        viewObject = Engine::RectTransform::Create("View", canvasObject)->Object();
        group = viewObject->AddComponent<Engine::CanvasGroup>();
        view = viewObject->AddComponent<CountingView>();
        // Half a second is 30 frames at 60 frames per second; the step counts in the tests are
        // chosen around that number.
        view->animationData = std::make_shared<ViewAnimationDataSO>(0.5f);
        view->OnViewOpenStateUpdated.Subscribe([this](View* v, bool isOpen, bool wasOpen) {
            EXPECT_EQ(v, view);
            events.push_back({isOpen, wasOpen});
        });
    }

    // 40 frames last about 0.67 s, longer than the 0.5 s fade, so a fade started just before has
    // ended afterwards. A longer fadeDuration in the fixture needs more frames here.
    void RunToEnd() { driver->Step(40); }

    // In a settled state the alpha, the raycast blocking and the active flag must agree with each
    // other. Call it only after the fades have ended, because a state that is still fading counts
    // as a failure.
    void ExpectConsistent() {
        switch (view->GetFadeState()) {
            case FadeState::FadedIn:
                EXPECT_FLOAT_EQ(group->Alpha(), 1);
                EXPECT_TRUE(group->BlocksRaycasts());
                EXPECT_TRUE(viewObject->ActiveSelf());
                break;
            case FadeState::FadedOut:
                EXPECT_FLOAT_EQ(group->Alpha(), 0);
                EXPECT_FALSE(group->BlocksRaycasts());
                EXPECT_FALSE(viewObject->ActiveSelf());
                break;
            default: ADD_FAILURE() << "still fading";
        }
    }

    Engine::SceneObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::SceneObject* viewObject = nullptr;
    Engine::CanvasGroup* group = nullptr;
    CountingView* view = nullptr;
    std::vector<Raised> events;
};

// The trace message prints these as integers, so 0 is FadedOut and 3 is FadedIn in a failure
// report.
enum class Start { FadedOut, FadingOut, FadingIn, FadedIn };
enum class Request { Open, Close };

struct Row {
    Start start;
    Request request;
    bool fade;
    FadeState after;       // right after the request
    FadeState settled;     // once every fade has ended
    // The one event the request must raise, as {isOpen, wasOpen}. A view that is fading in already
    // counts as open and one that is fading out as closed: closing from FadingIn gives {false,
    // true}, opening from FadingOut gives {true, false}.
    Raised raised;
    // A hook count is 1 only where isOpen and wasOpen differ. Opening a view that is fading in
    // raises {true, true} and leaves both counts at 0.
    int openedHooks;
    int closedHooks;
};

// With fade the state right after the request is a fading one, and without it the end state is
// reached at once, even out of a running fade. Take FadingIn, Close, true: the state turns to
// FadingOut immediately, settles at FadedOut, raises {false, true} and runs the closed hook once.
const Row kTable[] = {
    {Start::FadedOut, Request::Open, true, FadeState::FadingIn, FadeState::FadedIn, {true, false}, 1, 0},
    {Start::FadingOut, Request::Open, true, FadeState::FadingIn, FadeState::FadedIn, {true, false}, 1, 0},
    {Start::FadedOut, Request::Open, false, FadeState::FadedIn, FadeState::FadedIn, {true, false}, 1, 0},
    {Start::FadingOut, Request::Open, false, FadeState::FadedIn, FadeState::FadedIn, {true, false}, 1, 0},
    {Start::FadingIn, Request::Open, true, FadeState::FadingIn, FadeState::FadedIn, {true, true}, 0, 0},
    {Start::FadedIn, Request::Open, false, FadeState::FadedIn, FadeState::FadedIn, {true, true}, 0, 0},
    {Start::FadedIn, Request::Close, true, FadeState::FadingOut, FadeState::FadedOut, {false, true}, 0, 1},
    {Start::FadingIn, Request::Close, true, FadeState::FadingOut, FadeState::FadedOut, {false, true}, 0, 1},
    {Start::FadedIn, Request::Close, false, FadeState::FadedOut, FadeState::FadedOut, {false, true}, 0, 1},
    {Start::FadingIn, Request::Close, false, FadeState::FadedOut, FadeState::FadedOut, {false, true}, 0, 1},
    {Start::FadingOut, Request::Close, true, FadeState::FadingOut, FadeState::FadedOut, {false, false}, 0, 0},
    {Start::FadedOut, Request::Close, false, FadeState::FadedOut, FadeState::FadedOut, {false, false}, 0, 0},
};

// All rows share one view, so each row first closes it without a fade to drop whatever the
// previous row left behind.
TEST_F(ViewTest, RequestsFollowTheStateTable) {
    for (const Row& row : kTable) {
        SCOPED_TRACE(testing::Message() << "start " << int(row.start) << " request " << int(row.request)
                                        << " fade " << row.fade);
        // Reach the starting state.
        view->Close(false);
        // FadingOut needs an open view first, since closing one that is already closed would not
        // start a fade.
        if (row.start == Start::FadingOut || row.start == Start::FadedIn) view->Open(false);
        if (row.start == Start::FadingOut) view->Close(true);
        if (row.start == Start::FadingIn) view->Open(true);
        // Three frames are 0.05 s, a tenth of the fade. A fading start is therefore really under
        // way, and far from finished, when the request arrives.
        driver->Step(3);
        // The setup raises events and runs hooks as well; both records are emptied so that only
        // the tested request is counted.
        events.clear();
        view->opened = view->closed = 0;

        if (row.request == Request::Open) view->Open(row.fade);
        else view->Close(row.fade);

        // Checked before any frame runs: state, event and hooks must all be updated within the
        // request itself.
        EXPECT_EQ(view->GetFadeState(), row.after);
        EXPECT_EQ(events, std::vector<Raised>{row.raised});
        EXPECT_EQ(view->opened, row.openedHooks);
        EXPECT_EQ(view->closed, row.closedHooks);
        RunToEnd();
        EXPECT_EQ(view->GetFadeState(), row.settled);
        EXPECT_EQ(events.size(), 1u) << "nothing is raised when a fade ends";
        ExpectConsistent();
    }
}

// Until its first request a view is not initialized and counts as closed, whatever its alpha says.
// Close(true) therefore hides it without a fade, although one was asked for, and reports {false,
// false} with no closed hook. No frame is stepped before the checks.
TEST_F(ViewTest, FirstRequestHidesAViewThatStandsVisible) {
    group->SetAlpha(1);
    ASSERT_TRUE(viewObject->ActiveSelf());
    view->Close(true);
    EXPECT_EQ(events, (std::vector<Raised>{{false, false}}));
    EXPECT_EQ(view->closed, 0);
    EXPECT_FALSE(viewObject->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_TRUE(view->IsInitialized());
}

TEST_F(ViewTest, FadeInTakesTouchesOnlyFromNinetyPercent) {
    view->Open(true);
    EXPECT_TRUE(viewObject->ActiveSelf()) << "activated at once";
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->BlocksRaycasts());
    int frames = 0;
    // The limit of 100 frames ends the loop if the fade never finishes, and the frame count check
    // below then fails.
    while (view->GetFadeState() == FadeState::FadingIn && frames < 100) {
        // Compared on every frame of the fade, so blocking that starts too early or too late is
        // caught. On a linear fade of 30 frames the threshold is reached around frame 27, as 27 /
        // 30 = 0.9.
        EXPECT_EQ(group->BlocksRaycasts(), group->Alpha() >= 0.9f);
        driver->Step();
        ++frames;
    }
    // 0.5 s at 60 frames per second.
    EXPECT_GE(frames, 29);
    // 30 frames are expected; one frame either way leaves room for rounding in the summed frame
    // times.
    EXPECT_LE(frames, 31);
    // Compared exactly, not within a tolerance: the fade has to end on 1 itself and not on a value
    // close to it.
    EXPECT_EQ(group->Alpha(), 1.f);
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_EQ(view->GetFadeState(), FadeState::FadedIn);
}

TEST_F(ViewTest, FadeIsLinearInRealTime) {
    view->Open(true);
    // 15 of the 30 frames, so a linear fade stands at 0.5. An eased curve could pass the end
    // checks of the other tests but would have to cross this midpoint too.
    driver->Step(15);  // a quarter second
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.01f);
}

// A reversed fade keeps the full 0.5 s for the shorter way that is left, so it runs slower. From
// an alpha of about 0.5, 15 frames bring it to about 0.25; at the speed of a full fade it would
// already be at 0.
TEST_F(ViewTest, ReversingHalfWayStartsFromTheReachedAlphaWithTheFullDuration) {
    view->Open(true);
    driver->Step(15);
    float reached = group->Alpha();
    // These two stop the test if the first fade is not near its middle, where the later
    // comparisons would mean little.
    ASSERT_GT(reached, 0.3f);
    ASSERT_LT(reached, 0.7f);
    events.clear();
    view->Close(true);
    EXPECT_FLOAT_EQ(group->Alpha(), reached);
    EXPECT_EQ(events, (std::vector<Raised>{{false, true}}));
    driver->Step(15);
    EXPECT_NEAR(group->Alpha(), reached / 2, 0.02f) << "half the duration, half the way";
    EXPECT_EQ(view->GetFadeState(), FadeState::FadingOut);
    EXPECT_TRUE(viewObject->ActiveSelf()) << "stays active until the fade ends";
    // Together with the 15 frames before, this makes 31, one more than the fade needs.
    driver->Step(16);
    EXPECT_EQ(view->GetFadeState(), FadeState::FadedOut);
    EXPECT_FALSE(viewObject->ActiveSelf());
    EXPECT_EQ(events.size(), 1u);
}

// The object is switched off behind the view's back while its state is still FadedIn. The
// requested fade is skipped and the end state stands without a single frame.
TEST_F(ViewTest, CloseOfAnInactiveOpenViewIsImmediate) {
    view->Open(false);
    viewObject->SetActive(false);
    view->Close(true);
    EXPECT_EQ(view->GetFadeState(), FadeState::FadedOut);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
}

TEST_F(ViewTest, FadesRunWhileTimeScaleIsZero) {
    // A fade driven by scaled time would stand still here. Each 35 frame run lasts about 0.58 s of
    // real time, enough for one fade.
    Engine::Time::SetTimeScale(0);
    view->Open(true);
    driver->Step(35);
    EXPECT_EQ(view->GetFadeState(), FadeState::FadedIn);
    view->Close(true);
    driver->Step(35);
    EXPECT_EQ(view->GetFadeState(), FadeState::FadedOut);
}

TEST_F(ViewTest, AFrameLongerThanTheFadeEndsItAtTheNextStep) {
    view->Open(true);
    // One frame of 2 s, four times the fade. The progress must stop at the end, leaving an alpha
    // of exactly 1 and not 4.
    driver->Step(1, 2.0);
    EXPECT_EQ(view->GetFadeState(), FadeState::FadedIn);
    EXPECT_EQ(group->Alpha(), 1.f);
}

// Three separate reasons to skip a fade are tried in turn: a duration of zero, no animation data,
// and no CanvasGroup. The state must be final right after each request.
TEST_F(ViewTest, MissingGroupOrDurationMakesEveryChangeImmediate) {
    view->animationData->fadeDuration = 0;
    view->Open(true);
    EXPECT_EQ(view->GetFadeState(), FadeState::FadedIn);
    view->animationData.reset();
    view->Close(true);
    EXPECT_EQ(view->GetFadeState(), FadeState::FadedOut);

    // This view has animation data but no CanvasGroup, so there is no alpha to fade and only the
    // state and the active flag can change.
    auto* bare = Engine::RectTransform::Create("Bare", canvasObject)->Object()->AddComponent<CountingView>();
    bare->animationData = std::make_shared<ViewAnimationDataSO>();
    bare->Open(true);
    EXPECT_EQ(bare->GetFadeState(), FadeState::FadedIn);
    EXPECT_TRUE(bare->Object()->ActiveSelf());
}

TEST_F(ViewTest, FadeUnderAnInactiveParentCompletesAtOnce) {
    canvasObject->SetActive(false);
    view->Open(true);
    EXPECT_EQ(view->GetFadeState(), FadeState::FadedIn);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    // The end state must be reached without a message about a fade that failed to start.
    EXPECT_FALSE(log.Contains("couldn't be started"));
    view->Close(true);
    EXPECT_EQ(view->GetFadeState(), FadeState::FadedOut);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    // An object is active in the hierarchy only if its parents are too. With the parent back on, a
    // false result shows that the view's own object was switched off by the close.
    canvasObject->SetActive(true);
    EXPECT_FALSE(viewObject->ActiveInHierarchy());
}

TEST_F(ViewTest, FadeCutOffByAnInactiveParentStillReachesItsEnd) {
    view->Open(true);
    driver->Step(10);
    // After 10 frames the alpha is only about a third of the way. Switching the parent off must
    // complete the fade at once, since no frame follows before the checks; otherwise the view
    // would be stuck half faded when the parent returns.
    canvasObject->SetActive(false);
    EXPECT_EQ(view->GetFadeState(), FadeState::FadedIn);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    canvasObject->SetActive(true);
    EXPECT_TRUE(viewObject->ActiveInHierarchy());

    view->Close(true);
    driver->Step(10);
    canvasObject->SetActive(false);
    EXPECT_EQ(view->GetFadeState(), FadeState::FadedOut);
    canvasObject->SetActive(true);
    EXPECT_FALSE(viewObject->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
}

// Values outside the signed 16 bit range are cut to its nearest end, so 40000 is stored as 32767
// and a value such as 12 passes unchanged.
TEST_F(ViewTest, SortingOrderIsClampedAndOverridesSorting) {
    struct Case {
        int written;
        int stored;
    };
    auto* nested = Engine::RectTransform::Create("Nested", canvasObject)->Object();
    auto* nestedCanvas = nested->AddComponent<Engine::Canvas>();
    auto* nestedView = nested->AddComponent<CountingView>();
    for (Case c : {Case{40000, 32767}, Case{-40000, -32768}, Case{12, 12}}) {
        // Reset before each write, so that every case shows SetSortingOrder itself turning the
        // override on.
        nestedCanvas->SetOverrideSorting(false);
        nestedView->SetSortingOrder(c.written);
        EXPECT_EQ(nestedView->SortingOrder(), c.stored);
        EXPECT_TRUE(nestedCanvas->OverrideSorting());
    }
}

// Visibility is independent of opening: it disables the canvas but leaves the fade state and the
// active flag alone, so an open view stays open while it is not drawn.
TEST_F(ViewTest, VisibleSwitchesTheCanvasOnly) {
    view->Open(false);
    view->SetVisible(false);
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_EQ(view->GetFadeState(), FadeState::FadedIn);
    EXPECT_TRUE(viewObject->ActiveSelf());
    view->SetVisible(true);
    EXPECT_TRUE(view->Visible());
}

TEST_F(ViewTest, ToggleOpensAClosedViewAndClosesAnOpenOne) {
    view->Toggle(false);
    EXPECT_TRUE(view->IsOpen());
    view->Toggle(false);
    EXPECT_FALSE(view->IsOpen());
}

TEST_F(ViewTest, BlockerRaisesOnClickedOnPointerDown) {
    auto* blockerObject = Engine::RectTransform::Create("Blocker", canvasObject)->Object();
    auto* rect = blockerObject->GetComponent<Engine::RectTransform>();
    // Anchors at the corners and a size delta of zero stretch the blocker over the whole canvas,
    // so its centre is a point inside it.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    blockerObject->AddComponent<Engine::Image>();
    auto* blocker = blockerObject->AddComponent<Blocker>();
    int clicks = 0;
    blocker->OnClicked.AddListener([&] { ++clicks; });
    Engine::InputInjector input(*driver);
    input.PointerDown(Engine::InputInjector::CentreOf(blockerObject));
    EXPECT_EQ(clicks, 1) << "raised on the press, before any release";
    input.PointerUp(Engine::InputInjector::CentreOf(blockerObject));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
