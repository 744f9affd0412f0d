#pragma once
// The player: owns the running scene and drives it frame by frame in the engine's order.
//   main-thread queue -> early hooks (input, web transfers) -> Start -> Update -> routines
//   -> LateUpdate -> late hooks (drawing) -> end-of-frame routines -> deferred destroys
// The app runs it on the wall clock (Run); tests step it on a virtual clock (TestDriver).
#include <atomic>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Task.hpp"
#include "engine/core/WorkerPool.hpp"

namespace Engine {

class Component;

enum class FramePhase { Early, Late };

class Player {
public:
    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The player in charge of the calling code (the one most recently made).
    static Player* Current();

    // One frame of `unscaledDelta` seconds.
    void Frame(double unscaledDelta);
    // The app's loop on the wall clock, at the target frame rate, until Quit is requested.
    void Run();

    // Application state.
    void Pause(bool paused);  // OnApplicationPause on every awoken component
    void RequestQuit();
    bool QuitRequested() const { return quitRequested_; }
    // OnApplicationQuit on every awoken component, then the work that asked for it gets up to
    // QuitGrace() seconds of wall time to finish (quit drains), then the scene is torn down.
    void Shutdown();

    // Work that may still finish while the app quits (an upload on its way): Shutdown keeps
    // calling `pump` while `pending` says there is some, within the grace.
    Connection AddQuitDrain(std::function<bool()> pending, std::function<void()> pump);
    void RemoveQuitDrain(Connection id);
    static constexpr double DEFAULT_QUIT_GRACE = 2.0;
    void SetQuitGrace(double seconds) { quitGrace_ = seconds > 0 ? seconds : 0; }
    double QuitGrace() const { return quitGrace_; }

    // Scene.
    SceneObject* SceneRoot() const { return sceneRoot_.get(); }
    SceneObject* AssetRoot() const { return assetRoot_.get(); }
    std::vector<SceneObject*> RootObjects() const { return sceneRoot_->Children(); }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        return sceneRoot_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        return sceneRoot_->GetComponentsInChildren<T>(includeInactive);
    }

    // While a build scope is open, creation hooks are held back; when the outermost scope
    // closes they run in the order the components were added. Screen builders run in one.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // Frame hooks for engine services (input, web transfers, drawing).
    Connection AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(Connection id);

    // Work handed to the main thread from anywhere; run at the start of the next frame.
    void PostToMainThread(std::function<void()> fn);
    // Runs `fn` on a worker thread; the task completes on the main thread with its result.
    template <class F>
    auto RunOnWorker(F fn) -> Task<std::invoke_result_t<F>>;
    int WorkInFlight() const { return workers_.WorkInFlight(); }
    // Blocks up to `ms` milliseconds until work for the main thread arrives (test driver).
    void WaitForMainThreadWork(int ms);

    // Time.
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    double TimeSinceStart() const { return time_; }
    double RealtimeSinceStartup() const { return realTime_; }
    long long FrameCount() const { return frameCount_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Counts for tests and benchmarks.
    int RunningRoutines() const { return routines_.Running(); }
    int LiveComponents() const;

private:
    friend class SceneObject;
    friend class Component;
    friend void detail::BeginRoutineWait(RoutineState&, std::coroutine_handle<>, RoutineWait);
    friend void detail::BeginTaskWait(std::coroutine_handle<>, RoutineWait);
    friend void Destroy(SceneObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(SceneObject*);

    struct Hook {
        Connection id;
        FramePhase phase;
        std::function<void()> fn;
    };

    // Lifecycle plumbing used by SceneObject and Component.
    void Activated(std::vector<Component*>& components);
    void Deactivated(std::vector<Component*>& components);
    void ComponentAdded(Component* component);
    void Awaken(Component* component);
    void CallOnEnable(Component* component);
    void CallOnDisable(Component* component);
    void DestroyObjectNow(SceneObject* object);
    void DestroyComponentNow(Component* component);
    void DestroyImmediately(SceneObject* object);
    void EndTeardown();
    void DestroyAllRoots();
    void RunDeferredDestroys();
    void Unregister(Component* component);

    // Routines.
    RoutineHandle StartRoutine(Component* owner, Routine routine, std::string name) {
        return routines_.Start(owner, std::move(routine), std::move(name));
    }
    void StopRoutine(const std::shared_ptr<RoutineState>& state) { routines_.Stop(state); }
    void StopRoutinesOf(Component* owner) { routines_.StopAllOf(owner); }

    void RunHooks(FramePhase phase);
    void DrainBeforeTeardown();

    std::unique_ptr<SceneObject> sceneRoot_;
    std::unique_ptr<SceneObject> assetRoot_;

    std::vector<Component*> updatables_;  // awoken components; null where one was removed
    bool updatablesDirty_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingAwake_;  // held back by a build scope
    int buildDepth_ = 0;
    std::uint64_t nextCreationIndex_ = 0;

    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    int teardownDepth_ = 0;                      // teardowns under way (they nest through hooks)
    std::vector<Ref<SceneObject>> heldDestroys_;  // immediate destroys asked for during one
    bool runningHeldDestroys_ = false;

    RoutineScheduler routines_{*this};

    std::vector<Hook> hooks_;
    Connection nextHookId_ = 0;
    struct QuitDrain {
        Connection id;
        std::function<bool()> pending;
        std::function<void()> pump;
    };
    std::vector<QuitDrain> quitDrains_;
    double quitGrace_ = DEFAULT_QUIT_GRACE;

    WorkerPool workers_;

    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    double time_ = 0;
    double realTime_ = 0;
    long long frameCount_ = 0;
    int targetFrameRate_ = 60;
    std::atomic<bool> quitRequested_{false};
    bool shutDown_ = false;
    Player* previous_ = nullptr;
};

template <class F>
auto Player::RunOnWorker(F fn) -> Task<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    TaskSource<R> source;
    Task<R> task = source.GetTask();
    workers_.Submit([source, fn = std::move(fn)]() mutable -> std::function<void()> {
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
                return [source] { source.SetResult(); };
            } else {
                auto result = std::make_shared<R>(fn());
                return [source, result] { source.SetResult(std::move(*result)); };
            }
        } catch (...) {
            return [source, error = std::current_exception()] { source.SetError(error); };
        }
    });
    return task;
}

}  // namespace Engine
