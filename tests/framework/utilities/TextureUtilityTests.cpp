/*
 * Checks the shrinking of textures to a maximum side, from the arithmetic up to the asynchronous
 * call. The plain tests cover the fitted size and the resampling, and compare the byte version
 * with the colour version. The fixture tests start a resize, step the driver until the worker is
 * done, and count which callback ran. Between them they cover the rules for callers: one answer
 * per request, a source that is left unchanged, and silence once the receiver is gone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Texture2D.hpp"
#include "framework/utilities/TextureUtility.hpp"
#include "support/PlayerFixture.hpp"

using Engine::Color;
using Engine::Texture2D;
using Orvalis::Utility::TextureUtility;

namespace {

class TextureUtilityTests : public Testing::PlayerFixture {
protected:
    // Runs a resize and steps frames until a callback has run (or a few frames have passed).
    void Resize(std::shared_ptr<Texture2D> source, int maxSize, const Engine::Lifetime* receiver = nullptr) {
        // Both callbacks count instead of setting a flag, so an answer given twice shows up in the
        // totals.
        TextureUtility::ResizeTexture2D(
            std::move(source), maxSize,
            [this](std::shared_ptr<Texture2D> texture) {
                ++successes;
                result = std::move(texture);
            },
            [this] { ++errors; }, receiver);
        driver->RunUntil([this] { return successes + errors > 0 && player->WorkInFlight() == 0; }, 200);
        // The extra frames give a second, unwanted callback the chance to arrive and be counted.
        driver->Step(2);
    }

    // The counters are not reset between calls, so a test that resizes several times checks
    // running totals.
    int successes = 0;
    int errors = 0;
    std::shared_ptr<Texture2D> result;
};

// The larger side is brought down to the maximum and the other follows: 3000 * 1024 / 4000 = 768.
// A picture within the maximum keeps its size and is not enlarged, and no side falls below 1.
TEST(TextureUtilitySize, FitsTheLargerSideAndKeepsTheAspect) {
    struct Case {
        int w, h, max, newW, newH;
    } cases[] = {
        {4000, 3000, 1024, 1024, 768},
        {3000, 4000, 1024, 768, 1024},  // the first height, 1365, is over the maximum
        {1000, 1000, 1024, 1000, 1000},
        {1024, 1024, 1024, 1024, 1024},
        {5000, 2, 1024, 1024, 1},  // 0.4096 would round to 0 rows
        {2, 5000, 1024, 1, 1024},
        {1025, 1, 1024, 1024, 1},
        {3, 1, 2, 2, 1},  // 2 / 3 = 0.67 rounds to 1
    };
    for (const auto& c : cases) {
        auto [w, h] = TextureUtility::FittedSize(c.w, c.h, c.max);
        EXPECT_EQ(w, c.newW) << c.w << " x " << c.h;
        EXPECT_EQ(h, c.newH) << c.w << " x " << c.h;
    }
}

TEST(TextureUtilityPixels, GradientSamplesShortOfTheLastColumn) {
    // u = x / newWidth * (sourceWidth - 1): columns 0 and 1 of a 3-wide source for 2 new columns.
    std::vector<Color> gradient = {{0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}};
    auto resized = TextureUtility::ResizePixels(gradient, 3, 1, 2, 1);
    ASSERT_EQ(resized.size(), 2u);
    EXPECT_FLOAT_EQ(resized[0].r, 0.0f);
    // For x = 1, u is 1 / 2 * 2 = 1, exactly the middle column. The white last column would need x
    // = 2, which is outside the new width.
    EXPECT_FLOAT_EQ(resized[1].r, 0.5f);

    // Between neighbours the channels are interpolated, alpha included, and edges clamp.
    std::vector<Color> square = {{0, 0, 0, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}};
    // At the centre each of the four pixels weighs a quarter. Blue is in one of them, giving 0.25,
    // and three are opaque, giving 0.75.
    Color middle = TextureUtility::GetBilinearPixel(square, 2, 2, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(middle.r, 0.5f);
    EXPECT_FLOAT_EQ(middle.g, 0.5f);
    EXPECT_FLOAT_EQ(middle.b, 0.25f);
    EXPECT_FLOAT_EQ(middle.a, 0.75f);
    // The x of 5 clamps to column 1 and the y of -3 to row 0, which is the red pixel.
    Color beyond = TextureUtility::GetBilinearPixel(square, 2, 2, 5.0f, -3.0f);
    EXPECT_EQ(beyond, (Color{1, 0, 0, 1}));
}

TEST(TextureUtilityPixels, TheTexturesBytesResampleAsTheirColoursDo) {
    // The resize works on the texture's bytes; it must give what the colour resampling gives.
    const int w = 37, h = 23;
    std::vector<Engine::Color32> bytes;
    std::vector<Color> colours;
    for (int i = 0; i < w * h; ++i) {
        // A different multiplier for each channel makes them vary independently, so swapped
        // channels would be noticed.
        Engine::Color32 c{static_cast<std::uint8_t>(i * 7 % 256), static_cast<std::uint8_t>(i * 13 % 256),
                          static_cast<std::uint8_t>(255 - i % 256), static_cast<std::uint8_t>(i * 3 % 256)};
        bytes.push_back(c);
        colours.push_back(c.ToColor());
    }
    // For 10 x 6 the samples lie 3.6 columns apart and blend neighbours. For 36 x 22 the step is
    // exactly 1, so they land on source pixels, and 1 x 1 reads just the first pixel.
    for (auto [nw, nh] : {std::pair{10, 6}, std::pair{36, 22}, std::pair{1, 1}}) {
        auto fast = TextureUtility::ResizePixels32(bytes, w, h, nw, nh);
        auto exact = TextureUtility::ResizePixels(colours, w, h, nw, nh);
        ASSERT_EQ(fast.size(), exact.size());
        for (std::size_t i = 0; i < fast.size(); ++i) {
            Engine::Color32 expected = Engine::Color32::From(exact[i]);
            // A difference of 1 is allowed for rounding. The bytes are promoted to int before the
            // subtraction, so a negative difference does not wrap.
            EXPECT_LE(std::abs(fast[i].r - expected.r), 1) << nw << "x" << nh << " at " << i;
            EXPECT_LE(std::abs(fast[i].g - expected.g), 1);
            EXPECT_LE(std::abs(fast[i].b - expected.b), 1);
            EXPECT_LE(std::abs(fast[i].a - expected.a), 1);
        }
    }
    // A width of 38 would need 38 * 23 = 874 pixels and there are 851, so the mismatch is refused
    // before anything could be read past the end.
    EXPECT_THROW(TextureUtility::ResizePixels32(bytes, w + 1, h, 4, 4), std::invalid_argument);
}

TEST_F(TextureUtilityTests, LargePictureComesBackAsANewRgbTextureOnTheMainThread) {
    auto source = std::make_shared<Texture2D>(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) source->SetPixel(x, y, {x / 39.0f, y / 29.0f, 0, 1});
    auto before = source->GetPixels();
    // Called directly and not through the fixture's Resize, which steps frames and would hide
    // whether a callback ran during the call.
    TextureUtility::ResizeTexture2D(
        source, 8, [this](std::shared_ptr<Texture2D> texture) { ++successes, result = std::move(texture); },
        [this] { ++errors; });
    EXPECT_EQ(successes + errors, 0) << "the callback comes later, not during the call";
    driver->RunUntil([this] { return successes + errors > 0; }, 200);
    driver->Step(3);
    ASSERT_EQ(successes, 1);
    EXPECT_EQ(errors, 0);
    ASSERT_TRUE(result);
    EXPECT_NE(result.get(), source.get());
    EXPECT_EQ(result->Width(), 8);
    // 30 * 8 / 40 = 6, so the aspect is kept.
    EXPECT_EQ(result->Height(), 6);
    EXPECT_EQ(result->Format(), Engine::TextureFormat::RGB24);
    EXPECT_EQ(result->MipmapCount(), 1);
    EXPECT_EQ(source->Width(), 40);
    EXPECT_EQ(source->GetPixels(), before) << "the source belongs to the caller, unchanged";
}

TEST_F(TextureUtilityTests, PictureWithinTheLimitIsReturnedItself) {
    auto source = std::make_shared<Texture2D>(10, 10);
    Resize(source, 10);
    EXPECT_EQ(successes, 1);
    // The very same object comes back, not a copy; a side equal to the limit counts as within it.
    EXPECT_EQ(result.get(), source.get());
}

TEST_F(TextureUtilityTests, MissingPartsWarnAndReportOnce) {
    auto source = std::make_shared<Texture2D>(20, 20);

    TextureUtility::ResizeTexture2D(source, 8, [this](std::shared_ptr<Texture2D>) { ++successes; }, {});
    driver->Step(3);
    EXPECT_TRUE(log.Contains("Texture2D Resize must have an OnError callback!", Engine::LogLevel::Warning));
    EXPECT_EQ(successes, 0) << "without an error callback nothing is called";

    TextureUtility::ResizeTexture2D(source, 8, {}, [this] { ++errors; });
    EXPECT_TRUE(log.Contains("Texture2D Resize must have an OnSuccess callback!", Engine::LogLevel::Warning));
    // No frame was stepped since the call, so this error is reported during the call itself.
    EXPECT_EQ(errors, 1);

    Resize(nullptr, 8);
    EXPECT_TRUE(log.Contains("Source Texture for resizing can't be null!", Engine::LogLevel::Warning));
    // The total grows by one for each faulty request, which shows that none of them reports twice.
    EXPECT_EQ(errors, 2);

    Resize(source, 0);
    EXPECT_TRUE(log.Contains("maxSize of at least 1", Engine::LogLevel::Warning));
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(successes, 0);
}

TEST_F(TextureUtilityTests, UnreadableSourceFailsWithTheReason) {
    auto source = std::make_shared<Texture2D>(20, 20);
    // The second argument gives up the readable pixels, which leaves the resize nothing to work
    // from.
    source->Apply(false, true);
    Resize(source, 8);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(log.Contains("Texture resizing failed: ", Engine::LogLevel::Warning));
}

TEST_F(TextureUtilityTests, ASourceChangedDuringTheResizeFailsInsteadOfGivingAMix) {
    // The worker reads the source where it is; an upload meanwhile means the pixels read may
    // be half old, half new.
    auto source = std::make_shared<Texture2D>(64, 48);
    TextureUtility::ResizeTexture2D(
        source, 16, [this](std::shared_ptr<Texture2D>) { ++successes; }, [this] { ++errors; });
    // No frame has been stepped, so the resize is still pending. The upload alone counts as a
    // change, even though no pixel was set to another value.
    source->Apply();
    driver->RunUntil([this] { return successes + errors > 0 && player->WorkInFlight() == 0; }, 200);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains("changed while it was being resized", Engine::LogLevel::Warning));

    Resize(source, 16);
    EXPECT_EQ(successes, 1) << "left alone, the same source resizes";
}

TEST_F(TextureUtilityTests, ReceiverGoneHearsNothing) {
    Engine::SceneObject* receiver = MakeObject("InvoiceEditor");
    auto source = std::make_shared<Texture2D>(64, 64);
    TextureUtility::ResizeTexture2D(
        source, 16, [this](std::shared_ptr<Texture2D>) { ++successes; }, [this] { ++errors; }, receiver);
    // The receiver goes at once and not at the end of the frame, so it is gone before an answer
    // can be delivered.
    Engine::DestroyImmediate(receiver);
    // No callback is expected, so the wait is for the worker alone; the three frames after it give
    // a late answer time to show itself.
    driver->RunUntil([this] { return player->WorkInFlight() == 0; }, 200);
    driver->Step(3);
    EXPECT_EQ(successes + errors, 0);

    // A receiver that stays hears the answer.
    Engine::SceneObject* staying = MakeObject("InvoiceViewer");
    Resize(source, 16, staying);
    EXPECT_EQ(successes, 1);
}

}  // namespace
