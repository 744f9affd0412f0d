/*
 * Takes components through awake, enable, start, update, disable and destroy, frame by frame, and
 * tears down their objects. Awaken enters a component in updatables_ and pendingStart_; Frame
 * starts it from there and updates it until Unregister empties its slot. Hooks may create or
 * destroy objects as they run, so the passes work by index, on snapshots or through Refs, which
 * read null once a target's life has ended. Queued destroys run late in the frame; immediate ones
 * requested during a teardown wait for the outermost one to end. Shutdown calls the quit hooks and
 * drains pending work before it destroys the scene.
 */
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

// Players stack: each remembers the one that was current before it, and the destructor puts that
// one back if this player is still current.
Player::Player() : previous_(gCurrent) {
    gCurrent = this;
    sceneRoot_.reset(new SceneObject("<scene>"));
    sceneRoot_->isSceneRoot_ = true;
    sceneRoot_->activeInHierarchy_ = true;
    assetRoot_.reset(new SceneObject("<assets>"));
    assetRoot_->activeSelf_ = false;
}

// Without a prior Shutdown the scene roots are still torn down with their hooks, but no
// OnApplicationQuit, quit drain or preference save happens here.
Player::~Player() {
    if (!shutDown_) {
        shutDown_ = true;
        DestroyAllRoots();
    }
    workers_.Stop();
    routines_.Clear();
    assetRoot_.reset();
    sceneRoot_.reset();
    if (gCurrent == this) gCurrent = previous_;
}

Player* Player::Current() { return gCurrent; }

// ---- frame -------------------------------------------------------------------------------

void Player::Frame(double unscaledDelta) {
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
    // Scaled and real time part ways here: a delta of 0.02 at time scale 0.5 gives deltaTime_ 0.01
    // and adds 0.01 to time_, but 0.02 to realTime_.
    deltaTime_ = static_cast<float>(unscaledDelta * timeScale_);
    time_ += unscaledDelta * timeScale_;
    realTime_ += unscaledDelta;

    workers_.DrainMainThreadQueue();
    RunHooks(FramePhase::Early);

    // Start, then Update, for components that were awake before the pass began.
    for (std::size_t i = 0; i < pendingStart_.size();) {
        Component* c = pendingStart_[i];
        if (c->IsActiveAndEnabled()) {
            // Erased before Start runs, so a nested change to the list cannot start it twice. The
            // size is read again on each turn, so a component awoken by this Start is reached in
            // the same pass; inactive ones stay queued for a later frame.
            pendingStart_.erase(pendingStart_.begin() + static_cast<std::ptrdiff_t>(i));
            c->started_ = true;
            c->Start();
        } else {
            ++i;
        }
    }
    // Fixed before the pass: an Update may append to updatables_, and the newcomers wait. Indexing
    // survives the vector's reallocation, and a component removed meanwhile leaves a null slot, so
    // the others do not shift.
    std::size_t count = updatables_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updatables_[i];
        if (c && c->started_ && c->enabled_ && c->object_->activeInHierarchy_) c->Update();
    }

    routines_.Pass(false);

    count = updatables_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updatables_[i];
        if (c && c->started_ && c->enabled_ && c->object_->activeInHierarchy_) c->LateUpdate();
    }

    RunHooks(FramePhase::Late);
    routines_.Pass(true);
    RunDeferredDestroys();

    // Compacting waits until the passes are over, because it moves components. Each updateSlot_
    // must follow: [A, null, C] becomes [A, C], and C's slot goes from 2 to 1.
    if (updatablesDirty_) {
        std::erase(updatables_, nullptr);
        for (std::size_t i = 0; i < updatables_.size(); ++i) updatables_[i]->updateSlot_ = i;
        updatablesDirty_ = false;
    }
    routines_.Prune();
    // Preferences changed in this frame go to disk now: a kill before the next frame must not
    // take them along (Save writes nothing when nothing changed).
    Prefs::Save();
}

void Player::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!quitRequested_) {
        auto frameStart = Clock::now();
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        Frame(dt);
        // The wait is measured from the start of the frame, so time spent in Frame counts towards
        // it: at 60 fps the next frame is due about 16.7 ms after this one began. A rate of zero
        // or less means no wait.
        if (targetFrameRate_ > 0) {
            auto next = frameStart + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(1.0 / targetFrameRate_));
            workers_.WaitUntil(next, [&] { return quitRequested_.load(); });
        }
    }
    Shutdown();
}

void Player::RequestQuit() {
    // The flag is set before the wake-up, so the predicate in Run's wait already sees it.
    quitRequested_ = true;
    workers_.Wake();
}

void Player::Pause(bool paused) {
    // The hooks may destroy components or add to updatables_, so the pass walks a snapshot of Refs
    // and skips those that have died.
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
    // The drain comes before the save so that preferences set by quit hooks or by the pumped work
    // reach the disk too.
    DrainBeforeTeardown();
    Prefs::Save();
    // Set before the teardown so that a nested Shutdown returns at once and the destructor does
    // not destroy the roots again.
    shutDown_ = true;
    DestroyAllRoots();
}

int Player::LiveComponents() const {
    return static_cast<int>(std::count_if(updatables_.begin(), updatables_.end(), [](auto* c) { return c; }));
}

void Player::EndBuild() {
    // Only the close that brings the depth to zero goes on: at depth 2 the first EndBuild leaves 1
    // and returns. A call without an open scope does nothing.
    if (buildDepth_ <= 0 || --buildDepth_ > 0) return;
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    // Activated can queue an older component after a newer one, so the queue order is not the
    // creation order. A component queued twice is harmless, as awoken_ is checked before each
    // call.
    std::stable_sort(pending.begin(), pending.end(),
                     [](Component* a, Component* b) { return a->creationIndex_ < b->creationIndex_; });
    std::vector<Ref<Component>> refs(pending.begin(), pending.end());
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (c && !c->awoken_ && !c->destroyed_ && c->object_->activeInHierarchy_) Awaken(c);
    }
}

// ---- hooks and queues ----------------------------------------------------------------------

Connection Player::AddQuitDrain(std::function<bool()> pending, std::function<void()> pump) {
    // Drains and frame hooks draw their ids from the same counter, which is raised before use, so
    // the first id handed out is 1.
    quitDrains_.push_back({++nextHookId_, std::move(pending), std::move(pump)});
    return nextHookId_;
}

void Player::RemoveQuitDrain(Connection id) {
    std::erase_if(quitDrains_, [id](const QuitDrain& d) { return d.id == id; });
}

void Player::DrainBeforeTeardown() {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(quitGrace_));
    auto anyPending = [this] {
        // Copied so that a callback may add or remove drains while the list is walked. With a
        // grace of 0 the deadline has already passed and nothing is pumped.
        auto snapshot = quitDrains_;
        return std::any_of(snapshot.begin(), snapshot.end(), [](const QuitDrain& d) { return d.pending(); });
    };
    while (anyPending() && Clock::now() < deadline) {
        auto snapshot = quitDrains_;
        // Only the work itself moves: no routine or frame of the app runs after its quit.
        for (auto& drain : snapshot)
            if (drain.pending()) drain.pump();
    }
}

Connection Player::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({++nextHookId_, phase, std::move(hook)});
    return nextHookId_;
}

void Player::RemoveFrameHook(Connection id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Player::RunHooks(FramePhase phase) {
    // A hook added during the run waits for the next one, and a hook removed during it is still
    // called this time, since the copy holds it.
    auto snapshot = hooks_;
    for (auto& hook : snapshot)
        if (hook.phase == phase) hook.fn();
}

void Player::PostToMainThread(std::function<void()> fn) { workers_.PostToMainThread(std::move(fn)); }

void Player::WaitForMainThreadWork(int ms) { workers_.WaitForMainThreadWork(ms); }

// ---- lifecycle -----------------------------------------------------------------------------

void Player::ComponentAdded(Component* c) {
    c->creationIndex_ = ++nextCreationIndex_;
    // An inactive component gets only its creation index; Activated awakens it later.
    if (!c->object_->activeInHierarchy_) return;
    if (buildDepth_ > 0) pendingAwake_.push_back(c);
    else Awaken(c);
}

void Player::Awaken(Component* c) {
    if (c->awoken_) return;
    c->awoken_ = true;
    // Registered before Awake runs, so that Unregister finds the slot if Awake destroys the
    // component.
    c->updateSlot_ = updatables_.size();
    updatables_.push_back(c);
    pendingStart_.push_back(c);
    Ref<Component> ref(c);
    c->Awake();
    // Awake may have destroyed the component, so the Ref is tested before `c` is read.
    if (ref && !c->destroyed_ && c->enabled_ && c->object_->activeInHierarchy_) CallOnEnable(c);
}

void Player::CallOnEnable(Component* c) {
    if (c->enabledCalled_) return;
    // Set before the hook, so a nested call cannot enable it twice; the flag also pairs every
    // OnDisable with an earlier OnEnable.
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
        // Checked for each component in turn, since the hook of an earlier one may have destroyed
        // or deactivated this one.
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
    // The slot must still hold this very component; SIZE_MAX marks one without a slot, so a second
    // call leaves updatables_ alone.
    if (c->updateSlot_ != SIZE_MAX && c->updateSlot_ < updatables_.size() && updatables_[c->updateSlot_] == c) {
        updatables_[c->updateSlot_] = nullptr;
        updatablesDirty_ = true;
    }
    c->updateSlot_ = SIZE_MAX;
    std::erase(pendingStart_, c);
    std::erase(pendingAwake_, c);
}

// A teardown never frees anything but its own subtree: an immediate destroy asked for from
// one of its hooks is held until the outermost teardown has finished, and one of an object
// already being torn down is dropped. So no hook can free what a teardown is walking.
void Player::DestroyObjectNow(SceneObject* object) {
    if (object->tearingDown_) return;
    ++teardownDepth_;
    std::vector<Ref<Component>> all;
    PreOrder(object, [&](SceneObject* o) {
        // The whole subtree is marked before any hook runs, so a hook's immediate destroy of an
        // object in it is dropped.
        o->destroyPending_ = true;
        o->tearingDown_ = true;
        for (const auto& c : o->components_) all.emplace_back(c.get());
    });
    std::vector<Ref<SceneObject>> childrenFirst;
    PostOrder(object, [&](SceneObject* o) { childrenFirst.emplace_back(o); });
    // Remembered before the flags are cleared, because OnDisable is due only if the subtree was
    // active, and the hooks must already see it as inactive.
    bool wasActive = object->activeInHierarchy_;
    PreOrder(object, [](SceneObject* o) { o->activeInHierarchy_ = false; });
    for (auto& ref : all) {
        Component* c = ref.Get();
        if (!c) continue;
        StopRoutinesOf(c);
        if (wasActive && c->awoken_) CallOnDisable(c);
    }
    for (auto& ref : childrenFirst) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
        }
    }
    // Lives end only after all the OnDestroy hooks, so Refs within the subtree still resolve while
    // those run.
    for (auto& ref : all) {
        if (Component* c = ref.Get()) {
            Unregister(c);
            c->EndLife();
        }
    }
    PostOrder(object, [](SceneObject* o) { o->EndLife(); });
    SceneObject* parent = object->parent_;
    auto owned = object->DetachFromParent();
    // The parent is told after the detach, so it no longer counts this object, and the subtree is
    // freed before EndTeardown can start the held destroys.
    if (parent && parent->IsAlive()) parent->NotifyChildrenChanged();
    owned.reset();
    EndTeardown();
}

void Player::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    ++teardownDepth_;
    StopRoutinesOf(c);
    if (c->awoken_) {
        CallOnDisable(c);
        c->destroyed_ = true;
        c->OnDestroy();
    }
    c->destroyed_ = true;
    Unregister(c);
    // Ends the life before the erase frees the component, so Refs already read null when its
    // destructor runs.
    c->EndLife();
    SceneObject* owner = c->object_;  // `c` is gone once erased
    auto& list = owner->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    }
    owner->ComponentsChanged();
    EndTeardown();
}

void Player::DestroyImmediately(SceneObject* object) {
    if (object->tearingDown_) return;  // the teardown under way ends it
    if (teardownDepth_ > 0) {
        object->destroyPending_ = true;
        heldDestroys_.emplace_back(object);
        return;
    }
    DestroyObjectNow(object);
}

void Player::EndTeardown() {
    // Nested teardowns leave the held list to the outermost one. DestroyObjectNow below also ends
    // here; the flag makes it return, and the loop picks up whatever it added instead of
    // recursing.
    if (--teardownDepth_ > 0 || runningHeldDestroys_) return;
    runningHeldDestroys_ = true;
    while (!heldDestroys_.empty()) {
        auto held = std::move(heldDestroys_);
        heldDestroys_.clear();
        for (auto& ref : held)
            if (SceneObject* o = ref.Get()) DestroyObjectNow(o);
    }
    runningHeldDestroys_ = false;
}

void Player::DestroyAllRoots() {
    auto roots = sceneRoot_->Children();
    std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
    for (auto& ref : refs)
        if (SceneObject* root = ref.Get()) DestroyObjectNow(root);
}

void Player::RunDeferredDestroys() {
    // Hooks can queue further destroys, which the next round takes. The limit of 16 rounds keeps
    // hooks that queue without end from hanging the frame; the rest stays queued for the next
    // call.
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

}  // namespace Engine
