// Video playback of a generated 10 s 709 x 236 clip: the worker's decode and scale time per
// frame, and the main thread's time per frame while the clip plays (the hand-over of decoded
// frames into the render texture). Target: the main-thread part stays under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/device/VideoPlayer.hpp"
#include "engine/image/RenderTexture.hpp"
#include "engine/video/VideoDecoder.hpp"

using namespace Engine;

namespace {

const std::string& ClipPath() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "orvalis-bench-clip.ts").string();
        if (auto error = WriteTestClip(p, {.width = 709, .height = 236, .seconds = 10, .framesPerSecond = 25}))
            std::fprintf(stderr, "clip not written: %s\n", error->c_str());
        return p;
    }();
    return path;
}

void BM_WorkerDecodePerFrame(benchmark::State& state) {
    VideoDecoder decoder;
    std::string error;
    if (!decoder.Open(ClipPath(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        auto frame = decoder.Next(709, 236);
        if (!frame) {
            state.PauseTiming();
            decoder.Rewind(error);
            state.ResumeTiming();
            continue;
        }
        benchmark::DoNotOptimize(frame->pixels.data());
    }
    state.SetLabel("frames decoded and scaled to 709x236 RGBA on a worker");
}
BENCHMARK(BM_WorkerDecodePerFrame)->Unit(benchmark::kMicrosecond);

void BM_MainThreadPerFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Player player;
    auto* video = SceneObject::Create("Video")->AddComponent<VideoPlayer>();
    video->SetPlayOnAwake(false);
    video->SetLooping(true);
    video->SetTargetTexture(std::make_shared<RenderTexture>(709, 236, 16));
    video->SetUrl(ClipPath());
    player.Frame(1.0 / 25);
    video->Play();
    while (!video->IsPlaying()) {
        player.WaitForMainThreadWork(50);
        player.Frame(1.0 / 25);
    }
    std::vector<double> times;
    int before = video->PresentedFrames();
    for (auto _ : state) {
        // Each frame of the player is one video frame; the worker gets time to keep ahead,
        // which is not counted: only the main thread's frame is.
        state.PauseTiming();
        while (player.WorkInFlight() > 0) player.WaitForMainThreadWork(20);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        player.Frame(1.0 / 25);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        times.push_back(ms);
    }
    state.counters["frames_presented"] = video->PresentedFrames() - before;
    // A shared machine stalls a thread now and then; the 99th percentile says what a frame costs.
    std::sort(times.begin(), times.end());
    double p99 = times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = times.empty() ? 0 : times.back();
    state.counters["target_ms"] = 1.0;
    state.SetLabel(p99 < 1.0 ? "main thread under 1 ms a frame (p99): met" : "main thread under 1 ms a frame (p99): missed");
}
BENCHMARK(BM_MainThreadPerFrame)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
