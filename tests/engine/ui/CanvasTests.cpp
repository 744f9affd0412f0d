/*
 * Checks the order in which canvases and their graphics are drawn, and what drops out of that
 * order. Tests build small trees of canvases and images, ask the static Canvas queries for the
 * resulting lists, and compare object names. A root canvas sorts by its own order, while a nested
 * one is drawn as part of its parent until it overrides sorting. Scale factor and sorting limits
 * are checked on single canvases and parent-child pairs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/Image.hpp"

namespace {

using namespace Engine;

class CanvasTest : public Testing::PlayerFixture {
protected:
    Canvas* MakeCanvas(const std::string& name, int order, SceneObject* parent = nullptr) {
        auto* rect = RectTransform::Create(name, parent);
        auto* canvas = rect->Object()->AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        return canvas;
    }
    Image* MakeImage(const std::string& name, SceneObject* parent) {
        auto* rect = RectTransform::Create(name, parent);
        return rect->Object()->AddComponent<Image>();
    }
    // Turns pointers into names in the same order, so a failed comparison prints readable lists.
    static std::vector<std::string> Names(const std::vector<Graphic*>& graphics) {
        std::vector<std::string> out;
        for (Graphic* g : graphics) out.push_back(g->Object()->Name());
        return out;
    }
    static std::vector<std::string> Names(const std::vector<Canvas*>& canvases) {
        std::vector<std::string> out;
        for (Canvas* c : canvases) out.push_back(c->Object()->Name());
        return out;
    }
};

TEST_F(CanvasTest, SortingOrderThenHierarchyDecidesWhichCanvasDrawsAbove) {
    MakeCanvas("Windows", 10);
    MakeCanvas("Main", 0);
    MakeCanvas("Overlay", 10);  // same order as Windows, later in the hierarchy: above it
    MakeCanvas("Back", -5);
    EXPECT_EQ(Names(Canvas::SortingCanvasesInDrawOrder()),
              (std::vector<std::string>{"Back", "Main", "Windows", "Overlay"}));
}

TEST_F(CanvasTest, NestedCanvasDrawsWithItsParentUnlessItOverridesSorting) {
    Canvas* main = MakeCanvas("Main", 0);
    MakeImage("Background", main->Object());
    Canvas* window = MakeCanvas("Window", 50, main->Object());
    MakeImage("WindowImage", window->Object());
    MakeImage("Footer", main->Object());
    Canvas* popup = MakeCanvas("Popup", 5);
    MakeImage("PopupImage", popup->Object());

    // Without override, the nested canvas's order means nothing: it draws in hierarchy order.
    EXPECT_FALSE(window->IsSortingCanvas());
    // The 50 set above is ignored and the order of Main, 0, applies. That also keeps WindowImage
    // between Background and Footer, below the popup.
    EXPECT_EQ(window->EffectiveSortingOrder(), 0);
    EXPECT_EQ(Names(Canvas::AllGraphicsInDrawOrder()),
              (std::vector<std::string>{"Background", "WindowImage", "Footer", "PopupImage"}));

    // Overriding lifts it among the roots by its own order: above the popup's 5.
    window->SetOverrideSorting(true);
    EXPECT_EQ(window->EffectiveSortingOrder(), 50);
    // An overriding canvas is listed beside the roots and takes its graphics with it, so
    // WindowImage leaves its place between Background and Footer. Its root is still Main:
    // overriding changes sorting, not ancestry.
    EXPECT_EQ(Names(Canvas::SortingCanvasesInDrawOrder()), (std::vector<std::string>{"Main", "Popup", "Window"}));
    EXPECT_EQ(Names(Canvas::AllGraphicsInDrawOrder()),
              (std::vector<std::string>{"Background", "Footer", "PopupImage", "WindowImage"}));
    EXPECT_EQ(window->RootCanvas(), main);
    EXPECT_FALSE(window->IsRootCanvas());
}

TEST_F(CanvasTest, DisabledOrInactiveCanvasesAndGraphicsAreNotDrawn) {
    Canvas* main = MakeCanvas("Main", 0);
    Canvas* nested = MakeCanvas("Nested", 0, main->Object());
    Image* inNested = MakeImage("InNested", nested->Object());
    Image* hidden = MakeImage("Hidden", main->Object());
    Image* off = MakeImage("Off", main->Object());
    hidden->Object()->SetActive(false);
    off->SetEnabled(false);
    EXPECT_EQ(Names(main->GraphicsInDrawOrder()), (std::vector<std::string>{"InNested"}));
    EXPECT_TRUE(inNested->IsDrawn());

    // The image is still enabled and active itself; it goes undrawn because the nearest canvas
    // above it is off.
    nested->SetEnabled(false);
    EXPECT_TRUE(main->GraphicsInDrawOrder().empty());
    EXPECT_FALSE(inNested->IsDrawn());

    nested->SetEnabled(true);
    // The nested canvas is enabled again but does not step in as a root: with Main off, nothing
    // below it is drawn.
    main->SetEnabled(false);
    EXPECT_TRUE(Canvas::SortingCanvasesInDrawOrder().empty());
    EXPECT_FALSE(inNested->IsDrawn());
}

TEST_F(CanvasTest, SortingOrderIsKeptInSixteenBits) {
    Canvas* c = MakeCanvas("C", 0);
    // Out-of-range orders stop at the limit. Wrapping to sixteen bits would turn 40000 into -25536
    // and send the canvas to the back.
    c->SetSortingOrder(40000);
    EXPECT_EQ(c->SortingOrder(), 32767);
    c->SetSortingOrder(-40000);
    EXPECT_EQ(c->SortingOrder(), -32768);
}

TEST_F(CanvasTest, NestedCanvasUsesTheRootScaleFactorAndBadFactorsAreRefused) {
    Canvas* main = MakeCanvas("Main", 0);
    Canvas* nested = MakeCanvas("Nested", 0, main->Object());
    main->SetScaleFactor(1.5f);
    EXPECT_FLOAT_EQ(nested->ScaleFactor(), 1.5f);
    // Zero and negative factors leave the last good value, 1.5, in place instead of being clamped.
    main->SetScaleFactor(0);
    main->SetScaleFactor(-2);
    EXPECT_FLOAT_EQ(main->ScaleFactor(), 1.5f);
}

}  // namespace
