#include "engine/core/Player.hpp"

#include <algorithm>
#include <chrono>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"

namespace Engine {

namespace {
Player* gCurrent = nullptr;

// Visits objects children first.
template <class F>
void PostOrder(SceneObject* object, F&& fn) {
    for (SceneObject* child : object->Children()) PostOrder(child, fn);
    fn(object);
}

template <class F>
void PreOrder(SceneObject* object, F&& fn) {
    fn(object);
    for (SceneObject* child : object->Children()) PreOrder(child, fn);
}
}  // namespace

namespace detail {
void ReportTaskError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Task failed: ") + e.what());
    } catch (...) {
        Log::Error("Task failed");
    }
}

void BeginRoutineWait(RoutineState& state, std::coroutine_handle<> leaf, RoutineWait wait) {
    Player* player = Player::Current();
    wait.frame = static_cast<std::uint64_t>(player->frameCount_);
    wait.serial = ++player->waitSerial_;
    state.wait = std::move(wait);
    state.leaf = leaf;
}

void BeginTaskWait(std::coroutine_handle<> handle, RoutineWait wait) {
    Player* player = Player::Current();
    wait.frame = static_cast<std::uint64_t>(player->frameCount_);
    wait.serial = ++player->waitSerial_;
    player->taskWaits_.push_back({handle, std::move(wait)});
}

double ScaledNow() { return Player::Current() ? Player::Current()->TimeSinceStart() : 0; }
double RealNow() { return Player::Current() ? Player::Current()->RealtimeSinceStartup() : 0; }
}  // namespace detail

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& promise = h.promise();
    if (promise.continuation) {
        promise.state->leaf = promise.continuation;
        return promise.continuation;
    }
    if (promise.state) promise.state->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed");
    }
}

Player::Player() : previous_(gCurrent) {
    gCurrent = this;
    sceneRoot_.reset(new SceneObject("<scene>"));
    sceneRoot_->isSceneRoot_ = true;
    sceneRoot_->activeInHierarchy_ = true;
    assetRoot_.reset(new SceneObject("<assets>"));
    assetRoot_->activeSelf_ = false;
}

Player::~Player() {
    if (!shutDown_) {
        shutDown_ = true;
        for (SceneObject* root : sceneRoot_->Children()) DestroyObjectNow(root);
    }
    {
        std::lock_guard lock(queueMutex_);
        stopWorkers_ = true;
    }
    workSignal_.notify_all();
    for (auto& t : workers_) t.join();
    for (auto& state : routines_)
        if (state->root) {
            state->root.destroy();
            state->root = {};
        }
    routines_.clear();
    for (auto& w : taskWaits_) w.handle.destroy();
    taskWaits_.clear();
    assetRoot_.reset();
    sceneRoot_.reset();
    if (gCurrent == this) gCurrent = previous_;
}

Player* Player::Current() { return gCurrent; }

// ---- frame -------------------------------------------------------------------------------

void Player::Frame(double unscaledDelta) {
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
    deltaTime_ = static_cast<float>(unscaledDelta * timeScale_);
    time_ += unscaledDelta * timeScale_;
    realTime_ += unscaledDelta;

    DrainMainThreadQueue();
    RunHooks(FramePhase::Early);

    // Start, then Update, for components that were awake before the pass began.
    for (std::size_t i = 0; i < pendingStart_.size();) {
        Component* c = pendingStart_[i];
        if (c->IsActiveAndEnabled()) {
            pendingStart_.erase(pendingStart_.begin() + static_cast<std::ptrdiff_t>(i));
            c->started_ = true;
            c->Start();
        } else {
            ++i;
        }
    }
    std::size_t count = updatables_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updatables_[i];
        if (c && c->started_ && c->enabled_ && c->object_->activeInHierarchy_) c->Update();
    }

    RoutinePass(false);
    TaskWaitPass(false);

    count = updatables_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updatables_[i];
        if (c && c->started_ && c->enabled_ && c->object_->activeInHierarchy_) c->LateUpdate();
    }

    RunHooks(FramePhase::Late);
    RoutinePass(true);
    TaskWaitPass(true);
    RunDeferredDestroys();

    if (updatablesDirty_) {
        std::erase(updatables_, nullptr);
        for (std::size_t i = 0; i < updatables_.size(); ++i) updatables_[i]->updateSlot_ = i;
        updatablesDirty_ = false;
    }
    std::erase_if(routines_, [](const auto& s) { return s->done || s->stopped; });
}

void Player::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!quitRequested_) {
        auto frameStart = Clock::now();
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        Frame(dt);
        if (targetFrameRate_ > 0) {
            auto next = frameStart + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(1.0 / targetFrameRate_));
            std::unique_lock lock(queueMutex_);
            queueSignal_.wait_until(lock, next, [&] { return quitRequested_.load(); });
        }
    }
    Shutdown();
}

void Player::RequestQuit() {
    quitRequested_ = true;
    queueSignal_.notify_all();
}

void Player::Pause(bool paused) {
    std::vector<Ref<Component>> all;
    for (Component* c : updatables_)
        if (c) all.emplace_back(c);
    for (auto& ref : all)
        if (Component* c = ref.Get()) c->OnApplicationPause(paused);
}

void Player::Shutdown() {
    if (shutDown_) return;
    std::vector<Ref<Component>> all;
    for (Component* c : updatables_)
        if (c) all.emplace_back(c);
    for (auto& ref : all)
        if (Component* c = ref.Get()) c->OnApplicationQuit();
    Prefs::Save();
    shutDown_ = true;
    for (SceneObject* root : sceneRoot_->Children()) DestroyObjectNow(root);
}

int Player::LiveComponents() const {
    return static_cast<int>(std::count_if(updatables_.begin(), updatables_.end(), [](auto* c) { return c; }));
}

void Player::EndBuild() {
    if (buildDepth_ <= 0 || --buildDepth_ > 0) return;
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    std::stable_sort(pending.begin(), pending.end(),
                     [](Component* a, Component* b) { return a->creationIndex_ < b->creationIndex_; });
    std::vector<Ref<Component>> refs(pending.begin(), pending.end());
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (c && !c->awoken_ && !c->destroyed_ && c->object_->activeInHierarchy_) Awaken(c);
    }
}

// ---- hooks and queues ----------------------------------------------------------------------

Connection Player::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({++nextHookId_, phase, std::move(hook)});
    return nextHookId_;
}

void Player::RemoveFrameHook(Connection id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Player::RunHooks(FramePhase phase) {
    auto snapshot = hooks_;
    for (auto& hook : snapshot)
        if (hook.phase == phase) hook.fn();
}

void Player::PostToMainThread(std::function<void()> fn) {
    std::lock_guard lock(queueMutex_);
    mainQueue_.push_back(std::move(fn));
    queueSignal_.notify_all();
}

void Player::DrainMainThreadQueue() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(queueMutex_);
        work.swap(mainQueue_);
    }
    for (auto& fn : work) fn();
}

int Player::WorkInFlight() const {
    std::lock_guard lock(queueMutex_);
    return workInFlight_;
}

void Player::WaitForMainThreadWork(int ms) {
    std::unique_lock lock(queueMutex_);
    queueSignal_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !mainQueue_.empty(); });
}

void Player::EnsureWorkers() {
    if (!workers_.empty()) return;
    unsigned n = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

void Player::WorkerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(queueMutex_);
            workSignal_.wait(lock, [&] { return stopWorkers_ || !workQueue_.empty(); });
            if (stopWorkers_) return;
            job = std::move(workQueue_.front());
            workQueue_.pop_front();
        }
        job();
    }
}

// ---- lifecycle -----------------------------------------------------------------------------

void Player::ComponentAdded(Component* c) {
    c->creationIndex_ = ++nextCreationIndex_;
    if (!c->object_->activeInHierarchy_) return;
    if (buildDepth_ > 0) pendingAwake_.push_back(c);
    else Awaken(c);
}

void Player::Awaken(Component* c) {
    if (c->awoken_) return;
    c->awoken_ = true;
    c->updateSlot_ = updatables_.size();
    updatables_.push_back(c);
    pendingStart_.push_back(c);
    Ref<Component> ref(c);
    c->Awake();
    if (ref && !c->destroyed_ && c->enabled_ && c->object_->activeInHierarchy_) CallOnEnable(c);
}

void Player::CallOnEnable(Component* c) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    c->OnEnable();
}

void Player::CallOnDisable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnDisable();
}

void Player::Activated(std::vector<Component*>& components) {
    std::vector<Ref<Component>> refs(components.begin(), components.end());
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (!c || c->destroyed_ || !c->object_->activeInHierarchy_) continue;
        if (!c->awoken_) {
            if (buildDepth_ > 0) pendingAwake_.push_back(c);
            else Awaken(c);
        } else if (c->enabled_) {
            CallOnEnable(c);
        }
    }
}

void Player::Deactivated(std::vector<Component*>& components) {
    std::vector<Ref<Component>> refs(components.begin(), components.end());
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (!c || !c->awoken_) continue;
        StopRoutinesOf(c);
        CallOnDisable(c);
    }
}

void Player::Unregister(Component* c) {
    if (c->updateSlot_ != SIZE_MAX && c->updateSlot_ < updatables_.size() && updatables_[c->updateSlot_] == c) {
        updatables_[c->updateSlot_] = nullptr;
        updatablesDirty_ = true;
    }
    c->updateSlot_ = SIZE_MAX;
    std::erase(pendingStart_, c);
    std::erase(pendingAwake_, c);
}

void Player::DestroyObjectNow(SceneObject* object) {
    std::vector<Component*> all;
    PreOrder(object, [&](SceneObject* o) {
        o->destroyPending_ = true;
        for (const auto& c : o->components_) all.push_back(c.get());
    });
    bool wasActive = object->activeInHierarchy_;
    PreOrder(object, [](SceneObject* o) { o->activeInHierarchy_ = false; });
    for (Component* c : all) {
        StopRoutinesOf(c);
        if (wasActive && c->awoken_) CallOnDisable(c);
    }
    PostOrder(object, [&](SceneObject* o) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
        }
    });
    for (Component* c : all) {
        Unregister(c);
        c->EndLife();
    }
    PostOrder(object, [](SceneObject* o) { o->EndLife(); });
    SceneObject* parent = object->parent_;
    auto owned = object->DetachFromParent();
    if (parent && parent->IsAlive()) parent->NotifyChildrenChanged();
    owned.reset();
}

void Player::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    StopRoutinesOf(c);
    if (c->awoken_) {
        CallOnDisable(c);
        c->destroyed_ = true;
        c->OnDestroy();
    }
    c->destroyed_ = true;
    Unregister(c);
    c->EndLife();
    auto& list = c->object_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    }
}

void Player::RunDeferredDestroys() {
    for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        for (auto& ref : objects)
            if (SceneObject* o = ref.Get()) DestroyObjectNow(o);
    }
}

// ---- routines ------------------------------------------------------------------------------

RoutineHandle Player::StartRoutine(Component* owner, Routine routine, std::string name) {
    if (!routine) return {};
    if (!owner->object_ || !owner->object_->activeInHierarchy_ || owner->destroyed_) {
        Log::Error("Routine '" + name + "' couldn't be started because the object '" + owner->Name() +
                       "' is inactive",
                   owner->object_);
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->owner = owner;
    state->ownerLife = owner->LifeToken();
    state->name = std::move(name);
    auto handle = routine.Release();
    handle.promise().state = state.get();
    state->root = handle;
    state->leaf = handle;
    routines_.push_back(state);
    std::erase_if(owner->routines_, [](const auto& w) { return w.expired(); });
    owner->routines_.push_back(state);
    RoutineHandle result(state);
    Resume(state);
    return result;
}

void Player::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->stopped || state->done) return;
    state->running = true;
    state->wait = MakeWait(WaitKind::External);  // replaced by the next wait, if any
    state->leaf.resume();
    state->running = false;
    if (state->stopped || state->done) FinishRoutine(state);
}

void Player::StopRoutine(const std::shared_ptr<RoutineState>& state) {
    if (state->stopped || state->done) return;
    state->stopped = true;
    if (!state->running) FinishRoutine(state);
}

void Player::StopRoutinesOf(Component* owner) {
    auto list = std::move(owner->routines_);
    owner->routines_.clear();
    for (auto& weak : list)
        if (auto state = weak.lock()) StopRoutine(state);
}

void Player::FinishRoutine(const std::shared_ptr<RoutineState>& state) {
    if (state->root) {
        auto root = state->root;
        state->root = {};
        state->leaf = {};
        root.destroy();
    }
}

bool Player::WaitOver(const RoutineWait& wait, bool endOfFrame, std::uint64_t passSerial) const {
    if (wait.kind == WaitKind::Ready) return true;
    if (wait.serial > passSerial) return false;
    const auto frame = static_cast<std::uint64_t>(frameCount_);
    constexpr double epsilon = 1e-9;
    switch (wait.kind) {
        case WaitKind::EndOfFrame: return endOfFrame;
        case WaitKind::NextFrame: return !endOfFrame && wait.frame < frame;
        case WaitKind::ScaledTime: return !endOfFrame && wait.frame < frame && time_ + epsilon >= wait.until;
        case WaitKind::RealTime: return !endOfFrame && wait.frame < frame && realTime_ + epsilon >= wait.until;
        case WaitKind::Condition: return !endOfFrame && wait.frame < frame && wait.condition();
        default: return false;
    }
}

void Player::RoutinePass(bool endOfFrame) {
    const std::uint64_t passSerial = waitSerial_;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = routines_[i];
        if (state->stopped || state->done || state->running) continue;
        if (state->ownerLife.expired()) {
            StopRoutine(state);
            continue;
        }
        if (WaitOver(state->wait, endOfFrame, passSerial)) Resume(state);
    }
}

void Player::TaskWaitPass(bool endOfFrame) {
    if (taskWaits_.empty()) return;
    const std::uint64_t passSerial = waitSerial_;
    auto waits = std::move(taskWaits_);
    taskWaits_.clear();
    std::vector<std::coroutine_handle<>> ready;
    for (auto& w : waits) {
        if (WaitOver(w.wait, endOfFrame, passSerial)) ready.push_back(w.handle);
        else taskWaits_.push_back(std::move(w));
    }
    for (auto h : ready) h.resume();
}

}  // namespace Engine
