// The store map at 1080x1920 with 4,096 store markers inside a 1 km radius, panned by a held
// finger moving every frame: one iteration is one frame (the player's step and the drawing of the picture).
// Prints the median and 99th-percentile frame times beside the 16 ms target; then the time
// a marker pass takes from the stores' answer to its last marker while the map pans, with its
// pins fetched from a loopback server (target: under a second, each pin fetched once).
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
#include "engine/ui/input/EventSystem.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/RetailerStoreType.hpp"
#include "engine/core/Resources.hpp"
#include "support/TestServer.hpp"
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

// A finger held on the map and moved to and fro along x, a few pixels a frame: the map pans
// through its drag handling, as a user's pan does.
class Panner {
public:
    explicit Panner(Vector2 origin) : origin_(origin) {
        events_ = EventSystem::Ensure();
        events_->InjectPointerDown(origin_);
    }
    // Before each frame.
    void Move() {
        float x = origin_.x + 300.f * static_cast<float>(std::sin(frame_++ * 0.02));
        events_->InjectPointerMove({x, origin_.y});
    }

private:
    EventSystem* events_ = nullptr;
    Vector2 origin_;
    long long frame_ = 0;
};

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
    Panner pan({W / 2.f, H / 2.f});
    int mostInView = 0;
    double west = centre.longitude, east = centre.longitude;
    for (auto _ : state) {
        pan.Move();
        auto start = std::chrono::steady_clock::now();
        player.Frame(1.0 / 60);
        renderer.Render();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        mostInView = std::max(mostInView, map->MarkersInView());
        west = std::min(west, map->Center().longitude);
        east = std::max(east, map->Center().longitude);
    }
    // How far the finger took the map, in pixels at the map's zoom.
    state.counters["pan_span_px"] = (east - west) / 360.0 * 256.0 * std::exp2(map->Zoom());
    state.counters["markers_in_view"] = mostInView;
    state.counters["median_frame_ms"] = Percentile(frames, 0.5);
    state.counters["p99_frame_ms"] = Percentile(frames, 0.99);
    state.counters["p99_target_ms"] = 16;
}
BENCHMARK(BM_StoreMapPan)->Unit(benchmark::kMillisecond)->Iterations(300);

// A marker pass of the store map while it is panned: a 4,096-store answer inside the 1 km
// radius (eight retailers, two store types each, every store type with a pin of its own), with
// every pin fetched from a loopback server the first time a store needs it. One iteration is
// one pass over fresh records; it counts from the answer to the last marker on the map, and the
// frames it takes are timed as the pan benchmark times them. Each pin must be fetched once.
void BM_StoreMarkerPass(benchmark::State& state) {
    Log::SetEcho(false);
    Testing::TestServer server;
    auto png = MakePin()->EncodeToPNG();
    constexpr int RETAILERS = 8;
    constexpr int TYPES_PER_RETAILER = 2;
    auto retailerPin = [](int r) { return "/pins/retailer-" + std::to_string(r) + ".png"; };
    auto typePin = [](int t) { return "/pins/type-" + std::to_string(t) + ".png"; };
    for (int r = 1; r <= RETAILERS; ++r) server.SetBytes("GET", retailerPin(r), png, "image/png");
    for (int t = 1; t <= RETAILERS * TYPES_PER_RETAILER; ++t) server.SetBytes("GET", typePin(t), png, "image/png");

    Player player;
    UISpace::SetScreenSize({W, H});
    Renderer renderer(W, H);
    {
        BuildScope scope;
        auto* client = SceneObject::Create("DatabaseContext")->AddComponent<Orvalis::Database::Controller::DatabaseContext>();
        client->environmentMode = Orvalis::Database::Controller::EnvironmentMode::Staging;
        client->stagingBackendUrl = server.BaseUrl();
    }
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
    renderer.Render();

    using Group = Orvalis::UI::Views::WorkingHours::WorkingHoursData_ClientDTO::Group;
    auto freshAnswer = [&] {
        std::vector<std::shared_ptr<Group>> groups;
        int id = 0;
        for (int r = 1; r <= RETAILERS; ++r) {
            auto group = std::make_shared<Group>();
            group->Retailer = std::make_shared<Orvalis::Database::Models::Retailer>();
            group->Retailer->Id = r;
            group->Retailer->Name = "Retailer " + std::to_string(r);
            group->Retailer->MapPinImagePath = retailerPin(r);
            for (int k = 0; k < TYPES_PER_RETAILER; ++k) {
                auto type = std::make_shared<Orvalis::Database::Models::RetailerStoreType>();
                type->Id = (r - 1) * TYPES_PER_RETAILER + k + 1;
                type->RetailerId = r;
                type->Name = "Type " + std::to_string(type->Id);
                type->MapPinImagePath = typePin(type->Id);
                group->StoreTypes.push_back(type);
            }
            for (int i = 0; i < MARKERS / RETAILERS; ++i, ++id) {
                auto store = std::make_shared<Orvalis::Database::Models::RetailerStore>();
                store->Id = id;
                store->Name = "Store " + std::to_string(id);
                store->RetailerId = r;
                store->RetailerStoreTypeId = group->StoreTypes[static_cast<std::size_t>(i % TYPES_PER_RETAILER)]->Id;
                double distance = std::sqrt((id + 0.5) / MARKERS) * 0.95;
                GeoCoordinate p = WebMercator::Destination(centre, distance, std::fmod(id * 137.50776, 360.0));
                store->Geolocation = std::to_string(p.latitude) + ", " + std::to_string(p.longitude);
                group->Stores.push_back(store);
            }
            group->Bind();
            groups.push_back(group);
        }
        return groups;
    };

    std::vector<double> passes;
    std::vector<double> frames;
    std::size_t mostFetches = 0, fewestFetches = 1u << 30;
    Panner pan({W / 2.f, H / 2.f});
    for (auto _ : state) {
        state.PauseTiming();
        auto groups = freshAnswer();
        server.ClearRequests();
        state.ResumeTiming();
        map->ShowStoreAnswer(groups, {static_cast<float>(centre.longitude), static_cast<float>(centre.latitude)});
        for (int step = 0; step < 6000 && map->StoreMarkerCount() < static_cast<std::size_t>(MARKERS); ++step) {
            pan.Move();
            auto start = std::chrono::steady_clock::now();
            player.Frame(1.0 / 60);
            renderer.Render();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        passes.push_back(map->LastPassSeconds() * 1000);
        for (int r = 1; r <= RETAILERS; ++r) {
            std::size_t n = server.RequestsTo("GET", retailerPin(r)).size();
            mostFetches = std::max(mostFetches, n);
            fewestFetches = std::min(fewestFetches, n);
        }
        for (int t = 1; t <= RETAILERS * TYPES_PER_RETAILER; ++t) {
            std::size_t n = server.RequestsTo("GET", typePin(t)).size();
            mostFetches = std::max(mostFetches, n);
            fewestFetches = std::min(fewestFetches, n);
        }
    }
    state.counters["markers"] = static_cast<double>(map->StoreMarkerCount());
    state.counters["answer_to_last_marker_ms"] = Percentile(passes, 0.5);
    state.counters["answer_to_last_marker_max_ms"] = Percentile(passes, 1.0);
    state.counters["target_ms"] = 1000;
    state.counters["pins"] = RETAILERS + RETAILERS * TYPES_PER_RETAILER;
    state.counters["fetches_per_pin_min"] = static_cast<double>(fewestFetches);
    state.counters["fetches_per_pin_max"] = static_cast<double>(mostFetches);
    state.counters["pass_frames"] = static_cast<double>(frames.size()) / static_cast<double>(passes.size());
    state.counters["pass_median_frame_ms"] = Percentile(frames, 0.5);
    state.counters["pass_p99_frame_ms"] = Percentile(frames, 0.99);
}
BENCHMARK(BM_StoreMarkerPass)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
