/*
 * Checks how settings higher in the UI tree reach the graphics below, and how graphics size,
 * colour and fade themselves. Canvas groups pass down alpha, interactability and hit blocking, and
 * rect masks pass down a clip area. The tests nest boxes under the fixture's root, change a
 * setting on an ancestor and read the result on a leaf. Fades, waking and redrawing need frames to
 * pass, so those tests step the driver before they look.
 */
#include <gtest/gtest.h>

#include "UIFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/SetDirty.hpp"
#include "engine/ui/UIGradient.hpp"

namespace {

using namespace Engine;

class GroupTest : public Testing::UIFixture {
protected:
    Image* ImageBox(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position = {0, 0}) {
        return Box(name, parent, size, position)->Object()->AddComponent<Image>();
    }
};

TEST_F(GroupTest, NestedGroupAlphasMultiplyUntilOneIgnoresItsParents) {
    auto* outer = Box("Outer", root->Object(), {500, 500})->Object()->AddComponent<CanvasGroup>();
    auto* inner = Box("Inner", outer->Object(), {400, 400})->Object()->AddComponent<CanvasGroup>();
    Image* image = ImageBox("Image", inner->Object(), {100, 100});
    image->SetColor({1, 0, 0, 0.8f});
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    // 0.5 * 0.5 from the two groups. The image's own alpha of 0.8 then brings the drawn alpha to
    // 0.2, while red stays at 1: groups fade, they do not darken.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image->Object()), 0.25f);
    EXPECT_FLOAT_EQ(image->DrawnColor().a, 0.2f);
    EXPECT_FLOAT_EQ(image->DrawnColor().r, 1.f);

    inner->SetIgnoreParentGroups(true);
    // Only the inner group's own 0.5 counts now, since the walk up the tree stops at it.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image->Object()), 0.5f);
    inner->SetIgnoreParentGroups(false);

    // A disabled group takes no part.
    outer->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image->Object()), 0.5f);
    // Alpha is held to at most 1, so 7 cannot brighten what lies below.
    inner->SetAlpha(7);
    EXPECT_FLOAT_EQ(inner->Alpha(), 1.f);
}

TEST_F(GroupTest, InteractableAndBlockingAreInheritedAndFalseWins) {
    auto* outer = Box("Outer", root->Object(), {500, 500})->Object()->AddComponent<CanvasGroup>();
    auto* inner = Box("Inner", outer->Object(), {400, 400})->Object()->AddComponent<CanvasGroup>();
    SceneObject* leaf = Box("Leaf", inner->Object(), {10, 10})->Object();

    outer->SetInteractable(false);
    EXPECT_FALSE(CanvasGroup::IsInteractable(leaf));
    // An inner group that says "interactable" does not overrule the outer one...
    inner->SetInteractable(true);
    EXPECT_FALSE(CanvasGroup::IsInteractable(leaf));
    // ...unless it ignores its parents.
    inner->SetIgnoreParentGroups(true);
    EXPECT_TRUE(CanvasGroup::IsInteractable(leaf));
    inner->SetIgnoreParentGroups(false);

    outer->SetInteractable(true);
    outer->SetBlocksRaycasts(false);
    EXPECT_TRUE(CanvasGroup::IsInteractable(leaf));
    EXPECT_FALSE(CanvasGroup::IsBlockingRaycasts(leaf));
    // The flag works downwards only: the parent of the outer group still blocks.
    EXPECT_TRUE(CanvasGroup::IsBlockingRaycasts(outer->Object()->Parent()));
}

TEST_F(GroupTest, RaycastHonoursTargetFlagGroupsMasksAndActivity) {
    auto* groupObject = Box("Group", root->Object(), {600, 600})->Object();
    auto* group = groupObject->AddComponent<CanvasGroup>();
    Image* image = ImageBox("Button", groupObject, {200, 100});
    // Boxes sit at the centre of a 1080 by 1920 screen. The button is 200 wide, so it ends 100 to
    // the right of this point and 101 is just off it.
    Vector2 centre{540, 960};
    EXPECT_TRUE(image->Raycast(centre));
    EXPECT_FALSE(image->Raycast({540 + 101, 960}));

    group->SetBlocksRaycasts(false);
    EXPECT_FALSE(image->Raycast(centre));
    group->SetBlocksRaycasts(true);
    // Fading a group out does not stop hits (only blocksRaycasts does).
    group->SetAlpha(0);
    EXPECT_TRUE(image->Raycast(centre));

    image->SetRaycastTarget(false);
    EXPECT_FALSE(image->Raycast(centre));
    image->SetRaycastTarget(true);
    image->SetEnabled(false);
    EXPECT_FALSE(image->Raycast(centre));
    image->SetEnabled(true);
    groupObject->SetActive(false);
    EXPECT_FALSE(image->Raycast(centre));
}

TEST_F(GroupTest, RectMaskClipsHitsToTheViewportAndNestedMasksOverlap) {
    auto* viewport = Box("Viewport", root->Object(), {400, 400});
    viewport->Object()->AddComponent<RectMask2D>();
    // A row that sticks out 300 units below the viewport.
    Image* row = ImageBox("Row", viewport->Object(), {400, 200}, {0, -250});
    EXPECT_TRUE(row->Raycast({540, 960 - 190}));   // inside both
    EXPECT_FALSE(row->Raycast({540, 960 - 300}));  // on the row, outside the viewport

    auto clip = RectMask2D::ClipRectFor(row->Object());
    ASSERT_TRUE(clip.has_value());
    // In screen pixels: 400 by 400 around (540, 960) has its lower left corner at (340, 760).
    EXPECT_EQ(*clip, Rect(340, 760, 400, 400));

    auto* inner = Box("Inner", viewport->Object(), {400, 100}, {150, 0});
    inner->Object()->AddComponent<RectMask2D>();
    Image* cell = ImageBox("Cell", inner->Object(), {100, 100});
    // The inner mask covers x from 490 to 890, but the viewport ends at 740, so the overlap is 250
    // wide. In height the inner mask lies wholly inside, which leaves its 100.
    EXPECT_EQ(*RectMask2D::ClipRectFor(cell->Object()), Rect(490, 910, 250, 100));
    EXPECT_FALSE(RectMask2D::ClipRectFor(root->Object()).has_value());
}

TEST_F(GroupTest, CrossFadeRunsOnTheChosenClockAndZeroDurationIsImmediate) {
    Image* image = ImageBox("State", root->Object(), {10, 10});
    // The arguments are target, duration and whether to ignore the time scale. With no duration
    // the value is there before any step.
    image->CrossFadeAlpha(0, 0, true);
    EXPECT_FLOAT_EQ(image->RendererAlpha(), 0.f);

    image->CrossFadeAlpha(1, 1.0f, false);
    Time::SetTimeScale(0);
    driver->Step(30, 1.0 / 60.0);
    // Scaled time stands still while the time scale is 0.
    EXPECT_FLOAT_EQ(image->RendererAlpha(), 0.f);
    Time::SetTimeScale(1);
    // Half a second of a one-second fade. The tolerance of 0.02 leaves room for one frame more or
    // less, as a frame is worth about 0.017.
    driver->Step(30, 1.0 / 60.0);
    EXPECT_NEAR(image->RendererAlpha(), 0.5f, 0.02f);
    // 70 frames in all run past the 60 the fade needs, and the value stops at the target.
    driver->Step(40, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(image->RendererAlpha(), 1.f);

    // Unscaled fades go on at time scale 0; a new fade replaces the running one.
    Time::SetTimeScale(0);
    image->CrossFadeColor({1, 0, 0, 0}, 0.5f, true, false);
    // Started before any frame has passed. If the first fade were still running, red could show up
    // in the final colour.
    image->CrossFadeColor({0, 0, 1, 0}, 0.5f, true, false);
    driver->Step(40, 1.0 / 60.0);
    EXPECT_EQ(image->RendererColor(), Color(0, 0, 1, 1));  // alpha kept: useAlpha false
    Time::SetTimeScale(1);

    // On an inactive object the fade lands at once.
    image->Object()->SetActive(false);
    // The duration is two seconds, yet no step follows: the value has to be in place when the call
    // returns.
    image->CrossFadeAlpha(0.25f, 2, false);
    EXPECT_FLOAT_EQ(image->RendererAlpha(), 0.25f);
}

TEST_F(GroupTest, ImagePreferredSizeAndPreservedAspect) {
    auto texture = std::make_shared<Texture2D>(200, 100);
    Image* image = ImageBox("Picture", root->Object(), {400, 400});
    // With no sprite there is nothing to measure, so the preferred size is 0.
    EXPECT_EQ(image->PreferredWidth(), 0);
    image->SetSprite(Sprite::Create(texture));
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 200);
    EXPECT_FLOAT_EQ(image->PreferredHeight(), 100);
    // A sprite of 50 pixels per unit counts double in canvas units.
    image->SetSprite(Sprite::Create(texture, Rect(0, 0, 200, 100), {0.5f, 0.5f}, 50));
    // 200 pixels at 50 per unit are 4 units, and a unit counts as 100 on the canvas.
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 400);
    image->SetType(Image::Type::Sliced);
    image->SetBorder({10, 5, 10, 5});
    // A sliced image only needs room for its borders: 10 + 10 pixels, doubled by the same
    // pixels-per-unit factor.
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 40);
    image->SetType(Image::Type::Simple);

    EXPECT_EQ(image->DrawRect(), Rect(-200, -200, 400, 400));
    image->SetPreserveAspect(true);
    // The 2:1 sprite fills the width of 400 and gets half of that in height, centred, so y starts
    // at -100 instead of -200.
    EXPECT_EQ(image->DrawRect(), Rect(-200, -100, 400, 200));
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.f);

    auto* raw = Box("Raw", root->Object(), {10, 10})->Object()->AddComponent<RawImage>();
    raw->SetTexture(texture);
    EXPECT_EQ(raw->GetTexture(), texture);
    EXPECT_EQ(raw->UvRect(), Rect(0, 0, 1, 1));
}

TEST_F(GroupTest, GraphicOnAPlainObjectGetsARectTransformWhenItWakes) {
    // Made without a RectTransform on purpose; the step below lets the image wake and add one,
    // with a default size of 100 by 100.
    SceneObject* plain = SceneObject::Create("Plain", root->Object());
    auto* image = plain->AddComponent<Image>();
    driver->Step();
    ASSERT_NE(image->GetRectTransform(), nullptr);
    EXPECT_EQ(image->GetRectTransform()->GetRect().Size(), Vector2(100, 100));
}

TEST_F(GroupTest, GradientBlendsAlongItsAngleAndSetDirtyKeepsRedrawing) {
    Image* image = ImageBox("Background", root->Object(), {200, 100});
    auto* gradient = image->Object()->AddComponent<UIGradient>();
    gradient->m_color1 = {1, 0, 0, 1};
    gradient->m_color2 = {0, 0, 1, 0};
    Rect r(-100, -50, 200, 100);
    EXPECT_EQ(gradient->ColorAt(r, {-100, 0}), Color(1, 0, 0, 1));
    EXPECT_EQ(gradient->ColorAt(r, {100, 0}), Color(0, 0, 1, 0));
    Color middle = gradient->ColorAt(r, {0, 0});
    EXPECT_FLOAT_EQ(middle.r, 0.5f);
    EXPECT_FLOAT_EQ(middle.a, 0.5f);
    gradient->m_angle = 90;  // bottom to top
    // Only the position along the gradient's direction matters. At 90 degrees the top left corner
    // is fully the second colour, though at angle 0 the left edge was the first.
    EXPECT_NEAR(gradient->ColorAt(r, {-100, 50}).b, 1.f, 1e-5f);
    EXPECT_NEAR(gradient->ColorAt(r, {100, -50}).r, 1.f, 1e-5f);

    auto* dirty = image->Object()->AddComponent<SetDirty>();
    driver->Step();
    // Clears what creation and waking have marked, so that only SetDirty could mark the image in
    // the next step. It stays quiet until m_initialized is set.
    image->ClearDirty();
    driver->Step();
    EXPECT_FALSE(image->IsDirty());
    dirty->m_initialized = true;
    driver->Step();
    EXPECT_TRUE(image->IsDirty());
}

}  // namespace
