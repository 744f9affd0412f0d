// The store map at 1080x1920 with 4,096 store markers inside a 1 km radius, panned by a drag
// every frame: one iteration is one frame (the player's step and the drawing of the picture).
// Prints the median and 99th-percentile frame times beside the 16 ms target; then the time
// a marker pass takes from the stores' answer to its last marker (target: under a second).
#include <benchmark/benchmark.h>

#include <chrono>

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
#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/map/WorkingHoursMap.hpp"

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

// A marker pass of the store map: a 4,096-store answer inside the 1 km radius (eight
// retailers whose pins are in hand), from the answer to the last marker on the map.
void BM_StoreMarkerPass(benchmark::State& state) {
    Log::SetEcho(false);
    Player player;
    UISpace::SetScreenSize({W, H});
    auto* favorites = SceneObject::Create("Settings")->AddComponent<Orvalis::WorkingHours::WorkingHoursFavoritesManager>();
    favorites->Initialize();
    auto* canvas = RectTransform::Create("Canvas")->Object()->AddComponent<Canvas>();
    auto* root = RectTransform::Create("StoreMap", canvas->Object());
    root->SetAnchors({0, 0}, {1, 1});
    root->SetSizeDelta({0, 0});
    auto* viewRect = RectTransform::Create("MapView", root->Object());
    viewRect->SetAnchors({0, 0}, {1, 1});
    viewRect->SetSizeDelta({0, 0});
    auto* view = viewRect->Object()->AddComponent<MapView>();
    view->SetTileUrlTemplate("");
    auto* map = root->Object()->AddComponent<Orvalis::UI::Views::WorkingHours::WorkingHoursMap>();
    map->maps = view;
    GeoCoordinate centre{45.815, 15.9819};
    view->SetCenterAndZoom(centre, 15.25);
    player.Frame(1.0 / 60);

    using Group = Orvalis::UI::Views::WorkingHours::WorkingHoursData_ClientDTO::Group;
    std::vector<std::shared_ptr<Group>> groups;
    int id = 0;
    for (int r = 0; r < 8; ++r) {
        auto group = std::make_shared<Group>();
        group->Retailer = std::make_shared<Orvalis::Database::Models::Retailer>();
        group->Retailer->Id = r + 1;
        group->Retailer->Name = "Retailer " + std::to_string(r + 1);
        group->Retailer->MapPinImage = MakePin();
        for (int i = 0; i < MARKERS / 8; ++i, ++id) {
            auto store = std::make_shared<Orvalis::Database::Models::RetailerStore>();
            store->Id = id;
            store->Name = "Store " + std::to_string(id);
            double distance = std::sqrt((id + 0.5) / MARKERS) * 0.95;
            GeoCoordinate p = WebMercator::Destination(centre, distance, std::fmod(id * 137.50776, 360.0));
            store->Geolocation = std::to_string(p.latitude) + ", " + std::to_string(p.longitude);
            group->Stores.push_back(store);
        }
        group->Bind();
        groups.push_back(group);
    }

    std::vector<double> passes;
    for (auto _ : state) {
        map->ShowStoreAnswer(groups, {static_cast<float>(centre.longitude), static_cast<float>(centre.latitude)});
        for (int frame = 0; frame < 600 && map->StoreMarkerCount() < static_cast<std::size_t>(MARKERS); ++frame)
            player.Frame(1.0 / 60);
        passes.push_back(map->LastPassSeconds() * 1000);
    }
    state.counters["markers"] = static_cast<double>(map->StoreMarkerCount());
    state.counters["answer_to_last_marker_ms"] = Percentile(passes, 0.5);
    state.counters["target_ms"] = 1000;
}
BENCHMARK(BM_StoreMarkerPass)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
