// The frame cost of a scrolling screen: the app against the demo backend (in this process, on a
// loopback port) at 1080x1920, the promotions home view with its product tiles (pictures,
// prices, badges) and banner rows, flung down through its pages. Prints the p50 and p99 main-
// thread CPU time per frame of layout plus drawing, the frames drawn and the share of pixels
// drawn again per frame, and checks at a few points of the fling that the picture equals a full
// redraw pixel for pixel. Target: p99 within 8 ms.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/demo_backend/BannerDemo.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "app/scene/AppScene.hpp"
#include "app/demo_backend/RunningDemoBackend.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "engine/frontend/HeadlessFrontEnd.hpp"
#include "engine/frontend/HeadlessScript.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"

using namespace Engine;

namespace {

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The first start's gallery and tutorial, then the promotions module with its own galleries.
constexpr const char* TO_THE_PRODUCTS = R"(wait 2
tap MainScene/OnboardingManager/OnboardingCanvas/NextButton
wait 1
tap MainScene/OnboardingManager/OnboardingCanvas/NextButton
wait 1
tap MainScene/OnboardingManager/OnboardingCanvas/NextButton
wait 3
tap MainScene/OnboardingManager/OnboardingCanvas/NextButton
wait 1
tap MainScene/OnboardingManager/OnboardingCanvas/NextButton
wait 2
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 1
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 1
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 1
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 1
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 1
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 2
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

int Percentile(std::vector<double> values, double p, double& out) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    out = values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
    return 1;
}

void BM_PromotionsFling(benchmark::State& state) {
    Log::SetEcho(false);
    ExternalOpener::SetDisplay(false);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("orvalis-frame-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Paths::SetPersistentDataPath(folder / "data");
    Prefs::Reload();
    for (auto _ : state) {
        Testing::RunningDemoBackend server(Orvalis::DemoBackend::DemoOptions::DefaultRoot());
        if (!server.Ok()) {
            state.SkipWithError("the demo backend did not start");
            break;
        }
        const std::filesystem::path config = folder / "backend.json";
        std::ofstream(config) << R"({"environmentMode": "Staging", "productionWebUrl": "https://www.example.invalid",)"
                              << R"("productionBackendUrl": "https://api.example.invalid", "stagingWebUrl": "http://127.0.0.1:1",)"
                              << R"("stagingBackendUrl": "http://127.0.0.1:)" << server.Port() << R"(",)"
                              << R"("fixedLocation": {"latitude": 45.8131, "longitude": 15.9775}})";
        Player player;
        FrontEndOptions options;
        options.mode = FrontEndOptions::Mode::Headless;
        options.width = 1080;
        options.height = 1920;
        options.outDir = folder / "shots";
        HeadlessFrontEnd frontEnd(player, options);
        Orvalis::App::StartMainScene({"--config", config.string()});
        ScriptParseResult parsed = HeadlessScript::Parse(TO_THE_PRODUCTS);
        if (!parsed.Ok() || frontEnd.Run(parsed.commands) != 0) {
            state.SkipWithError("the way to the products did not replay");
            break;
        }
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
            const double before = ThreadCpuMs();
            player.Frame(HeadlessFrontEnd::FRAME_LENGTH);
            const bool drawn = renderer.Render();
            const double spent = ThreadCpuMs() - before;
            if (drawn) {
                frames.push_back(spent);
                damagedShare += renderer.LastDamagedShare();
            }
            if (frame % 150 == 75) {
                reference.Render(true);
                ++compared;
                const int stride = renderer.Stride();
                for (int y = 0; y < renderer.Height(); ++y)
                    if (std::memcmp(renderer.Pixels() + static_cast<std::ptrdiff_t>(y) * stride,
                                    reference.Pixels() + static_cast<std::ptrdiff_t>(y) * reference.Stride(),
                                    static_cast<std::size_t>(renderer.Width()) * 4) != 0) {
                        ++mismatches;
                        break;
                    }
            }
        }
        const long long drawn = renderer.FramesDrawn() - drawnBefore;
        double p50 = 0, p99 = 0;
        Percentile(frames, 0.5, p50);
        Percentile(frames, 0.99, p99);
        state.counters["p50_ms"] = p50;
        state.counters["p99_ms"] = p99;
        state.counters["frames_drawn"] = static_cast<double>(drawn);
        state.counters["redrawn_share"] = drawn ? damagedShare / static_cast<double>(drawn) : 0;
        state.counters["content_px"] = list->Content()->GetRect().height;
        state.counters["full_redraw_mismatches"] = mismatches;
        state.counters["compared"] = compared;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PromotionsFling)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
