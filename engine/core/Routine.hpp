#pragma once
// Cooperative routines: C++20 coroutines owned by a component and resumed by the player once
// per frame. A routine is written straight down and waits with co_await:
//   co_await NextFrame();  co_await WaitSeconds(2);  co_await WaitRealSeconds(0.5f);
//   co_await EndOfFrame(); co_await someTask;
//   co_await UntilTrue(done);  co_await Until(this, &Loader::IsIdle);
//   co_await OtherRoutine();   // runs it as a child and continues when it ends
// A child that fails (throws) fails its parent at the co_await, which may catch the error;
// a failure no routine catches ends the routine and is logged.
// g++ 12 destroys the captures of a lambda written inside a co_await expression twice. The
// forms above need no lambda; any other condition is made in a statement of its own:
//   auto ready = Until([&] { return a && b; });
//   co_await ready;
// A test scans the sources and fails on a lambda inside a co_await.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.hpp"

namespace Engine {

class Component;

enum class WaitKind { Ready, NextFrame, ScaledTime, RealTime, EndOfFrame, Condition, External };

struct RoutineWait {
    WaitKind kind = WaitKind::Ready;
    double until = 0;                  // scaled or real time to reach
    std::function<bool()> condition;   // for Condition
    std::uint64_t frame = 0;           // frame in which the wait began
    std::uint64_t serial = 0;          // order in which waits began (a pass resumes only older ones)
};

// The scheduler's record of one running routine (the root coroutine and its children).
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Component* owner = nullptr;
    std::weak_ptr<void> ownerLife;
    std::string name;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;  // innermost suspended coroutine of the chain
    RoutineWait wait;
    bool running = false;  // being resumed right now
    bool stopped = false;
    bool done = false;
};

// A started routine, as its owner sees it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->stopped && !s->done;
    }
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<RoutineState> State() const { return state_.lock(); }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return !a.state_.owner_before(b.state_) && !b.state_.owner_before(a.state_);
    }

private:
    std::weak_ptr<RoutineState> state_;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;  // a child's failure, handed to its parent
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine inside another routine runs it as a child.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        parent.promise().state->leaf = handle_;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
// Hands a wait to the player: for routines it is stored on the routine's state, for other
// coroutines (tasks) the player keeps the handle and resumes it when the wait is over.
void BeginRoutineWait(RoutineState& state, std::coroutine_handle<> leaf, RoutineWait wait);
void BeginTaskWait(std::coroutine_handle<> handle, RoutineWait wait);
double ScaledNow();
double RealNow();
}  // namespace detail

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        if constexpr (std::is_same_v<P, Routine::promise_type>) {
            detail::BeginRoutineWait(*h.promise().state, h, std::move(wait));
        } else {
            detail::BeginTaskWait(h, std::move(wait));
        }
    }
    void await_resume() const noexcept {}
};

inline RoutineWait MakeWait(WaitKind kind, double until = 0) {
    RoutineWait w;
    w.kind = kind;
    w.until = until;
    return w;
}

inline WaitAwaiter NextFrame() { return WaitAwaiter{MakeWait(WaitKind::NextFrame)}; }
inline WaitAwaiter EndOfFrame() { return WaitAwaiter{MakeWait(WaitKind::EndOfFrame)}; }
// Waits for `seconds` of scaled time (a time scale of 0 holds it).
inline WaitAwaiter WaitSeconds(double seconds) {
    return WaitAwaiter{MakeWait(WaitKind::ScaledTime, detail::ScaledNow() + seconds)};
}
// Waits for `seconds` of real time, whatever the time scale.
inline WaitAwaiter WaitRealSeconds(double seconds) {
    return WaitAwaiter{MakeWait(WaitKind::RealTime, detail::RealNow() + seconds)};
}

// Waits until the condition holds; checked at once and then once per frame.
struct UntilAwaiter {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        RoutineWait w = MakeWait(WaitKind::Condition);
        w.condition = condition;
        WaitAwaiter{std::move(w)}.await_suspend(h);
    }
    void await_resume() const noexcept {}
};
inline UntilAwaiter Until(std::function<bool()> condition) { return UntilAwaiter{std::move(condition)}; }
inline UntilAwaiter While(std::function<bool()> condition) {
    return UntilAwaiter{[c = std::move(condition)] { return !c(); }};
}

// Forms safe to write straight inside co_await (the lambda is made in here).
// Waits until `flag`, which must outlive the wait, is set.
inline UntilAwaiter UntilTrue(const bool& flag) {
    return UntilAwaiter{[&flag] { return flag; }};
}
// Waits until `object->*test()` holds. A component or screen object that is destroyed
// meanwhile ends the wait.
template <class T, class C>
    requires std::is_base_of_v<C, T>
UntilAwaiter Until(const T* object, bool (C::*test)() const) {
    if constexpr (std::is_base_of_v<Lifetime, T>) {
        std::weak_ptr<void> life = object->LifeToken();
        return UntilAwaiter{[object, test, life] { return life.expired() || (object->*test)(); }};
    } else {
        return UntilAwaiter{[object, test] { return (object->*test)(); }};
    }
}
// Waits until `object->*test()` holds; the wait keeps the object alive.
template <class T, class C>
    requires std::is_base_of_v<C, T>
UntilAwaiter Until(std::shared_ptr<T> object, bool (C::*test)() const) {
    return UntilAwaiter{[object = std::move(object), test] { return ((*object).*test)(); }};
}

}  // namespace Engine
