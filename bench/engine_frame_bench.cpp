// One frame of the player with 10,000 live components that have a frame step and 1,000
// running routines. Prints the time per live component per frame (target: under 50 ns).
#include <benchmark/benchmark.h>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"

using namespace Engine;

namespace {

class Spinner : public Component {
public:
    void Update() override { angle += 0.5f; }
    float angle = 0;
};

class Ticker : public Component {
public:
    int ticks = 0;
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

void BM_PlayerFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Player player;
    constexpr int COMPONENTS = 10000;
    constexpr int ROUTINES = 1000;
    for (int i = 0; i < COMPONENTS / 10; ++i) {
        auto* object = SceneObject::Create("Group");
        for (int j = 0; j < 10; ++j) object->AddComponent<Spinner>();
    }
    auto* host = SceneObject::Create("Routines");
    for (int i = 0; i < ROUTINES; ++i) {
        auto* t = host->AddComponent<Ticker>();
        t->StartRoutine(t->Tick());
    }
    player.Frame(1.0 / 60);
    for (auto _ : state) player.Frame(1.0 / 60);
    state.counters["live_components"] = player.LiveComponents();
    state.counters["routines"] = player.RunningRoutines();
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * player.LiveComponents(),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
