/*
 * Exercises the map view as a user would see it: markers and labels, taps, drags, wheel and pinch
 * zoom, tiles and the polygon outline. A test sets the view with Show, acts through injected input
 * or the map's own methods, and steps a frame before it checks counts, since those follow from the
 * last frame. Gestures are judged by the position under the pointer, which has to stay the same
 * while the zoom changes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/map/MapTileSource.hpp"
#include "engine/map/WebMercator.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/ui/Image.hpp"
#include "engine/map/MapFixture.hpp"

using Engine::GeoCoordinate;
using Engine::MapMarker;
using Engine::WebMercator;

namespace {

class MapViewTest : public Testing::MapFixture {
protected:
    const GeoCoordinate zagreb{45.815, 15.9819};
    // The frame after the change lets the map work out what is in view, so the checks can follow
    // at once.
    void Show(GeoCoordinate center, double zoom) {
        map->SetCenterAndZoom(center, zoom);
        driver->Step();
    }
};

}  // namespace

TEST_F(MapViewTest, OnlyMarkersInViewAreDrawnAndLabelledWhileFew) {
    Show(zagreb, 15);
    // Two markers in view stay within this limit, so both get a label in the first part.
    map->maxLabels = 3;
    auto pin = Pin();
    map->CreateMarker(zagreb, pin, "Near\nStore 1");
    map->CreateMarker(WebMercator::Destination(zagreb, 0.2, 45), pin, "Near\nStore 2");
    map->CreateMarker({43.5081, 16.4402}, pin, "Split\nFar away");
    driver->Step();
    EXPECT_EQ(map->MarkerCount(), 3u);
    EXPECT_EQ(map->MarkersInView(), 2);
    EXPECT_EQ(map->LabelsShown(), 2);

    // With the two from before and the place marker this makes 2 + 5 + 1 = 8 in view, above the
    // limit of 3. The first of the five has distance 0 and lies exactly on an earlier marker, but
    // still counts.
    for (int i = 0; i < 5; ++i) map->CreateMarker(WebMercator::Destination(zagreb, 0.1 * i, 180), pin, "More");
    map->SetPlaceMarker(WebMercator::Destination(zagreb, 0.3, 270), pin, "Trg bana Jelačića");
    driver->Step();
    EXPECT_EQ(map->MarkersInView(), 8);
    // Too many to label: only the place keeps its label.
    EXPECT_EQ(map->LabelsShown(), 1);

    // Panning to Split brings the far one in and takes the rest out.
    Show({43.5081, 16.4402}, 15);
    EXPECT_EQ(map->MarkersInView(), 1);
    // One marker is within the limit again, so the ordinary label returns.
    EXPECT_EQ(map->LabelsShown(), 1);
}

TEST_F(MapViewTest, TappingAPinRaisesItsMarkerOnce) {
    Show(zagreb, 15);
    auto pin = Pin();
    MapMarker* first = map->CreateMarker(zagreb, pin, "A");
    MapMarker* second = map->CreateMarker(WebMercator::Destination(zagreb, 1, 90), pin, "B");
    std::vector<MapMarker*> taps;
    // Both handlers write the marker they were given to one list, so a tap that reaches the wrong
    // pin shows up as well.
    first->OnClick.Subscribe([&](MapMarker* m) { taps.push_back(m); });
    second->OnClick.Subscribe([&](MapMarker* m) { taps.push_back(m); });
    driver->Step();
    // The pin stands on its point: tap a little above it.
    Engine::Vector2 onFirst = ScreenPointOf(zagreb);
    // Screen y grows upwards and the pin picture is 60 high, so 20 above its point is well inside
    // it. The later tap, 40 lower, lands 20 below the point.
    onFirst.y += 20;
    input->Tap(onFirst);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], first);
    // Below the point is not the pin.
    input->Tap({onFirst.x, onFirst.y - 40});
    EXPECT_EQ(taps.size(), 1u);
    map->RemoveMarker(first);
    driver->Step();
    // Taps the saved screen point again, where nothing should answer now that the marker is gone.
    input->Tap(onFirst);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(MapViewTest, DragPansAndTheWheelZoomsAboutThePointer) {
    Show(zagreb, 14);
    int moves = 0;
    map->OnUserMoved.Subscribe([&] { ++moves; });
    GeoCoordinate before = map->Center();
    input->Drag({270, 480}, {370, 480}, 10);
    // Dragging the map right brings what lay west into the middle.
    double degreesPerPixel = 360.0 / (256 * std::exp2(14));
    // At zoom 14 the world is 256 * 2^14 = 4194304 pixels wide, so 100 pixels are about 0.0086
    // degrees. The tolerance of 12 pixels allows the map to move by slightly less or more than the
    // pointer did.
    EXPECT_NEAR(map->Center().longitude, before.longitude - 100 * degreesPerPixel, degreesPerPixel * 12);
    EXPECT_NEAR(map->Center().latitude, before.latitude, 1e-3);
    EXPECT_GT(moves, 0);

    Engine::Vector2 pointer{400, 700};
    // PositionAt counts from the middle of the map, so the pointer at (400, 700) becomes (130,
    // 220).
    GeoCoordinate under = map->PositionAt({pointer.x - W / 2.f, pointer.y - H / 2.f});
    // Two wheel steps make one zoom level, here from 14 to 15.
    input->Wheel(pointer, 2);
    EXPECT_DOUBLE_EQ(map->Zoom(), 15);
    GeoCoordinate still = map->PositionAt({pointer.x - W / 2.f, pointer.y - H / 2.f});
    EXPECT_NEAR(still.latitude, under.latitude, 1e-6);
    EXPECT_NEAR(still.longitude, under.longitude, 1e-6);
    // At half a level a step this asks for 50 levels out, so the zoom has to stop at its lower
    // limit.
    input->Wheel(pointer, -100);
    EXPECT_DOUBLE_EQ(map->Zoom(), Engine::MapView::MIN_ZOOM);
}

TEST_F(MapViewTest, TilesOfTheServerAreDrawnAndACoarserOneStandsInMeanwhile) {
    // The middle of tile (4, 2) at zoom 3, and its four children at zoom 4.
    ServeTile(3, 4, 2, {200, 0, 0, 255});
    for (int x : {8, 9})
        for (int y : {4, 5}) ServeTile(4, x, y, {0, 0, 200, 255});
    server.SetDelay("GET", "/tiles/4/8/4.png", 0);
    map->SetTileUrlTemplate(TileTemplate());
    // Tile coordinates double with each level, so (4.5, 2.5) at zoom 3 is (9, 5) at zoom 4, the
    // corner where the four children meet.
    GeoCoordinate middle = WebMercator::FromTile({4.5, 2.5}, 3);
    Show(middle, 3);
    // Peek only looks; the fetching is done by the map during the frames that run here.
    ASSERT_TRUE(driver->RunUntil([&] { return map->TileSource()->Peek(3, 4, 2) != nullptr; }, 600));
    driver->Step();
    EXPECT_EQ(PixelAt(W / 2, H / 2).r, 200);

    // One level in: the red tile is stretched until the blue ones arrive.
    server.SetDelay("GET", "/tiles/4/8/4.png", 0.5);
    server.SetDelay("GET", "/tiles/4/9/4.png", 0.5);
    server.SetDelay("GET", "/tiles/4/8/5.png", 0.5);
    server.SetDelay("GET", "/tiles/4/9/5.png", 0.5);
    Show(middle, 4);
    // The screen's middle is the corner of four tiles, so the check moves 50 pixels left and up
    // into tile (8, 4), the one waited for below. Tile y grows downwards, while pixel y grows
    // upwards.
    EXPECT_EQ(PixelAt(W / 2 - 50, H / 2 + 50).r, 200);
    ASSERT_TRUE(driver->RunUntil([&] { return map->TileSource()->Peek(4, 8, 4) != nullptr; }, 2000));
    driver->Step();
    EXPECT_EQ(PixelAt(W / 2 - 50, H / 2 + 50).b, 200);
}

TEST_F(MapViewTest, ThePolygonIsOneOutlineThroughItsPoints) {
    Show(zagreb, 15);
    std::vector<GeoCoordinate> ring;
    // 256 steps of 1.40625 degrees make exactly 360, so the ring goes round once and its first
    // point is not repeated. The line from the last point back to the first must come from
    // closedLine.
    for (int i = 0; i < 256; ++i) ring.push_back(WebMercator::Destination(zagreb, 0.5, i * 1.40625));
    map->SetPolygon(ring, {1, 0, 0, 0.7f}, 1.5f);
    driver->Step();
    renderer.Render(true);
    int lines = 0;
    for (const Engine::DrawOp& op : renderer.LastDrawList().Ops()) {
        if (op.kind != Engine::DrawOp::Kind::Polyline) continue;
        ++lines;
        EXPECT_EQ(op.points.size(), 256u);
        EXPECT_FLOAT_EQ(op.lineWidth, 1.5f);
        EXPECT_TRUE(op.closedLine);
    }
    EXPECT_EQ(lines, 1);
    // Set and cleared before a frame runs, so the clearing has to win and no line may be drawn.
    map->SetPolygon(ring, {1, 0, 0, 0.7f}, 1.5f);
    map->ClearPolygon();
    driver->Step();
    renderer.Render(true);
    for (const Engine::DrawOp& op : renderer.LastDrawList().Ops()) EXPECT_NE(op.kind, Engine::DrawOp::Kind::Polyline);
}

TEST_F(MapViewTest, TwoFingersPinchAboutTheirMiddleButNotThroughAPanelAbove) {
    Show(zagreb, 14);
    int moves = 0;
    map->OnUserMoved.Subscribe([&] { ++moves; });
    Engine::Vector2 middle{300, 400};
    // Computes the position anew on each call, so it can be compared before and after a zoom.
    auto underMiddle = [&] { return map->PositionAt({middle.x - W / 2.f, middle.y - H / 2.f}); };
    GeoCoordinate under = underMiddle();
    // Fingers spreading to four times their distance zoom in two steps.
    input->Pinch(middle, 100, 400, 10);
    // The zoom changes by the base 2 logarithm of the ratio of distances: 400 / 100 = 4 gives 2
    // levels, from 14 to 16. The later pinch from 300 to 150 halves the distance and takes one
    // level off.
    EXPECT_NEAR(map->Zoom(), 16, 1e-3);
    EXPECT_NEAR(underMiddle().latitude, under.latitude, 1e-6);
    EXPECT_NEAR(underMiddle().longitude, under.longitude, 1e-6);
    EXPECT_GT(moves, 0);
    EXPECT_FALSE(map->Pinching());
    input->Pinch(middle, 300, 150, 6);
    EXPECT_NEAR(map->Zoom(), 15, 1e-3);
    EXPECT_NEAR(underMiddle().longitude, under.longitude, 1e-6);

    // A panel over the upper half takes the fingers that come down on it.
    auto* panel = Engine::RectTransform::Create("Panel", map->Object()->Parent());
    // Covers screen y from 480 to 960, so a pinch about y 800 starts on the panel, while the
    // earlier one about y 400 is below it.
    panel->SetAnchors({0, 0.5f}, {1, 1});
    panel->SetSizeDelta({0, 0});
    panel->Object()->AddComponent<Engine::Image>()->SetRaycastTarget(true);
    driver->Step();
    GeoCoordinate centre = map->Center();
    input->Pinch({270, 800}, 100, 400, 10);
    EXPECT_NEAR(map->Zoom(), 15, 1e-9);
    EXPECT_EQ(map->Center(), centre);
    map->zoomable = false;
    // The same gesture added two levels before, so only the flag can hold the zoom at 15.
    input->Pinch(middle, 100, 400, 10);
    EXPECT_NEAR(map->Zoom(), 15, 1e-9);
}

TEST_F(MapViewTest, LiftingTheFingersOfAPinchTapsNoPin) {
    Show(zagreb, 15);
    MapMarker* marker = map->CreateMarker(zagreb, Pin(), "A");
    int taps = 0;
    marker->OnClick.Subscribe([&](MapMarker*) { ++taps; });
    driver->Step();
    Engine::Vector2 onPin = ScreenPointOf(zagreb);
    onPin.y += 20;
    // The first finger rests on the pin while the second one spreads away from it.
    auto* events = Engine::EventSystem::Current();
    // The events are injected one by one because the first finger has to stay still on the pin
    // while only the second one moves.
    events->InjectPointerDown(onPin);
    events->InjectTouchDown(1, {onPin.x + 100, onPin.y});
    driver->Step();
    for (int i = 1; i <= 5; ++i) {
        events->InjectTouchMove(1, {onPin.x + 100 + 40.f * i, onPin.y});
        driver->Step();
    }
    // The distance grows from 100 to 300, about 1.58 levels, so the bound is a loose one that only
    // proves a pinch took place.
    EXPECT_GT(map->Zoom(), 15.5);
    events->InjectTouchUp(1);
    driver->Step();
    // The first finger goes down and up at the same point, which alone would be a tap; the pinch
    // in between has to cancel it.
    events->InjectPointerUp(onPin);
    driver->Step();
    EXPECT_EQ(taps, 0);
    // The next plain tap is one again.
    input->Tap(ScreenPointOf(marker->Position()) + Engine::Vector2{0, 20});
    // The tap point was worked out again from the marker, because the pinch has moved the pin's
    // place on the screen.
    EXPECT_EQ(taps, 1);
}
