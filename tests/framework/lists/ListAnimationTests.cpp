/*
 * Steps ListAnimation frame by frame and checks how list rows grow into view one after another:
 * when each starts, how its scale runs and when its completion is reported. Rows are made at zero
 * scale, handed to Animate and then watched through their active state, their scale and the
 * reports that Recorder collects. Timing rests on a start every 0.065 s and a growth of one second
 * per row. The later tests cover calls with nothing to animate, and interruptions, after which
 * rows must be left at full size and not stuck part way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "engine/ui/UIFixture.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/lists/ListAnimation.hpp"

using namespace Engine;
using Nimbrel::UI::Lists::ListAnimation;

namespace {

// One frame at 60 frames a second. Starts and ends can only fall on frames, so this is the natural
// tolerance for the timing checks.
constexpr double DT = 1.0 / 60.0;

class ListAnimationTest : public Testing::UIFixture {
protected:
    ListAnimationTest() {
        host = Stretch("List", root->Object());
        animation = host->Object()->AddComponent<ListAnimation>();
        // Lets one frame pass with the component in place before a test calls Animate.
        driver->Step(1);
    }

    // Rows as the screens hand them over: made, shrunk to nothing, and (here) hidden, so that
    // the frame in which each one starts can be seen.
    std::vector<RectTransform*> MakeRows(int count, bool hidden = true) {
        std::vector<RectTransform*> rows;
        for (int i = 0; i < count; ++i) {
            // Numbering starts again from 0 in each call, so names repeat when a test makes two
            // batches; tell rows apart by pointer.
            auto* row = Box("Row " + std::to_string(rows.size()), host->Object(), {400, 100});
            row->SetLocalScale({0, 0, 0});
            if (hidden) row->Object()->SetActive(false);
            rows.push_back(row);
        }
        return rows;
    }

    struct Report {
        int index;
        RectTransform* row;
        double time;
    };
    // The callback holds the vector by reference, so the vector must outlive the last report. The
    // time is taken inside the call and therefore marks the frame in which the row finished.
    ListAnimation::OnComplete Recorder(std::vector<Report>& reports) {
        return [&reports](int index, RectTransform* row) {
            reports.push_back({index, row, Time::TimeSinceStart()});
        };
    }

    RectTransform* host = nullptr;
    ListAnimation* animation = nullptr;
};

TEST_F(ListAnimationTest, RowsStartOneDelayApartAndSettleAfterTheirLength) {
    auto rows = MakeRows(10);
    std::vector<Report> reports;
    // -1 marks a row that has not been seen active yet, so only its first active frame is noted.
    std::vector<double> started(rows.size(), -1);
    double call = Time::TimeSinceStart();
    animation->Animate(rows, Recorder(reports), false);
    auto noteStarts = [&] {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (started[i] < 0 && rows[i]->Object()->ActiveSelf()) started[i] = Time::TimeSinceStart() - call;
    };
    // Catches rows that Animate shows during the call itself, before any frame has passed.
    noteStarts();
    // The limit of 3 s, against an expected 1.585 s, turns an animation that never finishes into a
    // failed assertion instead of an endless loop.
    while (reports.size() < rows.size() && Time::TimeSinceStart() - call < 3) {
        driver->Step(1);
        noteStarts();
    }
    ASSERT_EQ(reports.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_GE(started[i], 0.065 * i - 1e-6) << "row " << i;
        // A row starts in the first frame at or after its turn. Row 1 is due at 0.065 s; the third
        // frame comes at 0.05 s and the fourth at about 0.067 s, so it starts in the fourth.
        EXPECT_LT(started[i], 0.065 * i + DT) << "row " << i << " starts within the frame of its turn";
        EXPECT_EQ(reports[i].index, static_cast<int>(i));
        EXPECT_EQ(reports[i].row, rows[i]);
        double ended = reports[i].time - call;
        EXPECT_GE(ended, started[i] + 1 - 1e-6) << "row " << i;
        EXPECT_LE(ended, started[i] + 1 + DT + 1e-6) << "row " << i;
        EXPECT_EQ(rows[i]->LocalScale(), Vector3(1, 1, 1));
    }
    // Nine delays of 0.065 s bring the last row to 0.585 s, and its own second brings the end to
    // 1.585 s. The end allows two frames because start and finish are each rounded to a frame.
    EXPECT_NEAR(started[9], 0.585, DT);
    EXPECT_NEAR(reports.back().time - call, 1.585, 2 * DT) << "the whole list has settled";
    EXPECT_FALSE(animation->IsAnimating());
}

TEST_F(ListAnimationTest, HalfWayARowIsAQuarterOverItsSizeAndEndsAtExactlyOne) {
    auto rows = MakeRows(1);
    animation->Animate(rows, nullptr, false);
    EXPECT_EQ(rows[0]->LocalScale(), Vector3(0, 0, 0)) << "grows from nothing";
    driver->Step(30);  // half a second of its one-second animation
    EXPECT_NEAR(rows[0]->LocalScale().x, 1.25f, 1e-3f);
    EXPECT_NEAR(rows[0]->LocalScale().y, 1.25f, 1e-3f);
    // Makes 61 frames in all, one more than the animation's 60, so rounding cannot leave the row
    // just short of its end.
    driver->Step(31);
    EXPECT_EQ(rows[0]->LocalScale(), Vector3(1, 1, 1));
}

TEST_F(ListAnimationTest, RunsOnScaledTime) {
    auto rows = MakeRows(2);
    Time::SetTimeScale(0);
    animation->Animate(rows, nullptr, false);
    // Half a second of frames with time stopped: row 0 must not grow, and row 1, due after 0.065
    // s, must not appear.
    driver->Step(30);
    EXPECT_EQ(rows[0]->LocalScale().x, 0.f);
    EXPECT_FALSE(rows[1]->Object()->ActiveSelf()) << "the next row waits for scaled time too";
    Time::SetTimeScale(1);
    // Five frames are about 0.083 s, enough to pass the 0.065 s delay.
    driver->Step(5);
    EXPECT_TRUE(rows[1]->Object()->ActiveSelf());
}

TEST_F(ListAnimationTest, EmptyArrayScrollsToTheTopAndDoesNothingElse) {
    auto* viewport = Box("Viewport", root->Object(), {400, 600});
    auto* scroll = viewport->Object()->AddComponent<ScrollRect>();
    auto* content = RectTransform::Create("Content", viewport->Object());
    // Anchored and pivoted at the top, so the content's y is the distance scrolled: 0 at the top
    // and 3000 - 600 = 2400 at the bottom.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 3000});
    scroll->SetContent(content);
    auto* control = viewport->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    control->scrollRect = scroll;
    // Starts at the bottom, so that the scroll to the top is a visible change.
    scroll->SetVerticalNormalizedPosition(0);
    ASSERT_FLOAT_EQ(content->AnchoredPosition().y, 2400);

    int reports = 0;
    animation->Animate(control, {}, [&](int, RectTransform*) { ++reports; }, false);
    EXPECT_FLOAT_EQ(control->VerticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
    EXPECT_FALSE(animation->IsAnimating());
    driver->Step(10);
    EXPECT_EQ(reports, 0);
}

TEST_F(ListAnimationTest, OverrideShowsEveryRowAtFullSizeInTheFrameOfTheCall) {
    auto rows = MakeRows(5);
    std::vector<Report> reports;
    animation->Animate(rows, Recorder(reports), true);
    // No frame has been stepped, so all five reports must have come from inside the call.
    ASSERT_EQ(reports.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(reports[i].index, static_cast<int>(i));
        EXPECT_TRUE(rows[i]->Object()->ActiveSelf());
        EXPECT_EQ(rows[i]->LocalScale(), Vector3(1, 1, 1));
    }
    EXPECT_FALSE(animation->IsAnimating());
}

TEST_F(ListAnimationTest, NullEntryStillReportsItsIndex) {
    auto rows = MakeRows(2);
    std::vector<Report> reports;
    animation->Animate({rows[0], nullptr, rows[1]}, Recorder(reports), false);
    // The missing row reports in its turn at about 0.065 s, the first row at 1 s and the last at
    // 1.13 s. The 200 frames, over 3 s, leave ample room.
    driver->RunUntil([&] { return reports.size() == 3; }, 200);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].index, 1) << "the missing row has nothing to animate";
    EXPECT_EQ(reports[0].row, nullptr);
    EXPECT_NEAR(reports[0].time - reports[1].time, 0.065 - 1, DT);
}

TEST_F(ListAnimationTest, ASecondAnimateStopsTheFirst) {
    auto first = MakeRows(10, false);
    std::vector<Report> firstReports, secondReports;
    animation->Animate(first, Recorder(firstReports), false);
    driver->Step(12);  // rows 0 to 3 are growing

    // The screen rebuilt its list: five old rows kept, three new ones, all shrunk again.
    std::vector<RectTransform*> second(first.begin(), first.begin() + 5);
    auto added = MakeRows(3, false);
    second.insert(second.end(), added.begin(), added.end());
    // Rows 0 to 3 had already begun to grow, so they are put back to zero as a rebuilt list would
    // have them.
    for (RectTransform* row : second) row->SetLocalScale({0, 0, 0});
    animation->Animate(second, Recorder(secondReports), false);

    for (std::size_t i = 5; i < first.size(); ++i)
        EXPECT_EQ(first[i]->LocalScale(), Vector3(1, 1, 1)) << "row " << i << " of the old list is left whole";

    // Every row of the new list grows exactly once: its scale never drops back to zero.
    std::vector<float> peak(second.size(), 0);
    // Counts drops back to zero after a row has shown some size, which would happen if the first
    // run were still alive and started a shared row again.
    std::vector<int> restarts(second.size(), 0);
    // Also ends when the animation stops early; the size check after the loop then fails.
    while (secondReports.size() < second.size() && animation->IsAnimating()) {
        driver->Step(1);
        for (std::size_t i = 0; i < second.size(); ++i) {
            float s = second[i]->LocalScale().x;
            if (s == 0 && peak[i] > 0) ++restarts[i];
            peak[i] = std::max(peak[i], s);
        }
    }
    ASSERT_EQ(secondReports.size(), second.size());
    for (std::size_t i = 0; i < second.size(); ++i) {
        EXPECT_EQ(restarts[i], 0) << "row " << i;
        EXPECT_EQ(secondReports[i].index, static_cast<int>(i));
    }
    EXPECT_TRUE(firstReports.empty()) << "the stopped presentation reports nothing more";
}

TEST_F(ListAnimationTest, InterruptionLeavesEveryRowAtFullScale) {
    struct Case {
        const char* what;
        void (*interrupt)(ListAnimation*);
    } cases[] = {
        {"object deactivated", [](ListAnimation* a) { a->Object()->SetActive(false); }},
        {"component disabled", [](ListAnimation* a) { a->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        auto rows = MakeRows(10, false);
        animation->Animate(rows, nullptr, false);
        // 20 frames are about 0.33 s: rows 0 to 5 have started, the last of them at 0.325 s, while
        // rows 6 to 9 are still waiting at zero. Both kinds must end up whole.
        driver->Step(20);
        c.interrupt(animation);
        EXPECT_FALSE(animation->IsAnimating()) << c.what;
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i]->LocalScale(), Vector3(1, 1, 1)) << c.what << ", row " << i;
        // Undoes either interruption, whichever case ran. The five frames after it show that the
        // stopped run does not resume and shrink the rows again.
        animation->Object()->SetActive(true);
        animation->SetEnabled(true);
        driver->Step(5);
        for (RectTransform* row : rows) EXPECT_EQ(row->LocalScale(), Vector3(1, 1, 1)) << c.what;
    }
}

TEST_F(ListAnimationTest, AnimateOnAnInactiveObjectShowsTheRowsWhole) {
    auto rows = MakeRows(3, false);
    host->Object()->SetActive(false);
    // With the host inactive the rows must be whole as soon as the call returns, and the log must
    // stay free of the message about a failed start.
    animation->Animate(rows, nullptr, false);
    for (RectTransform* row : rows) EXPECT_EQ(row->LocalScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(log.Contains("couldn't be started"));
}

}  // namespace
