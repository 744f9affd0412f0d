/*
 * Draws small UI scenes and compares the resulting pixels with colours worked out by hand. Each
 * test puts graphics under the root, or under canvases of its own, on a 200 x 300 screen with y
 * up, then reads single pixels or counts those that differ from the background. Tests often change
 * a scene between two reads, so each read has to show the state at that moment. Rectangles are
 * given as x, y, width and height, and sample points mostly keep away from edges where colours
 * could mix.
 */
#include <gtest/gtest.h>

#include "RenderFixture.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UIGradient.hpp"

using namespace Engine;

namespace {

// Also the background: a pixel that nothing has drawn on is expected to be opaque black.
const Color32 BLACK{0, 0, 0, 255};
const Color32 RED{255, 0, 0, 255};
const Color32 GREEN{0, 255, 0, 255};
const Color32 BLUE{0, 0, 255, 255};
const Color32 WHITE{255, 255, 255, 255};

// A texture filled by `paint(x, y)` (y up).
template <class F>
std::shared_ptr<Texture2D> MakeTexture(int w, int h, F paint) {
    // The returned texture is shared, so a test can keep it, repaint it later and call Apply again
    // while a graphic is using it.
    auto texture = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) texture->SetPixel32(x, y, paint(x, y));
    texture->Apply();
    return texture;
}

class CanvasRenderTest : public Testing::RenderFixture {};

TEST_F(CanvasRenderTest, ImageFillsExactlyItsRectangle) {
    Fill("Red", Root(), {50, 100, 60, 40}, Color::Red());
    EXPECT_PIXEL(Pixel(50, 100), RED);
    // The rectangle covers x from 50 to 109 and y from 100 to 139: the start is included and start
    // plus size is not. The four black samples below each lie one pixel outside an edge.
    EXPECT_PIXEL(Pixel(109, 139), RED);
    EXPECT_PIXEL(Pixel(80, 120), RED);
    EXPECT_PIXEL(Pixel(49, 120), BLACK);
    EXPECT_PIXEL(Pixel(110, 120), BLACK);
    EXPECT_PIXEL(Pixel(80, 99), BLACK);
    EXPECT_PIXEL(Pixel(80, 140), BLACK);
}

TEST_F(CanvasRenderTest, SiblingsDrawInOrderAndInactiveOrDisabledOnesNotAtAll) {
    Image* below = Fill("Below", Root(), {0, 0, 100, 100}, Color::Red());
    Image* above = Fill("Above", Root(), {50, 50, 100, 100}, Color(0, 0, 1, 1));
    EXPECT_PIXEL(Pixel(75, 75), BLUE);
    EXPECT_PIXEL(Pixel(25, 25), RED);
    // Index 0 is drawn first, so "Above" now lies underneath and red wins in the overlap from 50
    // to 99.
    above->Object()->SetSiblingIndex(0);
    EXPECT_PIXEL(Pixel(75, 75), RED);
    // Switching off the component and switching off the whole object, further down, are separate
    // paths; both must stop the drawing.
    below->SetEnabled(false);
    EXPECT_PIXEL(Pixel(75, 75), BLUE);
    EXPECT_PIXEL(Pixel(25, 25), BLACK);
    above->Object()->SetActive(false);
    EXPECT_PIXEL(Pixel(75, 75), BLACK);
}

TEST_F(CanvasRenderTest, HigherSortingOrderDrawsAboveWhateverTheSceneOrder) {
    // "Top" is created first and would be covered by "Bottom" if scene order decided; only its
    // order of 5 puts it above.
    Canvas* top = MakeCanvas("Top", 5);
    Canvas* bottom = MakeCanvas("Bottom", 0);
    Fill("TopImage", top->Object(), {0, 0, 100, 100}, Color(0, 0, 1, 1));
    Fill("BottomImage", bottom->Object(), {0, 0, 100, 100}, Color::Red());
    EXPECT_PIXEL(Pixel(50, 50), BLUE);
    top->SetSortingOrder(-1);
    EXPECT_PIXEL(Pixel(50, 50), RED);

    // A nested canvas that overrides sorting leaves its parent's turn and sorts on its own.
    auto* nested = Place("Nested", top->Object(), {0, 0, 100, 100})->Object()->AddComponent<Canvas>();
    Fill("NestedImage", nested->Object(), {0, 0, 100, 100}, Color(0, 1, 0, 1));
    EXPECT_PIXEL(Pixel(50, 50), RED) << "without override it draws in its parent's turn, below";
    nested->SetOverrideSorting(true);
    // The nested canvas now competes by its own 10 against Bottom's 0, while its parent stays at
    // -1.
    nested->SetSortingOrder(10);
    EXPECT_PIXEL(Pixel(50, 50), GREEN);
}

TEST_F(CanvasRenderTest, CanvasGroupAlphaFadesItsSubtreeAsOneLayer) {
    Fill("Backdrop", Root(), {0, 0, 200, 300}, Color::White());
    auto* group = Place("Group", Root(), {0, 0, 200, 300})->Object()->AddComponent<CanvasGroup>();
    Fill("Red", group->Object(), {0, 0, 100, 100}, Color::Red());
    Fill("Blue", group->Object(), {50, 0, 100, 100}, Color(0, 0, 1, 1));
    group->SetAlpha(0.5f);
    // Half red over white: red stays 255, green and blue become 127.5, rounded to 128.
    EXPECT_PIXEL(Pixel(25, 50), (Color32{255, 128, 128, 255}));
    // Where the two overlap only the upper one shows, faded: the group is one layer.
    EXPECT_PIXEL(Pixel(75, 50), (Color32{128, 128, 255, 255}));
    EXPECT_PIXEL(Pixel(180, 200), WHITE);

    group->SetAlpha(0);
    EXPECT_PIXEL(Pixel(25, 50), WHITE);
    group->SetAlpha(1);
    EXPECT_PIXEL(Pixel(25, 50), RED);
    // The graphic's own alpha is a tint of its own.
    Fill("HalfGreen", Root(), {150, 200, 50, 50}, Color(0, 1, 0, 0.5f));
    // This image is outside the group, so only its own alpha of 0.5 mixes it with the white
    // backdrop.
    EXPECT_PIXEL(Pixel(170, 220), (Color32{128, 255, 128, 255}));
}

TEST_F(CanvasRenderTest, ScrollViewportClipsItsContent) {
    auto* viewport = Place("Viewport", Root(), {50, 50, 100, 100});
    viewport->Object()->AddComponent<RectMask2D>();
    // Placed relative to the viewport, the content reaches from 0 to 300 on screen, well past the
    // clip on each side.
    Fill("Content", viewport->Object(), {-50, -50, 300, 300}, Color(0, 1, 0, 1));
    EXPECT_PIXEL(Pixel(60, 60), GREEN);
    EXPECT_PIXEL(Pixel(149, 149), GREEN);
    EXPECT_PIXEL(Pixel(40, 100), BLACK);
    EXPECT_PIXEL(Pixel(100, 160), BLACK);
    EXPECT_PIXEL(Pixel(151, 100), BLACK);
    // The exact count settles both directions: less than 10000 would mean clipping too much, more
    // would mean a leak.
    EXPECT_EQ(CountDiffering({0, 0, 200, 300}, BLACK), 100 * 100) << "nothing outside the viewport";
}

// A canvas drawn in its own turn is still inside the groups and masks of the objects above it;
// a group that ignores its parents' groups drops the fading of those above it.
TEST_F(CanvasRenderTest, GroupsAndMasksAboveASortingCanvasStillApply) {
    // On a white backdrop a faded red, a full red and a clipped pixel give three different
    // colours; on black, clipped and fully faded would look the same as background.
    Fill("Backdrop", Root(), {0, 0, 200, 300}, Color::White());
    auto* outer = Place("Outer", Root(), {0, 0, 100, 100});
    auto* group = outer->Object()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    outer->Object()->AddComponent<RectMask2D>();
    auto* nested = Place("Nested", outer->Object(), {0, 0, 200, 200})->Object()->AddComponent<Canvas>();
    // Takes the canvas out of its parent's turn, so the fade and the clip must be carried over
    // from the objects above it.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(3);
    Fill("Red", nested->Object(), {0, 0, 200, 200}, Color::Red());
    EXPECT_PIXEL(Pixel(50, 50), (Color32{255, 128, 128, 255}));
    EXPECT_PIXEL(Pixel(150, 150), WHITE) << "outside the mask above the canvas";

    auto* inner = nested->Object()->AddComponent<CanvasGroup>();
    // Only the group chain is cut: red returns to full strength, yet the canvas, 200 wide, still
    // ends at the mask's 100.
    inner->SetIgnoreParentGroups(true);
    EXPECT_PIXEL(Pixel(50, 50), RED);
    EXPECT_PIXEL(Pixel(150, 150), WHITE) << "ignoring the groups keeps the masks";
    inner->SetIgnoreParentGroups(false);
    // With the parents counted again, an alpha of 0 on the outer group hides the canvas
    // completely.
    group->SetAlpha(0);
    EXPECT_PIXEL(Pixel(50, 50), WHITE);
}

TEST_F(CanvasRenderTest, TextDrawsInsideItsRectangleOnly) {
    auto* rect = Place("Label", Root(), {20, 120, 160, 60});
    auto* text = rect->Object()->AddComponent<Text>();
    // Accented capitals rise above plain ones, which puts the upper edge of the rectangle to the
    // test, and the letters outside ASCII need proper UTF-8 handling.
    text->SetText("Dobrodošli! Čćđšž €");
    text->SetFontSize(18);
    text->SetColor(Color::White());
    int inside = CountDiffering({20, 120, 160, 60}, BLACK);
    // Without this lower bound the next check would also pass for text that draws nothing, as 0
    // equals 0.
    EXPECT_GT(inside, 100) << "the glyphs cover some pixels";
    EXPECT_EQ(CountDiffering({0, 0, 200, 300}, BLACK), inside) << "no ink outside the rectangle";

    // Rich-text colour runs draw in their own colour.
    text->SetText("<color=#FF0000>MMMM</color>");
    // One frame serves the whole scan of 160 x 60 pixels.
    auto frame = renderer.RenderToTexture();
    int reds = 0, others = 0;
    for (int y = 120; y < 180; ++y)
        for (int x = 20; x < 180; ++x) {
            Color32 c = frame->GetPixel32(x, y);
            // Soft glyph edges over black give dark reds such as (100, 0, 0), which fall into
            // neither count. White from the text's base colour would have high green and blue and
            // land in `others`.
            if (c.r > 128 && c.g < 40 && c.b < 40) ++reds;
            else if (c.g > 40 || c.b > 40) ++others;
        }
    EXPECT_GT(reds, 50);
    EXPECT_EQ(others, 0);
}

TEST_F(CanvasRenderTest, OverflowingLinesAreCutUnlessTheTextMayOverflow) {
    // The rectangle is only 20 high for 16-point text, and the string is too long for 160 pixels,
    // so it has to wrap onto lines that do not fit.
    auto* rect = Place("Label", Root(), {20, 200, 160, 20});
    auto* text = rect->Object()->AddComponent<Text>();
    text->SetText("one two three four five six seven eight nine ten eleven twelve");
    text->SetFontSize(16);
    int inside = CountDiffering({20, 200, 160, 20}, BLACK);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(CountDiffering({0, 0, 200, 300}, BLACK), inside);
    text->SetVerticalOverflow(Text::VerticalWrapMode::Overflow);
    // This area ends at y = 200, where the rectangle begins, so ink in it can only come from
    // overflowing lines. The equal counts above show it was empty before.
    EXPECT_GT(CountDiffering({0, 0, 200, 200}, BLACK), 0) << "wrapped lines run below the rectangle";
}

TEST_F(CanvasRenderTest, GradientBlendsAlongItsAngle) {
    Image* image = Fill("Panel", Root(), {0, 0, 200, 300}, Color::White());
    auto* gradient = image->Object()->AddComponent<UIGradient>();
    gradient->m_color1 = Color::Red();
    gradient->m_color2 = Color(0, 0, 1, 1);
    gradient->m_angle = 0;
    // Two or three pixels in from the edge the blend has moved by little more than one percent, so
    // the limits of 240 and 15 leave room for rounding. The middle is an even mix, about 128 each.
    Color32 left = Pixel(2, 150), right = Pixel(197, 150), middle = Pixel(100, 150);
    EXPECT_GT(left.r, 240);
    EXPECT_LT(left.b, 15);
    EXPECT_GT(right.b, 240);
    EXPECT_LT(right.r, 15);
    EXPECT_NEAR(middle.r, 128, 4);
    EXPECT_NEAR(middle.b, 128, 4);
    // The fields are written directly, with no setter to announce the change, and the next read
    // must still use the new angle.
    gradient->m_angle = 90;
    EXPECT_GT(Pixel(100, 2).r, 240) << "90 degrees runs from the bottom";
    EXPECT_GT(Pixel(100, 297).b, 240);
    // The graphic's colour multiplies the blend.
    image->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    // Nearly full red times 0.5 is about 126, inside the tolerance of 4.
    EXPECT_NEAR(Pixel(100, 2).r, 128, 4);
}

TEST_F(CanvasRenderTest, SpritesAreScaledAndTinted) {
    // Left half white, right half green, 4 x 2 pixels.
    auto texture = MakeTexture(4, 2, [](int x, int) { return x < 2 ? Color32(255, 255, 255) : Color32(0, 255, 0); });
    Image* image = Fill("Picture", Root(), {0, 0, 200, 100}, Color::White());
    image->SetSprite(Sprite::Create(texture));
    // Each texel covers 50 x 50 pixels, so x = 20 falls in the first column and x = 180 in the
    // last, both far from the colour change at 100.
    EXPECT_PIXEL(Pixel(20, 50), WHITE);
    EXPECT_PIXEL(Pixel(180, 50), GREEN);
    image->SetColor(Color(1, 0, 0, 1));
    EXPECT_PIXEL(Pixel(20, 50), RED);
    EXPECT_PIXEL(Pixel(180, 50), BLACK) << "green times red is black";

    // A changed texture shows once it is applied.
    image->SetColor(Color::White());
    for (int y = 0; y < 2; ++y) texture->SetPixel32(0, y, Color32(0, 0, 255));
    // The loop painted column 0 and these two lines paint column 1, so the left half is blue
    // throughout and no white neighbour can mix into the sample.
    texture->SetPixel32(1, 0, Color32(0, 0, 255));
    texture->SetPixel32(1, 1, Color32(0, 0, 255));
    texture->Apply();
    EXPECT_PIXEL(Pixel(20, 50), BLUE);
}

TEST_F(CanvasRenderTest, SlicedImageKeepsItsBorders) {
    // 30 x 30: a red frame 10 pixels wide around a green centre.
    auto texture = MakeTexture(30, 30, [](int x, int y) {
        bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
        return border ? Color32(255, 0, 0) : Color32(0, 255, 0);
    });
    Image* image = Fill("Panel", Root(), {0, 0, 200, 120}, Color::White());
    image->SetSprite(Sprite::Create(texture));
    image->SetType(Image::Type::Sliced);
    // Border widths are in texture pixels and are not stretched along with the panel.
    image->SetBorder({10, 10, 10, 10});
    EXPECT_PIXEL(Pixel(5, 60), RED);
    // Plain stretching would widen the left frame to 10/30 of 200, about 67 pixels, and this point
    // would be red.
    EXPECT_PIXEL(Pixel(14, 60), GREEN) << "the left border stays 10 pixels wide";
    EXPECT_PIXEL(Pixel(100, 60), GREEN);
    EXPECT_PIXEL(Pixel(195, 60), RED);
    EXPECT_PIXEL(Pixel(100, 115), RED);
    // The same check for the lower border, which plain stretching would make 40 pixels high.
    EXPECT_PIXEL(Pixel(100, 14), GREEN);
}

TEST_F(CanvasRenderTest, FilledImageShowsOnlyItsFilledPart) {
    Image* image = Fill("Bar", Root(), {0, 0, 200, 100}, Color::Red());
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    // A quarter of 200 is 50 pixels, so the samples at 40 and 60 lie on either side of the cut.
    image->SetFillAmount(0.25f);
    EXPECT_PIXEL(Pixel(40, 50), RED);
    EXPECT_PIXEL(Pixel(60, 50), BLACK);
    // Origin 1 fills from the right, so the filled part is now x from 150 to 199.
    image->SetFillOrigin(1);
    EXPECT_PIXEL(Pixel(40, 50), BLACK);
    EXPECT_PIXEL(Pixel(190, 50), RED);
    image->SetFillAmount(0);
    // A fill of zero must leave no pixel behind, not even a thin line at the edge.
    EXPECT_EQ(CountDiffering({0, 0, 200, 300}, BLACK), 0);
}

TEST_F(CanvasRenderTest, RawImageShowsItsUvRectangle) {
    auto texture = MakeTexture(2, 1, [](int x, int) { return x == 0 ? Color32(255, 0, 0) : Color32(0, 0, 255); });
    auto* raw = Place("Photo", Root(), {0, 0, 100, 100})->Object()->AddComponent<RawImage>();
    raw->SetTexture(texture);
    EXPECT_PIXEL(Pixel(10, 50), RED);
    EXPECT_PIXEL(Pixel(90, 50), BLUE);
    // The UV rectangle starts at half the width and spans half of it: only the blue texel is
    // stretched over the whole image.
    raw->SetUvRect({0.5f, 0, 0.5f, 1});
    EXPECT_PIXEL(Pixel(10, 50), BLUE);
    EXPECT_PIXEL(Pixel(90, 50), BLUE);
}

// A picture drawn at half its size: each pixel is the mean of the 2x2 block it covers, alpha
// premultiplied, whether it is made from the texture itself or from a tinted copy.
TEST_F(CanvasRenderTest, APictureMadeSmallerAveragesTheBlocksItCovers) {
    // Blocks (y up): bottom-left red and blue columns, bottom-right white at half alpha,
    // top-left green, top-right black and white checks.
    auto texture = MakeTexture(4, 4, [](int x, int y) {
        // Alpha 128 over the black background turns white into about 128 grey, the same value that
        // averaging the checks gives by another route.
        if (y < 2) return x < 2 ? (x == 0 ? Color32(255, 0, 0) : Color32(0, 0, 255)) : Color32(255, 255, 255, 128);
        if (x < 2) return Color32(0, 255, 0);
        return (x + y) % 2 ? Color32(255, 255, 255) : Color32(0, 0, 0);
    });
    struct Case {
        const char* name;
        Color tint;
        Color32 bottomLeft, bottomRight, topLeft, topRight;
    };
    const Case cases[] = {
        {"untinted", Color::White(), {128, 0, 128, 255}, {128, 128, 128, 255}, GREEN, {128, 128, 128, 255}},
        {"tinted", Color(1, 1, 0, 1), {128, 0, 0, 255}, {128, 128, 0, 255}, GREEN, {128, 128, 0, 255}},
    };
    // Two pixels square for a texture of 4 x 4, so each screen pixel covers exactly one 2 x 2
    // block.
    auto* raw = Place("Photo", Root(), {10, 10, 2, 2})->Object()->AddComponent<RawImage>();
    raw->SetTexture(texture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raw->SetColor(c.tint);
        EXPECT_PIXEL(Pixel(10, 10), c.bottomLeft);
        EXPECT_PIXEL(Pixel(11, 10), c.bottomRight);
        EXPECT_PIXEL(Pixel(10, 11), c.topLeft);
        EXPECT_PIXEL(Pixel(11, 11), c.topRight);
    }
}

TEST_F(CanvasRenderTest, RotatedAndScaledRectanglesDrawWhereTheirCornersAre) {
    // A bar white on its left half and green on its right, turned a quarter counter-clockwise
    // about its centre: the left end goes down, the right end up.
    auto texture = MakeTexture(2, 1, [](int x, int) { return x == 0 ? Color32(255, 255, 255) : Color32(0, 255, 0); });
    auto* rect = RectTransform::Create("Bar", Root());
    // Both anchors sit at the root's bottom-left corner, so the anchored position below reads as
    // plain screen coordinates.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition({100, 150});
    rect->SetSizeDelta({100, 20});
    rect->SetLocalRotationZ(90);
    auto* image = rect->Object()->AddComponent<Image>();
    image->SetSprite(Sprite::Create(texture));
    EXPECT_PIXEL(Pixel(100, 115), WHITE);
    EXPECT_PIXEL(Pixel(100, 185), GREEN);
    // Turned, the bar covers x from 90 to 109 and y from 100 to 199. This point would be green if
    // the rotation were ignored.
    EXPECT_PIXEL(Pixel(130, 150), BLACK);
    EXPECT_PIXEL(Pixel(100, 205), BLACK);

    rect->SetLocalRotationZ(0);
    // Scaled, the bar is 150 x 40 about the same centre: x from 25 to 174, y from 130 to 169. The
    // samples at 35 and 165 are outside the unscaled bar, which runs from 50 to 149.
    rect->SetLocalScale({1.5f, 2, 1});
    EXPECT_PIXEL(Pixel(35, 150), WHITE);
    EXPECT_PIXEL(Pixel(165, 150), GREEN);
    EXPECT_PIXEL(Pixel(140, 168), GREEN) << "20 high, scaled to 40";
    EXPECT_PIXEL(Pixel(140, 172), BLACK);
}

TEST_F(CanvasRenderTest, SmallerPictureShowsTheWholeScreenScaled) {
    // The picture is halved while the layout keeps its 200 x 300 units, so the rectangle below is
    // still given in full-size coordinates.
    renderer.Resize(100, 150);
    Fill("Red", Root(), {100, 150, 100, 150}, Color::Red());
    auto frame = renderer.RenderToTexture();
    ASSERT_EQ(frame->Width(), 100);
    ASSERT_EQ(frame->Height(), 150);
    // Read in the small picture's own pixels: the red rectangle lands on x from 50 to 99 and y
    // from 75 to 149.
    EXPECT_PIXEL(frame->GetPixel32(75, 100), RED);
    EXPECT_PIXEL(frame->GetPixel32(25, 50), BLACK);
}

}  // namespace
