// The store map at 1080x1920 with 4,096 store markers inside a 1 km radius, panned by a drag
// every frame: one iteration is one frame (the player's step and the drawing of the picture).
// Prints the median and 99th-percentile frame times beside the 16 ms target.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/map/MapView.hpp"
#include "engine/map/WebMercator.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISpace.hpp"

using namespace Engine;

namespace {

constexpr int W = 1080;
constexpr int H = 1920;
constexpr int MARKERS = 4096;

std::shared_ptr<Texture2D> MakePin() {
    auto pin = std::make_shared<Texture2D>(48, 72);
    std::vector<Color32> pixels(48 * 72, Color32(200, 30, 30, 255));
    pin->SetPixels32(pixels);
    pin->Apply();
    return pin;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * (values.size() - 1) + 0.5))];
}

void BM_StoreMapPan(benchmark::State& state) {
    Log::SetEcho(false);
    Player player;
    UISpace::SetScreenSize({W, H});
    Renderer renderer(W, H);
    auto* canvas = RectTransform::Create("Canvas")->Object()->AddComponent<Canvas>();
    auto* rect = RectTransform::Create("Map", canvas->Object());
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* map = rect->Object()->AddComponent<MapView>();
    map->SetTileUrlTemplate("");
    GeoCoordinate centre{45.815, 15.9819};
    map->SetCenterAndZoom(centre, 15.25);
    auto pin = MakePin();
    // Spread evenly over the disc of the radius (golden-angle spiral).
    for (int i = 0; i < MARKERS; ++i) {
        double distance = std::sqrt((i + 0.5) / MARKERS) * 0.999;
        map->CreateMarker(WebMercator::Destination(centre, distance, std::fmod(i * 137.50776, 360.0)), pin, "Store");
    }
    player.Frame(1.0 / 60);
    renderer.Render();

    std::vector<double> frames;
    long long frame = 0;
    int mostInView = 0;
    for (auto _ : state) {
        // A slow drag east and back, a few pixels a frame.
        double phase = std::sin(frame * 0.02);
        map->SetCenter(WebMercator::Destination(centre, 0.3 * phase, 90));
        auto start = std::chrono::steady_clock::now();
        player.Frame(1.0 / 60);
        renderer.Render();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        mostInView = std::max(mostInView, map->MarkersInView());
        ++frame;
    }
    state.counters["markers_in_view"] = mostInView;
    state.counters["median_frame_ms"] = Percentile(frames, 0.5);
    state.counters["p99_frame_ms"] = Percentile(frames, 0.99);
    state.counters["p99_target_ms"] = 16;
}
BENCHMARK(BM_StoreMapPan)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
