/*
 * Checks how coroutines run by the engine start, wait, nest, fail and stop, and how tasks carry
 * results and errors between coroutines, worker threads and plain callbacks. A component holds the
 * coroutine bodies and appends a line to its trace at the points they reach, so a test can compare
 * the order of events with an expected list. Starting a routine runs it to its first wait; after
 * that, progress comes from stepping the fixture's driver, one virtual frame at a time. The task
 * tests use shared_ptr counts to see whether coroutine frames and callbacks have been freed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Task.hpp"
#include "engine/core/Time.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;

namespace {

// The coroutine bodies under test. They write to trace instead of asserting, so a missing, extra
// or reordered step shows up as a different list.
class Host : public Component {
public:
    std::vector<std::string> trace;
    // Stays negative until Waits has resumed; the timed test polls it to learn when the wait
    // ended.
    long long resumedFrame = -1;

    // Both parameters are taken by value so that they are stored in the coroutine frame. A
    // reference to the caller's temporary would dangle once the first suspension returned control.
    Routine Waits(WaitAwaiter wait, std::string label) {
        trace.push_back(label + ".begin");
        co_await wait;
        resumedFrame = Time::FrameCount();
        trace.push_back(label + ".end");
    }
    Routine Child() {
        trace.push_back("child.begin");
        co_await NextFrame();
        trace.push_back("child.end");
    }
    Routine Parent() {
        trace.push_back("parent.begin");
        co_await Child();
        trace.push_back("parent.end");
    }
    // Has no exit of its own, so it ends only by being stopped. The first tick is recorded during
    // the start, before any frame.
    Routine Forever() {
        for (;;) {
            trace.push_back("tick");
            co_await NextFrame();
        }
    }
    // Records nothing before the wait, so an empty trace proves that the routine has not been
    // resumed.
    Routine AwaitTask(Task<int> task) {
        int value = co_await task;
        trace.push_back("got " + std::to_string(value));
    }
    // A child that fails at once or after a frame; the parent may catch it or not.
    Routine Failing(bool afterAFrame) {
        trace.push_back("child.begin");
        // Without the frame, the throw comes while the parent is still entering its co_await; with
        // it, the throw comes from a later resume. The two reach the parent by different paths, so
        // both are tested.
        if (afterAFrame) co_await NextFrame();
        throw std::runtime_error("child broke");
    }
    Routine Middle(bool afterAFrame) {
        co_await Failing(afterAFrame);
        // Reached only if the child's exception were lost on its way up, which would add a line
        // that no expected trace has.
        trace.push_back("middle.after");
    }
    Routine ParentOf(bool nested, bool afterAFrame, bool catches) {
        trace.push_back("parent.begin");
        try {
            if (nested) co_await Middle(afterAFrame);
            else co_await Failing(afterAFrame);
            trace.push_back("parent.after");
        } catch (const std::exception& e) {
            // Rethrowing lets the exception leave the outermost routine, where it ends up as one
            // logged failure.
            if (!catches) throw;
            trace.push_back(std::string("caught ") + e.what());
        }
        // Stands after the try block because C++ forbids co_await inside a catch handler. It also
        // shows that a parent which caught the failure can still wait and resume as usual.
        co_await NextFrame();
        trace.push_back("parent.end");
    }
    bool ready = false;
    bool Ready() const { return ready; }
    Routine WaitsForMember() {
        co_await Until(this, &Host::Ready);
        trace.push_back("member.ready");
    }
    // The frame keeps only the reference, so the caller's flag must outlive the routine.
    Routine WaitsForFlag(const bool& flag) {
        co_await UntilTrue(flag);
        trace.push_back("flag.set");
    }
    Routine StopsItself() {
        trace.push_back("before");
        // The call returns into the running body, which goes on to the next co_await. The stop
        // shows there: the routine is not resumed, and "after" is never recorded.
        StopAllRoutines();
        co_await NextFrame();
        trace.push_back("after");
    }
};

class RoutineTest : public Testing::PlayerFixture {
protected:
    // Member initialisers run after the base constructor, so the fixture must be able to make
    // objects before SetUp. The object's name is part of the error text that the inactive-object
    // test looks for.
    Host* host = MakeObject("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesNextFrame) {
    host->StartRoutine(host->Waits(NextFrame(), "w"));
    // Checked before any Step, so the first part of the body must have run inside StartRoutine
    // itself.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"w.begin"}));
    driver->Step();
    EXPECT_EQ(host->trace.back(), "w.end");
    EXPECT_EQ(host->resumedFrame, 1);
}

struct TimedCase {
    const char* name;
    double seconds;
    bool realTime;
    float timeScale;
    int expectedFrames;  // frames of 1/60 s until the routine ends; -1 = never within 600
};

TEST_F(RoutineTest, TimedWaitsEndOnTheExactFrameOnTheVirtualClock) {
    // Each Step advances 1/60 s, so 0.5 s takes 0.5 * 60 = 30 frames and 9 s takes 540, still
    // under the cap of 600. At half speed a frame adds only 1/120 s of scaled time, so the same
    // 0.5 s takes 60.
    const TimedCase cases[] = {
        {"scaled 0.5 s", 0.5, false, 1.f, 30},
        {"scaled 9 s", 9.0, false, 1.f, 540},
        {"scaled at half speed", 0.5, false, 0.5f, 60},
        {"scaled held by scale 0", 0.5, false, 0.f, -1},
        {"real ignores scale 0", 0.5, true, 0.f, 30},
        {"zero still waits one frame", 0.0, false, 1.f, 1},
    };
    for (const auto& c : cases) {
        // The old player goes before its successor is built. The fixture's host belonged to that
        // first player, so the loop must use its own h.
        Testing::PlayerFixture::player.reset();
        player = std::make_unique<Player>();
        driver = std::make_unique<TestDriver>(*player);
        auto* h = MakeObject("Host")->AddComponent<Host>();
        player->SetTimeScale(c.timeScale);
        h->StartRoutine(h->Waits(c.realTime ? WaitRealSeconds(c.seconds) : WaitSeconds(c.seconds), "t"));
        int frames = 0;
        while (h->resumedFrame < 0 && frames < 600) {
            driver->Step();
            ++frames;
        }
        // A wait that hit the cap is turned into -1 to match the table; otherwise it would read as
        // 600 frames.
        EXPECT_EQ(h->resumedFrame < 0 ? -1 : frames, c.expectedFrames) << c.name;
    }
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
    host->StartRoutine(host->Waits(EndOfFrame(), "e"));
    driver->Step();
    // The routine starts before any frame, so its wait must end within the first Step, when the
    // frame count is 1.
    EXPECT_EQ(host->resumedFrame, 1);
}

TEST_F(RoutineTest, UntilChecksEveryFrame) {
    bool flag = false;
    host->StartRoutine(host->Waits(WaitAwaiter{MakeWait(WaitKind::NextFrame)}, "warm"));
    // A coroutine frame copies parameters but not a lambda's captures, which stay in the lambda
    // object. Host and flag are therefore passed as arguments, and the lambda captures nothing.
    auto routine = [](Host* h, bool* f) -> Routine {
        auto condition = Until([f] { return *f; });
        co_await condition;
        h->trace.push_back("until.end");
    };
    host->StartRoutine(routine(host, &flag));
    driver->Step(3);
    // Counts one entry rather than comparing the whole trace, because the other routine writes its
    // own lines there.
    EXPECT_EQ(std::count(host->trace.begin(), host->trace.end(), "until.end"), 0);
    flag = true;
    driver->Step();
    EXPECT_EQ(std::count(host->trace.begin(), host->trace.end(), "until.end"), 1);
}

TEST_F(RoutineTest, ChildRoutineRunsInsideParent) {
    host->StartRoutine(host->Parent());
    EXPECT_EQ(host->trace, (std::vector<std::string>{"parent.begin", "child.begin"}));
    driver->Step();
    // Child and parent finish in the same Step: the end of the child resumes the parent without
    // costing another frame.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"parent.begin", "child.begin", "child.end", "parent.end"}));
    EXPECT_EQ(host->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, ChildFailureReachesTheParent) {
    struct Case {
        const char* name;
        bool nested, afterAFrame, catches;
        std::vector<std::string> trace;
        int failuresLogged;
    };
    const std::vector<std::string> uncaught{"parent.begin", "child.begin"};
    const std::vector<std::string> caught{"parent.begin", "child.begin", "caught child broke", "parent.end"};
    // The flags are nested, afterAFrame, catches. The grandchild rows send the exception through
    // Middle, which has no handler, and still expect a single log entry, not one per level.
    const Case cases[] = {
        {"at once, not caught", false, false, false, uncaught, 1},
        {"after a frame, not caught", false, true, false, uncaught, 1},
        {"grandchild, not caught", true, true, false, uncaught, 1},
        {"at once, caught", false, false, true, caught, 0},
        {"after a frame, caught", false, true, true, caught, 0},
        {"grandchild, caught two levels up", true, false, true, caught, 0},
    };
    for (const auto& c : cases) {
        auto* h = MakeObject("Host")->AddComponent<Host>();
        log.Clear();
        auto handle = h->StartRoutine(h->ParentOf(c.nested, c.afterAFrame, c.catches));
        // The longest case needs two frames, one for the child's wait and one for the parent's
        // wait after catching; the third shows that nothing more happens.
        driver->Step(3);
        EXPECT_EQ(h->trace, c.trace) << c.name;
        EXPECT_FALSE(handle.IsRunning()) << c.name;
        EXPECT_EQ(log.Count("Routine failed: child broke"), c.failuresLogged) << c.name;
    }
}

TEST_F(RoutineTest, LambdaFreeWaitsEndWhenTheirConditionHolds) {
    bool flag = false;
    host->StartRoutine(host->WaitsForMember());
    host->StartRoutine(host->WaitsForFlag(flag));
    driver->Step(2);
    EXPECT_TRUE(host->trace.empty());
    host->ready = true;
    flag = true;
    driver->Step();
    // Both conditions come true before the same frame, so this order also fixes that waiting
    // routines are resumed in the order they were started.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"member.ready", "flag.set"}));
}

TEST_F(RoutineTest, StoppedByHandleNameAndAll) {
    auto a = host->StartRoutine(host->Forever(), "a");
    auto b = host->StartRoutine(host->Forever(), "b");
    host->StartRoutine(host->Forever(), "c");
    EXPECT_EQ(host->RunningRoutineCount(), 3);
    host->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    host->StopRoutine("b");
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(host->RunningRoutineCount(), 1);
    host->StopAllRoutines();
    // Drops the ticks recorded at the start, so that any line found later must come from a routine
    // that survived its stop.
    host->trace.clear();
    driver->Step(2);
    EXPECT_TRUE(host->trace.empty());
}

TEST_F(RoutineTest, StopWhenObjectDeactivatedOrDestroyedButNotWhenComponentDisabled) {
    auto handle = host->StartRoutine(host->Forever());
    host->SetEnabled(false);
    driver->Step();
    EXPECT_TRUE(handle.IsRunning());
    host->Object()->SetActive(false);
    // No Step comes between, so deactivating the object must end its routines at once. Disabling
    // just the component, above, leaves them running.
    EXPECT_FALSE(handle.IsRunning());

    auto* other = MakeObject("Other")->AddComponent<Host>();
    auto h2 = other->StartRoutine(other->Forever());
    Destroy(other->Object());
    driver->Step();
    EXPECT_FALSE(h2.IsRunning());
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefusedWithError) {
    host->Object()->SetActive(false);
    auto handle = host->StartRoutine(host->Forever(), "late");
    EXPECT_FALSE(handle.IsRunning());
    // Calling Forever only creates the coroutine. If its body ran before StartRoutine accepted it,
    // a tick would already be here.
    EXPECT_TRUE(host->trace.empty());
    EXPECT_TRUE(log.Contains("couldn't be started because the object 'Host' is inactive", LogLevel::Error));
}

TEST_F(RoutineTest, AwaitsATaskCompletedLater) {
    TaskSource<int> source;
    host->StartRoutine(host->AwaitTask(source.GetTask()));
    driver->Step(3);
    EXPECT_TRUE(host->trace.empty());
    source.SetResult(42);
    driver->Step();
    EXPECT_EQ(host->trace, (std::vector<std::string>{"got 42"}));
}

TEST_F(RoutineTest, TaskCompletingAfterRoutineStoppedResumesNothing) {
    TaskSource<int> source;
    auto handle = host->StartRoutine(host->AwaitTask(source.GetTask()));
    host->StopRoutine(handle);
    // The routine is already stopped, so completing the task must not resume its coroutine;
    // resuming a destroyed one is undefined behaviour.
    source.SetResult(1);
    driver->Step();
    EXPECT_TRUE(host->trace.empty());
}

TEST_F(RoutineTest, RoutineMayStopItself) {
    host->StartRoutine(host->StopsItself());
    driver->Step(2);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"before"}));
}

Task<int> AddLater(int a, int b) {
    co_await NextFrame();
    co_return a + b;
}

// Needs two frames, one for each AddLater: 1 + 2 = 3, then 3 + 4 = 7.
Task<int> Chain() {
    int x = co_await AddLater(1, 2);
    int y = co_await AddLater(x, 4);
    co_return y;
}

// The by-value kept lives in the coroutine frame, so its use count tells how many of these frames
// still exist.
Task<int> AddKept(Task<int> task, std::shared_ptr<int> kept) {
    int v = co_await task;
    co_return v + *kept;
}

TEST_F(RoutineTest, CoroutinesWaitingOnADroppedTaskAreDestroyedWithIt) {
    auto kept = std::make_shared<int>(1);
    {
        auto source = std::make_unique<TaskSource<int>>();
        Task<int> inner = AddKept(source->GetTask(), kept);
        // Outer waits on inner, which waits on the source. With the test's own pointer and one
        // copy per frame, the count is 1 + 2 = 3.
        Task<int> outer = AddKept(inner, kept);
        EXPECT_EQ(kept.use_count(), 3) << "both frames hold it while they wait";
        source.reset();  // nothing can complete the chain any more
        EXPECT_FALSE(outer.IsCompleted());
    }
    EXPECT_EQ(kept.use_count(), 1) << "neither frame stays behind";
}

TEST_F(RoutineTest, TasksChainAndResumeOnTheMainThread) {
    Task<int> task = Chain();
    EXPECT_FALSE(task.IsCompleted());
    driver->Step(2);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 7);
}

TEST_F(RoutineTest, WorkerResultComesBackOnTheMainThread) {
    auto mainThread = std::this_thread::get_id();
    Task<std::thread::id> task = player->RunOnWorker([] { return std::this_thread::get_id(); });
    // A default id stands for no thread, so the last check also fails if the continuation never
    // ran.
    std::thread::id continuationThread;
    task.Then([&](const std::thread::id&) { continuationThread = std::this_thread::get_id(); });
    ASSERT_TRUE(driver->RunUntil([&] { return task.IsCompleted(); }, 500));
    EXPECT_NE(task.Result(), mainThread);
    EXPECT_EQ(continuationThread, mainThread);
}

TEST_F(RoutineTest, ResultOfAnUnfinishedOrEmptyTaskIsACheckedError) {
    TaskSource<int> source;
    Task<int> pending = source.GetTask();
    EXPECT_THROW((void)pending.Result(), TaskNotReady);
    // A default-constructed task has no source behind it, and reading it must throw the same error
    // as reading a pending one.
    EXPECT_THROW((void)Task<int>().Result(), TaskNotReady);
    source.SetResult(3);
    EXPECT_EQ(pending.Result(), 3);
}

TEST_F(RoutineTest, ThenIsToldOfFailure) {
    struct Case {
        const char* name;
        bool failBeforeThen;
    };
    for (const Case c : {Case{"registered before the failure", false}, Case{"registered after it", true}}) {
        TaskSource<int> source;
        Task<int> task = source.GetTask();
        auto fail = [&] { source.SetError(std::make_exception_ptr(std::runtime_error("gone"))); };
        if (c.failBeforeThen) fail();
        std::string toldTask, toldError;
        bool resultRan = false;
        // The parameter type decides what a handler gets. One taking the task also runs on failure
        // and learns of it when Result rethrows; one taking the int is skipped.
        task.Then([&](const Task<int>& done) {
            try {
                (void)done.Result();
            } catch (const std::exception& e) {
                toldTask = e.what();
            }
        });
        task.Then([&](int) { resultRan = true; },
                  [&](std::exception_ptr error) {
                      try {
                          std::rethrow_exception(error);
                      } catch (const std::exception& e) {
                          toldError = e.what();
                      }
                  });
        if (!c.failBeforeThen) fail();
        // No Step has run, so the handlers must be called directly, either inside SetError or, for
        // a task that has already failed, inside Then.
        EXPECT_EQ(toldTask, "gone") << c.name;
        EXPECT_EQ(toldError, "gone") << c.name;
        EXPECT_FALSE(resultRan) << c.name;
    }
}

TEST_F(RoutineTest, ATaskThatNeverCompletesIsFreedWithItsContinuations) {
    auto held = std::make_shared<int>(0);
    {
        TaskSource<int> source;
        source.GetTask().Then([held](int) {});
        source.GetTask().Then([held](const Task<int>&) {});
        // The test's pointer plus one copy in each stored handler. Neither handler will run, so
        // only the end of the task can release the copies.
        EXPECT_EQ(held.use_count(), 3);
    }
    EXPECT_EQ(held.use_count(), 1) << "the continuations went with the task";
}

TEST_F(RoutineTest, ThenWithBothHandlersRunsTheResultOneOnSuccess) {
    Task<int> task = Chain();
    int got = 0;
    bool failed = false;
    task.Then([&](int v) { got = v; }, [&](std::exception_ptr) { failed = true; });
    driver->Step(2);
    EXPECT_EQ(got, 7);
    EXPECT_FALSE(failed);
}

TEST_F(RoutineTest, WorkerExceptionBecomesTaskError) {
    Task<int> task = player->RunOnWorker([]() -> int { throw std::runtime_error("boom"); });
    ASSERT_TRUE(driver->RunUntil([&] { return task.IsCompleted(); }, 500));
    EXPECT_TRUE(task.IsFaulted());
    // This handler takes only a result and cannot be told of the failure, so the message has to
    // appear in the error log instead.
    task.Then([](int) {});
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
}

}  // namespace
