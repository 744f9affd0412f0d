// One frame of the player with 10,000 live components that have a frame step and 1,000
// running routines. Prints the time per live component per frame (target: under 50 ns).
// Also the teardown of a 10,000-object tree whose hooks ask for more destroys on the way
// (all of them inside the tree, so each is dropped or held), per object.
#include <benchmark/benchmark.h>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Resources.hpp"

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

// A node whose disable destroys its first child at once and whose destroy asks for the
// deferred destroy of its next sibling and the immediate one of its parent.
class Nested : public Component {
public:
    void OnDisable() override {
        if (Object()->ChildCount() > 0) DestroyImmediate(Object()->GetChild(0));
    }
    void OnDestroy() override {
        SceneObject* parent = Object()->Parent();
        if (!parent) return;
        int next = Object()->SiblingIndex() + 1;
        if (next < parent->ChildCount()) Destroy(parent->GetChild(next));
        DestroyImmediate(parent);
    }
};

// 1 + 9 + 90 + 900 + 9000 = 10,000 objects, each with one Nested.
int BuildTree(SceneObject* parent, int depth, int& count) {
    const int fanOut[] = {9, 10, 10, 10};
    for (int i = 0; i < fanOut[depth]; ++i) {
        auto* child = SceneObject::Create("N", parent);
        child->AddComponent<Nested>();
        ++count;
        if (depth + 1 < 4) BuildTree(child, depth + 1, count);
    }
    return count;
}

void BM_TeardownNestedDestroys(benchmark::State& state) {
    Log::SetEcho(false);
    Player player;
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        objects = 1;
        auto* root = SceneObject::Create("Root");
        root->AddComponent<Nested>();
        {
            BuildScope scope;
            BuildTree(root, 0, objects);
        }
        player.Frame(1.0 / 60);
        state.ResumeTiming();
        DestroyImmediate(root);
        benchmark::DoNotOptimize(player.LiveComponents());
    }
    state.counters["objects"] = objects;
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TeardownNestedDestroys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
