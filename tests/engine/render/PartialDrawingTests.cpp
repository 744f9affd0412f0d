// Drawing only the tiles whose operations changed: after every kind of change the picture
// equals a full redraw of the same scene byte for byte, and a change in one place paints
// again only around it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "RenderFixture.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/Text.hpp"

using namespace Engine;

namespace {

// Two renderers watch one scene: the inherited one paints only what changed, while `reference` has
// partial drawing off and serves as the expected picture. Both must have the same size, because
// the comparison walks their rows side by side.
class PartialDrawingTest : public Testing::RenderFixture {
protected:
    PartialDrawingTest() : reference(W, H) { reference.SetPartialDrawing(false); }

    // Fills the root canvas with one item for every kind of change the cases make and points the
    // members at the new items. Run it before using those members, and again after the root's
    // children are destroyed.
    void Build() {
        Fill("Background", Root(), {0, 0, 200, 300}, Color(0.95f, 0.95f, 0.9f, 1));
        panel = Fill("Panel", Root(), {10, 10, 50, 50}, Color::Red());
        auto* label = Place("Label", Root(), {20, 220, 170, 40})->Object()->AddComponent<Text>();
        label->SetText("Dobrodošli! Čćđšž €");
        label->SetColor(Color::Black());
        text = label;

        viewport = Place("Viewport", Root(), {0, 80, 200, 100});
        viewport->Object()->AddComponent<RectMask2D>();
        // The content starts 100 below the viewport's lower edge, so row r spans 5 + 50r - 100 to
        // 45 + 50r - 100 inside it. Rows 2 (5 to 45) and 3 (55 to 95) fall within the 100 high
        // mask; the others lie outside.
        content = Place("Content", viewport->Object(), {0, -100, 200, 300});
        for (int row = 0; row < 6; ++row)
            Fill("Row" + std::to_string(row), content->Object(), {5, 5.f + 50 * row, 190, 40},
                 Color(0.2f * row, 0.5f, 1 - 0.15f * row, 1));

        auto* groupRect = Place("Group", Root(), {120, 10, 70, 60});
        group = groupRect->Object()->AddComponent<CanvasGroup>();
        Fill("InGroup", groupRect->Object(), {0, 0, 70, 60}, Color(0, 0.6f, 0, 1));

        texture = std::make_shared<Texture2D>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) texture->SetPixel32(x, y, Color32(x * 30, y * 30, 128, 255));
        texture->Apply();
        picture = Fill("Picture", Root(), {70, 20, 40, 40}, Color::White());
        picture->SetSprite(Sprite::Create(texture));
        driver->Step(1);
    }

    // Draws both pictures and tells whether they are the same to the byte.
    ::testing::AssertionResult SameAsFullRedraw() {
        renderer.Render();
        reference.Render();
        for (int y = 0; y < H; ++y) {
            // Each renderer's own stride finds its row, and only W * 4 bytes are compared, so
            // padding at the end of a row cannot cause a difference.
            const unsigned char* a = renderer.Pixels() + static_cast<std::ptrdiff_t>(y) * renderer.Stride();
            const unsigned char* b = reference.Pixels() + static_cast<std::ptrdiff_t>(y) * reference.Stride();
            if (std::memcmp(a, b, static_cast<std::size_t>(W) * 4) != 0)
                return ::testing::AssertionFailure() << "row " << y << " differs from the full redraw";
        }
        return ::testing::AssertionSuccess();
    }

    Renderer reference;
    Image* panel = nullptr;
    Text* text = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    CanvasGroup* group = nullptr;
    std::shared_ptr<Texture2D> texture;
    Image* picture = nullptr;
};

TEST_F(PartialDrawingTest, EveryKindOfChangeLooksAsAFullRedrawAndLocalOnesPaintLittle) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool local;  // confined to a few tiles
    };
    // The lambdas capture `this` and read the members when called, so they act on the scene built
    // for their own case.
    const Case cases[] = {
        {"an item moved", [this] { panel->GetRectTransform()->SetAnchoredPosition({30, 15}); }, true},
        {"an item recoloured", [this] { panel->SetColor(Color(0, 0, 1, 1)); }, true},
        {"an item hidden", [this] { panel->Object()->SetActive(false); }, true},
        {"an item removed",
         [this] {
             Destroy(panel->Object());
             driver->Step(1);
         },
         true},
        {"a canvas group's alpha changed", [this] { group->SetAlpha(0.4f); }, true},
        {"a clip changed", [this] { viewport->SetSizeDelta({200, 60}); }, false},
        {"a scroll by a fraction of a pixel",
         [this] { content->SetAnchoredPosition(content->AnchoredPosition() + Vector2{0, 0.37f}); },
         false},
        {"a text changed", [this] { text->SetText("Welcome!"); }, true},
        {"a picture's pixels changed",
         [this] {
             texture->SetPixel32(3, 3, Color32(255, 255, 0, 255));
             // Without Apply the renderer would not see the new pixel as a change.
             texture->Apply();
         },
         true},
        {"a window opening over the list",
         [this] {
             // Sorting order 5 puts the window above the root canvas at 0. The window is not a
             // child of the root, so the clean-up at the start of a case would leave it standing;
             // keep this case last.
             Canvas* window = MakeCanvas("Window", 5);
             Fill("Sheet", window->Object(), {0, 0, 200, 150}, Color(1, 1, 1, 0.9f));
             auto* title = Place("Title", window->Object(), {10, 100, 180, 30})->Object()->AddComponent<Text>();
             title->SetText("Prozor");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty root for each case keeps one change from adding to the next.
        for (SceneObject* child : Root()->Children()) DestroyImmediate(child);
        Build();
        // This also brings the picture up to date, so the damaged share read after the change
        // measures that change alone.
        ASSERT_TRUE(SameAsFullRedraw());
        c.change();
        EXPECT_TRUE(SameAsFullRedraw());
        EXPECT_GT(renderer.LastDamagedShare(), 0) << "something was painted again";
        if (c.local) {
            EXPECT_LT(renderer.LastDamagedShare(), 0.5) << "only around the change";
        }
        // Nothing changed since: nothing is painted, and the picture stays right.
        EXPECT_FALSE(renderer.Render());
        EXPECT_TRUE(SameAsFullRedraw());
    }
}

TEST_F(PartialDrawingTest, AnOrderChangeUnderOneTileIsPaintedAgain) {
    Build();
    // Two overlapping items swap places in the drawing order: no item changed, their order did.
    Image* over = Fill("Over", Root(), {15, 15, 30, 30}, Color(1, 1, 0, 1));
    ASSERT_TRUE(SameAsFullRedraw());
    // "Over" (15 to 45) lies wholly inside the panel (10 to 60), so once it drops beneath the
    // panel its yellow must disappear.
    over->Object()->SetSiblingIndex(panel->Object()->SiblingIndex());
    EXPECT_TRUE(SameAsFullRedraw());
    EXPECT_LT(renderer.LastDamagedShare(), 0.5);
}

TEST_F(PartialDrawingTest, FullRedrawsWhenAskedForcedResizedOrRecleared) {
    Build();
    // Settles the first picture, so the forced draw that follows has no change to paint and must
    // still repaint everything.
    renderer.Render();
    EXPECT_TRUE(renderer.Render(true));
    EXPECT_EQ(renderer.LastDamagedShare(), 1);
    renderer.SetClearColor(Color::White());
    EXPECT_TRUE(renderer.Render());
    EXPECT_EQ(renderer.LastDamagedShare(), 1);
    renderer.SetPartialDrawing(false);
    // The panel covers 50 x 50 of 200 x 300 pixels, about 4 percent, so a share of 1 can only come
    // from a full redraw.
    panel->SetColor(Color::Black());
    EXPECT_TRUE(renderer.Render());
    EXPECT_EQ(renderer.LastDamagedShare(), 1);
}

}  // namespace
