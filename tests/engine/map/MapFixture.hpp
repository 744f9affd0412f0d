/*
 * Gives the map tests a finished map together with the means to feed it tiles, touch it and read
 * its pixels. The constructor lays out the view and runs one frame, so a test body starts with a
 * map that has its size. Tiles are off until a test passes TileTemplate to the map, and ServeTile
 * registers pictures under the same path pattern, so the two must change together.
 */
#pragma once
// A player with a 540 x 960 screen, one map view filling it, an input injector, a renderer of
// the screen's size and a loopback tile server whose tiles are plain colours.
#include <memory>
#include <string>
#include <vector>

#include "engine/image/Texture2D.hpp"
#include "engine/map/MapView.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISpace.hpp"
#include "engine/ui/input/EventSystem.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "support/PlayerFixture.hpp"
#include "support/TestServer.hpp"

namespace Testing {

class MapFixture : public PlayerFixture {
protected:
    static constexpr int W = 540;
    static constexpr int H = 960;

    MapFixture() : renderer(W, H) {
        Engine::UISpace::SetScreenSize({W, H});
        auto* canvas = Engine::RectTransform::Create("Canvas")->Object()->AddComponent<Engine::Canvas>();
        auto* rect = Engine::RectTransform::Create("Map", canvas->Object());
        rect->SetAnchors({0, 0}, {1, 1});
        // Anchors on the parent's corners with no extra size make the map exactly as large as the
        // canvas.
        rect->SetSizeDelta({0, 0});
        map = rect->Object()->AddComponent<Engine::MapView>();
        // An empty template keeps the map from asking for tiles in tests that do not serve them.
        map->SetTileUrlTemplate("");
        input = std::make_unique<Engine::InputInjector>(*driver);
        driver->Step();
    }

    static std::vector<unsigned char> Tile(Engine::Color32 colour) {
        Engine::Texture2D texture(256, 256);
        std::vector<Engine::Color32> pixels(256 * 256, colour);
        texture.SetPixels32(pixels);
        texture.Apply();
        return texture.EncodeToPNG();
    }
    std::string TileTemplate() const { return server.Url("/tiles/{z}/{x}/{y}.png"); }
    void ServeTile(int z, int x, int y, Engine::Color32 colour) {
        server.SetBytes("GET", "/tiles/" + std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y) + ".png",
                        Tile(colour), "image/png");
    }
    static std::shared_ptr<Engine::Texture2D> Pin(int width = 40, int height = 60) {
        auto texture = std::make_shared<Engine::Texture2D>(width, height);
        // The cast makes the multiplication run in size_t instead of int.
        std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * height, Engine::Color32(0, 0, 255, 255));
        texture->SetPixels32(pixels);
        texture->Apply();
        return texture;
    }
    // A screen point (origin lower left) of a position on the map.
    Engine::Vector2 ScreenPointOf(Engine::GeoCoordinate position) const {
        Engine::Vector2 local = map->LocalPointOf(position);
        // Local points count from the middle of the map, so the map's centre, local (0, 0),
        // becomes (270, 480) on the screen.
        return {W / 2.f + local.x, H / 2.f + local.y};
    }
    // Renders the whole screen on each call, so it shows the current state but is costly in a
    // loop.
    Engine::Color32 PixelAt(int x, int y) {
        auto picture = renderer.RenderToTexture();
        return picture->GetPixel32(x, y);
    }

    TestServer server;
    Engine::Renderer renderer;
    // Owned by its scene object; the fixture only points at it.
    Engine::MapView* map = nullptr;
    std::unique_ptr<Engine::InputInjector> input;
};

}  // namespace Testing
