/*
 * Drives a slider and a scrollbar through simulated pointer input and direct setters, then checks
 * the value, the anchors that show it and the notifications. Each fixture constructor builds a
 * track with its handle, records what onValueChanged sends into `values`, and steps the driver
 * before the test body runs. Tracks are 1000 px long, so pixel offsets turn into fractions by
 * dividing by 1000.
 */
#include <gtest/gtest.h>

#include "engine/input/InputFixture.hpp"
#include "engine/ui/widgets/Scrollbar.hpp"
#include "engine/ui/widgets/Slider.hpp"

using namespace Engine;

namespace {

class SliderTest : public Testing::InputFixture {
protected:
    // The listener is attached last, after the rects are set, so `values` holds nothing from
    // wiring them up.
    SliderTest() {
        // A 1000 px track from x = 40, with a fill and a 20 px handle.
        Image* track = PlaceImage("Slider", CanvasObject(), {40, 100, 1000, 40});
        slider = track->Object()->AddComponent<Slider>();
        RectTransform* fill = Place("Fill", track->Object(), {0, 0, 1000, 40});
        fill->SetSizeDelta({0, 0});
        slider->SetFillRect(fill);
        RectTransform* handle = PlaceImage("Handle", track->Object(), {0, 0, 20, 40})->GetRectTransform();
        handle->SetPivot({0.5f, 0.5f});
        handle->SetAnchoredPosition({0, 0});
        handle->SetSizeDelta({20, 0});
        slider->SetHandleRect(handle);
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        driver->Step(1);
    }
    Slider* slider = nullptr;
    std::vector<float> values;
};

// Inputs are rounded and clamped to 1..11: 3.6 gives 4, -5 gives 1, 50 gives 11. The last case
// sets 11 again, so five sets leave four notifications.
TEST_F(SliderTest, ValueIsClampedRoundedAndNotifiedOnlyOnChange) {
    slider->SetMinValue(1);
    slider->SetMaxValue(11);
    slider->SetWholeNumbers(true);
    // Drops whatever changing the bounds may have reported, so the list compared below comes from
    // the table alone.
    values.clear();
    struct Case {
        float set, want;
    } cases[] = {{3.4f, 3}, {3.6f, 4}, {-5, 1}, {50, 11}, {11, 11}};
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->Value(), c.want) << c.set;
    }
    EXPECT_EQ(values, (std::vector<float>{3, 4, 1, 11}));
    // Six lies halfway in 1..11: (6 - 1) / (11 - 1) = 0.5.
    slider->SetValueWithoutNotify(6);
    EXPECT_EQ(slider->Value(), 6);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.5f);
    EXPECT_EQ(values.size(), 4u);
    // Fill and handle show the value.
    EXPECT_FLOAT_EQ(slider->FillRect()->AnchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(slider->HandleRect()->AnchorMin().x, 0.5f);
}

TEST_F(SliderTest, PressJumpsAndDragFollowsThePointerAlongTheTrack) {
    input->PointerDown({40 + 250, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    // No drag threshold: the first move already moves the value.
    input->PointerMove({40 + 254, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.254f);
    // Far past the end of the track, so the value is held at the maximum.
    input->PointerMove({40 + 2000, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
    input->PointerUp({40 + 2000, 120});
    EXPECT_EQ(values.back(), 1.f);
}

// A press 250 px from the left reads 1 - 0.25 = 0.75, because zero is now at the right end.
TEST_F(SliderTest, ReversedDirectionCountsFromTheOtherEnd) {
    slider->SetDirection(Slider::Direction::RightToLeft);
    input->Tap({40 + 250, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
}

// With both bounds at 5 the normalised value would be 0 / 0, which is NaN; it has to read 0.
TEST_F(SliderTest, EmptyRangeReadsZeroInsteadOfDividingByIt) {
    slider->SetMinValue(5);
    slider->SetMaxValue(5);
    EXPECT_EQ(slider->Value(), 5);
    EXPECT_EQ(slider->NormalizedValue(), 0);
}

class ScrollbarTest : public Testing::InputFixture {
protected:
    ScrollbarTest() {
        Image* track = PlaceImage("Scrollbar", CanvasObject(), {100, 100, 40, 1000});
        scrollbar = track->Object()->AddComponent<Scrollbar>();
        scrollbar->SetDirection(Scrollbar::Direction::BottomToTop);
        RectTransform* handle = PlaceImage("Handle", track->Object(), {0, 0, 40, 40})->GetRectTransform();
        handle->SetSizeDelta({0, 0});
        handle->SetAnchoredPosition({0, 0});
        scrollbar->SetHandleRect(handle);
        scrollbar->SetSize(0.2f);
        scrollbar->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        driver->Step(1);
    }
    Scrollbar* scrollbar = nullptr;
    std::vector<float> values;
};

// A handle of size 0.2 has 0.8 of the track to travel, so value 0.5 puts its lower edge at 0.5 *
// 0.8 = 0.4. Three steps allow 0, 0.5 and 1, and 0.7 snaps to 0.5.
TEST_F(ScrollbarTest, HandleCoversSizeAtValue) {
    scrollbar->SetValue(0.5f);
    EXPECT_FLOAT_EQ(scrollbar->HandleRect()->AnchorMin().y, 0.4f);
    EXPECT_FLOAT_EQ(scrollbar->HandleRect()->AnchorMax().y, 0.6f);
    scrollbar->SetNumberOfSteps(3);
    scrollbar->SetValueWithoutNotify(0.7f);
    EXPECT_FLOAT_EQ(scrollbar->Value(), 0.5f);
    EXPECT_EQ(values, (std::vector<float>{0.5f}));
}

TEST_F(ScrollbarTest, DraggingTheHandleKeepsTheGrabPointAndPressOnTheTrackPages) {
    // The handle spans y 100..300 at value 0; grab it 50 px above its centre and drag up 400 px.
    input->Drag({120, 250}, {120, 650}, 4);
    EXPECT_FLOAT_EQ(scrollbar->Value(), 0.5f);
    // After the drag the handle spans y 500..700. A tap above it pages up by the handle's size,
    // 0.5 + 0.2, and the next tap, below it, pages back.
    input->Tap({120, 1050});
    EXPECT_FLOAT_EQ(scrollbar->Value(), 0.7f);
    input->Tap({120, 150});
    EXPECT_FLOAT_EQ(scrollbar->Value(), 0.5f);
}

}  // namespace
