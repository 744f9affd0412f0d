// Downscaling a 4000 x 3000 receipt photo to 1024 and to 2048: the worker's two parts, the
// resampling straight from the source's pixels and making the new texture (the main thread
// only hands the result over). Target: at most 150 ms on the worker.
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

void BM_WorkerMakeTexture(benchmark::State& state) {
    const int maxSize = static_cast<int>(state.range(0));
    auto [w, h] = TextureUtility::FittedSize(WIDTH, HEIGHT, maxSize);
    const auto resized = TextureUtility::ResizePixels32(Photo()->GetPixels32(), WIDTH, HEIGHT, w, h);
    for (auto _ : state) {
        auto texture = TextureUtility::MakeTexture(resized, w, h);
        benchmark::DoNotOptimize(texture.get());
    }
    state.SetLabel("worker: " + std::to_string(w) + "x" + std::to_string(h) + " RGB texture made");
}
BENCHMARK(BM_WorkerMakeTexture)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
