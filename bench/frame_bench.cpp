// The frame cost of a scrolling screen: the app against the demo backend (in this process, on a
// loopback port) at 1080x1920, the promotions home view with its product tiles (pictures,
// prices, badges) and banner rows, flung down through its pages. Prints the p50 and p99 main-
// thread CPU time per frame of layout plus drawing, the frames drawn and the share of pixels
// drawn again per frame, and checks at a few points of the fling that the picture equals a full
// redraw pixel for pixel. Target: p99 within 8 ms. A second case pans the store map (tiles from
// the demo backend) with 1,000 markers; target: p99 within 12 ms.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/demo_backend/BannerDemo.hpp"
#include "bench/support/AppBench.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "app/demo_backend/RunningDemoBackend.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/frontend/FrameTimes.hpp"
#include "engine/frontend/HeadlessFrontEnd.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/map/MapView.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISpace.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"

using namespace Engine;

namespace {


// After the first start: the promotions module with its own galleries.
constexpr const char* TO_THE_PRODUCTS = R"(wait 2
tap MainScene/MainMenu/Modules/PromotionsModule
wait 2
tap MainScene/OnboardingManager/OnboardingCanvas/NextButton
wait 3
tap MainScene/OnboardingManager/OnboardingCanvas/NextButton
wait 3
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 2
)";

// The tallest active scroll view: the home view's product list.
ScrollRect* ProductList(Player& player) {
    ScrollRect* best = nullptr;
    float tallest = 0;
    for (ScrollRect* scroll : player.FindObjectsOfType<ScrollRect>()) {
        if (!scroll->IsActiveAndEnabled() || !scroll->Content()) continue;
        const float height = scroll->Content()->GetRect().height;
        if (height > tallest) {
            tallest = height;
            best = scroll;
        }
    }
    return best;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

// Whether the picture differs from a full redraw of the same scene anywhere.
bool DiffersFromFullRedraw(const Renderer& picture, const Renderer& reference) {
    for (int y = 0; y < picture.Height(); ++y)
        if (std::memcmp(picture.Pixels() + static_cast<std::ptrdiff_t>(y) * picture.Stride(),
                        reference.Pixels() + static_cast<std::ptrdiff_t>(y) * reference.Stride(),
                        static_cast<std::size_t>(picture.Width()) * 4) != 0)
            return true;
    return false;
}

void BM_PromotionsFling(benchmark::State& state) {
    for (auto _ : state) {
        Bench::AppBench app("frame");
        std::string error;
        if (!app.Start(std::string(Bench::FIRST_START_TO_MENU) + TO_THE_PRODUCTS, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        Player& player = app.GetPlayer();
        HeadlessFrontEnd& frontEnd = app.FrontEnd();
        ScrollRect* list = ProductList(player);
        if (!list) {
            state.SkipWithError("no product list on screen");
            break;
        }

        Renderer& renderer = frontEnd.GetRenderer();
        Renderer reference(1080, 1920);
        reference.SetPartialDrawing(false);  // the full redraw each compared picture must equal
        std::vector<double> frames;
        long long drawnBefore = renderer.FramesDrawn();
        double damagedShare = 0;
        int mismatches = 0, compared = 0;
        constexpr int FRAMES = 1200;
        for (int frame = 0; frame < FRAMES; ++frame) {
            // A fling every second, down the list; more pages load as its end comes near.
            if (frame % 60 == 0) list->SetVelocity({0, 9000});
            if (player.WorkInFlight() > 0) player.WaitForMainThreadWork(1);
            const double before = FrameTimes::ThreadMilliseconds();
            player.Frame(HeadlessFrontEnd::FRAME_LENGTH);
            const bool drawn = renderer.Render();
            const double spent = FrameTimes::ThreadMilliseconds() - before;
            if (drawn) {
                frames.push_back(spent);
                damagedShare += renderer.LastDamagedShare();
            }
            if (frame % 150 == 75) {
                reference.Render(true);
                ++compared;
                mismatches += DiffersFromFullRedraw(renderer, reference);
            }
        }
        const long long drawn = renderer.FramesDrawn() - drawnBefore;
        state.counters["p50_ms"] = Percentile(frames, 0.5);
        state.counters["p99_ms"] = Percentile(frames, 0.99);
        state.counters["frames_drawn"] = static_cast<double>(drawn);
        state.counters["redrawn_share"] = drawn ? damagedShare / static_cast<double>(drawn) : 0;
        state.counters["content_px"] = list->Content()->GetRect().height;
        state.counters["full_redraw_mismatches"] = mismatches;
        state.counters["compared"] = compared;
    }
}
BENCHMARK(BM_PromotionsFling)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StoreMapPan(benchmark::State& state) {
    Log::SetEcho(false);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("orvalis-map-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    Paths::SetCachePath(folder / "cache");
    for (auto _ : state) {
        Testing::RunningDemoBackend server(Orvalis::DemoBackend::DemoOptions::DefaultRoot());
        if (!server.Ok()) {
            state.SkipWithError("the demo backend did not start");
            break;
        }
        Player player;
        UISpace::SetScreenSize({1080, 1920});
        auto* canvas = RectTransform::Create("Canvas")->Object()->AddComponent<Canvas>();
        auto* rect = RectTransform::Create("Map", canvas->Object());
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        auto* map = rect->Object()->AddComponent<MapView>();
        map->SetTileUrlTemplate("http://127.0.0.1:" + std::to_string(server.Port()) + "/tiles/{z}/{x}/{y}.png");
        map->SetCenterAndZoom({45.8131, 15.9775}, 14);
        auto pin = std::make_shared<Texture2D>(48, 72);
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 48; ++x) pin->SetPixel32(x, y, Color32(200, 30, 40, (x - 24) * (x - 24) < 400 ? 255 : 0));
        pin->Apply();
        // 1,000 stores scattered over the view and around it.
        for (int i = 0; i < 1000; ++i) {
            const double lat = 45.8131 + 0.03 * std::sin(i * 12.9898) , lon = 15.9775 + 0.045 * std::cos(i * 78.233);
            map->CreateMarker({lat, lon}, pin, "Trgovina " + std::to_string(i));
        }
        Renderer renderer(1080, 1920);
        Renderer reference(1080, 1920);
        reference.SetPartialDrawing(false);
        // The tiles in view come in first.
        for (int frame = 0; frame < 600; ++frame) {
            if (player.WorkInFlight() > 0) player.WaitForMainThreadWork(5);
            player.Frame(HeadlessFrontEnd::FRAME_LENGTH);
            renderer.Render();
        }
        std::vector<double> frames;
        double share = 0;
        int mismatches = 0, compared = 0, mostMarkers = 0;
        for (int frame = 0; frame < 600; ++frame) {
            // A steady pan to the east and back, a few pixels a frame.
            const double step = (frame / 150) % 2 == 0 ? 0.00004 : -0.00004;
            map->SetCenter({map->Center().latitude, map->Center().longitude + step});
            if (player.WorkInFlight() > 0) player.WaitForMainThreadWork(1);
            const double before = FrameTimes::ThreadMilliseconds();
            player.Frame(HeadlessFrontEnd::FRAME_LENGTH);
            const bool drawn = renderer.Render();
            const double spent = FrameTimes::ThreadMilliseconds() - before;
            if (drawn) {
                frames.push_back(spent);
                share += renderer.LastDamagedShare();
            }
            mostMarkers = std::max(mostMarkers, map->MarkersInView());
            if (frame % 100 == 50) {
                reference.Render(true);
                ++compared;
                mismatches += DiffersFromFullRedraw(renderer, reference);
            }
        }
        state.counters["p50_ms"] = Percentile(frames, 0.5);
        state.counters["p99_ms"] = Percentile(frames, 0.99);
        state.counters["frames_drawn"] = static_cast<double>(frames.size());
        state.counters["redrawn_share"] = frames.empty() ? 0 : share / static_cast<double>(frames.size());
        state.counters["markers_in_view"] = mostMarkers;
        state.counters["tiles_in_view"] = map->TilesInView();
        state.counters["full_redraw_mismatches"] = mismatches;
        state.counters["compared"] = compared;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreMapPan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
