// Downscaling a 4000 x 3000 receipt photo to 1024 and to 2048: the worker's resampling, and
// the main thread's two parts (reading the source's pixels, making and uploading the new
// texture). Targets: at most 150 ms on the worker and 16 ms on the main thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/image/Texture2D.hpp"
#include "framework/utilities/TextureUtility.hpp"

using Engine::Color;
using Engine::Texture2D;
using Orvalis::Utility::TextureUtility;

namespace {

constexpr int WIDTH = 4000;
constexpr int HEIGHT = 3000;

// A photo-like picture: smooth gradients with some texture, so the reads are not all alike.
const std::shared_ptr<Texture2D>& Photo() {
    static const std::shared_ptr<Texture2D> photo = [] {
        auto texture = std::make_shared<Texture2D>(WIDTH, HEIGHT);
        std::vector<Color> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                pixels[static_cast<std::size_t>(y) * WIDTH + x] = {x / float(WIDTH), y / float(HEIGHT),
                                                                   ((x * 7 + y * 13) % 256) / 255.0f, 1};
        texture->SetPixels(pixels);
        texture->Apply();
        return texture;
    }();
    return photo;
}

void BM_MainThreadReadPixels(benchmark::State& state) {
    const auto& photo = Photo();
    // As in the resize, the worker has made the buffer ready; the main thread copies into it.
    std::vector<Engine::Color32> buffer(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (auto _ : state) {
        const auto& pixels = photo->DisplayPixels();
        std::copy(pixels.begin(), pixels.end(), buffer.begin());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel("main thread: the 4000x3000 source's pixels read");
}

void BM_WorkerPrepareBuffer(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Engine::Color32> buffer(static_cast<std::size_t>(WIDTH) * HEIGHT);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel("worker: the 4000x3000 buffer made ready for the read");
}
BENCHMARK(BM_WorkerPrepareBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainThreadReadPixels)->Unit(benchmark::kMillisecond);

void BM_WorkerResample(benchmark::State& state) {
    const int maxSize = static_cast<int>(state.range(0));
    const auto pixels = Photo()->GetPixels32();
    auto [w, h] = TextureUtility::FittedSize(WIDTH, HEIGHT, maxSize);
    for (auto _ : state) {
        auto resized = TextureUtility::ResizePixels32(pixels, WIDTH, HEIGHT, w, h);
        benchmark::DoNotOptimize(resized.data());
    }
    state.SetLabel("worker: resampled to " + std::to_string(w) + "x" + std::to_string(h));
}
BENCHMARK(BM_WorkerResample)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_MainThreadMakeTexture(benchmark::State& state) {
    const int maxSize = static_cast<int>(state.range(0));
    auto [w, h] = TextureUtility::FittedSize(WIDTH, HEIGHT, maxSize);
    const auto resized = TextureUtility::ResizePixels32(Photo()->GetPixels32(), WIDTH, HEIGHT, w, h);
    for (auto _ : state) {
        auto texture = TextureUtility::MakeTexture(resized, w, h);
        benchmark::DoNotOptimize(texture.get());
    }
    state.SetLabel("main thread: " + std::to_string(w) + "x" + std::to_string(h) + " RGB texture made and uploaded");
}
BENCHMARK(BM_MainThreadMakeTexture)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
