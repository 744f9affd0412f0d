/*
 * Runs coroutines against the player's frame count and clocks. Starting a routine runs it at once
 * to its first suspension; its awaiter records a wait here, and later passes resume it when that
 * wait is over. A routine and its awaited children share one RoutineState, whose leaf is the
 * coroutine to resume: it moves down when a child is awaited and back up when the child ends.
 * Ended states stay listed until Prune, though their frames are destroyed earlier.
 */
#include "engine/core/RoutineScheduler.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"

namespace Engine {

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
    Player::Current()->routines_.BeginRoutineWait(state, leaf, std::move(wait));
}

void BeginTaskWait(std::coroutine_handle<> handle, RoutineWait wait) {
    Player::Current()->routines_.BeginTaskWait(handle, std::move(wait));
}

double ScaledNow() { return Player::Current() ? Player::Current()->TimeSinceStart() : 0; }
double RealNow() { return Player::Current() ? Player::Current()->RealtimeSinceStartup() : 0; }
}  // namespace detail

// The returned handle is resumed next, so a finished child continues its parent without waiting
// for a pass. A root has no continuation: it marks the state done and returns a no-op handle,
// which gives control back to Resume to destroy the frame.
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
    if (continuation) {
        error = std::current_exception();  // rethrown in the parent at its co_await
        return;
    }
    // A bare throw rethrows the exception being handled, just to read its message. Returning
    // normally then takes the coroutine to its final suspend, where the routine is marked done.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed");
    }
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    for (auto& state : routines_)
        if (state->root) {
            // Child Routine objects held in the root frame are destroyed with it and destroy their
            // own frames, so the leaf needs no call of its own.
            state->root.destroy();
            state->root = {};
        }
    routines_.clear();
    for (auto& w : taskWaits_) w.handle.destroy();
    taskWaits_.clear();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, std::string name) {
    if (!routine) return {};
    if (!owner->object_ || !owner->object_->ActiveInHierarchy() || owner->destroyed_) {
        Log::Error("Routine '" + name + "' couldn't be started because the object '" + owner->Name() +
                       "' is inactive",
                   owner->object_);
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->owner = owner;
    state->ownerLife = owner->LifeToken();
    state->name = std::move(name);
    // Ownership of the frame passes from the Routine object to the scheduler here. On the earlier
    // returns the Routine's destructor frees it.
    auto handle = routine.Release();
    handle.promise().state = state.get();
    state->root = handle;
    state->leaf = handle;
    routines_.push_back(state);
    std::erase_if(owner->routines_, [](const auto& w) { return w.expired(); });
    owner->routines_.push_back(state);
    RoutineHandle result(state);
    // Both lists must hold the state before this call, because the routine may stop its owner's
    // routines while it runs. It may also finish here, in which case the returned handle already
    // reports not running.
    Resume(state);
    return result;
}

void RoutineScheduler::BeginRoutineWait(RoutineState& state, std::coroutine_handle<> leaf, RoutineWait wait) {
    wait.frame = static_cast<std::uint64_t>(player_.FrameCount());
    // Serials only grow. If a pass starts at serial 7, a wait begun during it gets 8 or more and
    // is left for a later pass.
    wait.serial = ++waitSerial_;
    state.wait = std::move(wait);
    state.leaf = leaf;
}

void RoutineScheduler::BeginTaskWait(std::coroutine_handle<> handle, RoutineWait wait) {
    wait.frame = static_cast<std::uint64_t>(player_.FrameCount());
    wait.serial = ++waitSerial_;
    taskWaits_.push_back({handle, std::move(wait)});
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->stopped || state->done) return;
    state->running = true;
    // WaitOver is false for External, so passes leave alone a routine that suspends on something
    // other than a scheduler wait.
    state->wait = MakeWait(WaitKind::External);  // replaced by the next wait, if any
    state->leaf.resume();
    state->running = false;
    if (state->stopped || state->done) Finish(state);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (state->stopped || state->done) return;
    state->stopped = true;
    // A coroutine may be destroyed only while suspended. When a routine stops itself, Resume calls
    // Finish after control comes back.
    if (!state->running) Finish(state);
}

void RoutineScheduler::StopAllOf(Component* owner) {
    // The list is moved out first, so changes to the owner's list made while frames are destroyed
    // cannot disturb the loop.
    auto list = std::move(owner->routines_);
    owner->routines_.clear();
    for (auto& weak : list)
        if (auto state = weak.lock()) Stop(state);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    if (state->root) {
        auto root = state->root;
        // Cleared before destroy, so a nested or second Finish finds no root and does nothing.
        state->root = {};
        state->leaf = {};
        root.destroy();
    }
}

bool RoutineScheduler::WaitOver(const RoutineWait& wait, bool endOfFrame, std::uint64_t passSerial) const {
    if (wait.kind == WaitKind::Ready) return true;
    if (wait.serial > passSerial) return false;
    const auto frame = static_cast<std::uint64_t>(player_.FrameCount());
    const double time = player_.TimeSinceStart();
    const double realTime = player_.RealtimeSinceStartup();
    constexpr double epsilon = 1e-9;
    switch (wait.kind) {
        case WaitKind::EndOfFrame: return endOfFrame;
        case WaitKind::NextFrame: return !endOfFrame && wait.frame < frame;
        // The frame test makes even a zero-second wait last until a later frame. Epsilon absorbs
        // rounding: a wait until 2.0 is over at 1.9999999995.
        case WaitKind::ScaledTime: return !endOfFrame && wait.frame < frame && time + epsilon >= wait.until;
        case WaitKind::RealTime: return !endOfFrame && wait.frame < frame && realTime + epsilon >= wait.until;
        case WaitKind::Condition: return !endOfFrame && wait.frame < frame && wait.condition();
        default: return false;
    }
}

void RoutineScheduler::Pass(bool endOfFrame) {
    RoutinePass(endOfFrame);
    TaskWaitPass(endOfFrame);
}

void RoutineScheduler::Prune() {
    std::erase_if(routines_, [](const auto& s) { return s->done || s->stopped; });
}

void RoutineScheduler::RoutinePass(bool endOfFrame) {
    const std::uint64_t passSerial = waitSerial_;
    // Routines started during the pass are appended past this count and skipped. The list may grow
    // but must not shrink inside the loop, and the shared_ptr copy keeps the state valid if the
    // vector reallocates.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = routines_[i];
        if (state->stopped || state->done || state->running) continue;
        // Checked before resuming, since the body may use its owner.
        if (state->ownerLife.expired()) {
            Stop(state);
            continue;
        }
        if (WaitOver(state->wait, endOfFrame, passSerial)) Resume(state);
    }
}

void RoutineScheduler::TaskWaitPass(bool endOfFrame) {
    if (taskWaits_.empty()) return;
    const std::uint64_t passSerial = waitSerial_;
    // Waits are sorted into ready and remaining before any task resumes, so a resumed task can add
    // new waits without touching a list being walked.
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
