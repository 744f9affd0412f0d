#pragma once
// Awaitable tasks that no component owns. They start at once, run on the main thread, and
// resume whoever awaits them (a routine or another task) when they complete. A TaskSource
// completes a task from a callback; RunOnWorker (Player) completes one from a worker thread.
// Reading the result of a task that has not completed, or of an empty task, throws
// TaskNotReady; a failed task rethrows its error wherever its result is read or awaited.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Routine.hpp"

namespace Engine {

class TaskNotReady : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {
struct Unit {};

template <class T>
struct TaskShared {
    using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;
    std::optional<Stored> value;
    std::exception_ptr error;
    bool done = false;
    std::vector<std::function<void()>> continuations;

    void Complete() {
        done = true;
        auto pending = std::move(continuations);
        continuations.clear();
        for (auto& fn : pending) fn();
    }
    // Nothing can complete the task any more: its continuations go, and coroutines waiting
    // on it are destroyed with them.
    void Abandon() {
        if (done) return;
        auto dropped = std::move(continuations);
        continuations.clear();
    }
};

// Shared by the copies of one TaskSource; the last copy gone abandons a task left open.
template <class T>
struct SourceGuard {
    std::shared_ptr<TaskShared<T>> shared = std::make_shared<TaskShared<T>>();
    SourceGuard() = default;
    SourceGuard(const SourceGuard&) = delete;
    SourceGuard& operator=(const SourceGuard&) = delete;
    ~SourceGuard() { shared->Abandon(); }
};

void ReportTaskError(std::exception_ptr error);

// A coroutine suspended on a task: resumed once, or destroyed with its holder.
class SuspendedCoroutine {
public:
    explicit SuspendedCoroutine(std::coroutine_handle<> handle) : handle_(handle) {}
    SuspendedCoroutine(const SuspendedCoroutine&) = delete;
    SuspendedCoroutine& operator=(const SuspendedCoroutine&) = delete;
    ~SuspendedCoroutine() {
        if (handle_) handle_.destroy();
    }
    void Resume() { std::exchange(handle_, {}).resume(); }

private:
    std::coroutine_handle<> handle_;
};
}  // namespace detail

template <class T = void>
class Task;

template <class T>
class TaskSource {
public:
    TaskSource() : guard_(std::make_shared<detail::SourceGuard<T>>()), shared_(guard_->shared.get()) {}
    Task<T> GetTask() const;
    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) const {
        if (shared_->done) return;
        shared_->value = std::move(value);
        shared_->Complete();
    }
    void SetResult() const
        requires std::is_void_v<T>
    {
        if (shared_->done) return;
        shared_->value = detail::Unit{};
        shared_->Complete();
    }
    void SetError(std::exception_ptr error) const {
        if (shared_->done) return;
        shared_->error = std::move(error);
        shared_->Complete();
    }
    bool IsCompleted() const { return shared_->done; }

private:
    std::shared_ptr<detail::SourceGuard<T>> guard_;
    detail::TaskShared<T>* shared_;  // owned through guard_
};

template <class T>
class [[nodiscard]] Task {
public:
    using Shared = detail::TaskShared<T>;

    struct PromiseBase {
        std::shared_ptr<Shared> shared = std::make_shared<Shared>();
        bool finished = false;  // reached its end; completes the task once the frame is gone
        PromiseBase() = default;
        PromiseBase(const PromiseBase&) = delete;
        PromiseBase& operator=(const PromiseBase&) = delete;
        // A task coroutine destroyed before its end (what it waited on was dropped) will never
        // complete: those waiting on it are destroyed in turn, so no chain stays suspended.
        ~PromiseBase() {
            if (!finished) shared->Abandon();
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        void unhandled_exception() { shared->error = std::current_exception(); }
    };
    struct ValuePromise : PromiseBase {
        template <class U>
        void return_value(U&& v) {
            this->shared->value = std::forward<U>(v);
        }
    };
    struct VoidPromise : PromiseBase {
        void return_void() { this->shared->value = detail::Unit{}; }
    };

    struct promise_type : std::conditional_t<std::is_void_v<T>, VoidPromise, ValuePromise> {
        Task get_return_object() { return Task(this->shared); }
        struct Final {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto shared = h.promise().shared;
                h.promise().finished = true;
                h.destroy();
                shared->Complete();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
    };

    Task() = default;
    explicit Task(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    bool Valid() const { return static_cast<bool>(shared_); }
    bool IsCompleted() const { return shared_ && shared_->done; }
    bool IsFaulted() const { return shared_ && shared_->error; }

    template <class U = T>
        requires(!std::is_void_v<U>)
    const U& Result() const {
        CheckCompleted();
        if (shared_->error) std::rethrow_exception(shared_->error);
        return *shared_->value;
    }
    // The error of a failed task; null otherwise.
    std::exception_ptr Error() const { return shared_ ? shared_->error : nullptr; }

    // Runs a continuation when the task completes (at once when it already has):
    //   Then([](const Task<T>& done) { ... })      told of every outcome (Result() rethrows);
    //   Then(onResult, [](std::exception_ptr) {})  one of the two runs;
    //   Then(onResult)                             a failure is logged, onResult does not run.
    // A continuation is kept by the task itself, so it holds the task weakly: a task that
    // never completes is freed with its continuations instead of keeping itself alive.
    template <class F>
    void Then(F fn) const {
        if constexpr (std::is_invocable_v<F&, const Task&>) {
            std::weak_ptr<Shared> weak = shared_;
            OnComplete([weak, fn = std::move(fn)]() mutable {
                if (auto shared = weak.lock()) fn(Task(std::move(shared)));
            });
        } else {
            Then(std::move(fn), [](std::exception_ptr error) { detail::ReportTaskError(error); });
        }
    }
    template <class F, class E>
    void Then(F onResult, E onError) const {
        std::weak_ptr<Shared> weak = shared_;
        OnComplete([weak, onResult = std::move(onResult), onError = std::move(onError)]() mutable {
            auto shared = weak.lock();
            if (!shared) return;
            if (shared->error) {
                onError(shared->error);
                return;
            }
            if constexpr (std::is_void_v<T>) onResult();
            else onResult(*shared->value);
        });
    }

    // An empty task is not awaitable: awaiting it throws TaskNotReady at once.
    bool await_ready() const noexcept { return !shared_ || shared_->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        if constexpr (std::is_same_v<P, Routine::promise_type>) {
            RoutineState& state = *h.promise().state;
            detail::BeginRoutineWait(state, h, MakeWait(WaitKind::External));
            std::weak_ptr<RoutineState> weak = state.weak_from_this();
            shared_->continuations.push_back([weak] {
                if (auto s = weak.lock()) s->wait.kind = WaitKind::Ready;
            });
        } else {
            // The waiting coroutine belongs to this continuation from here on: a task that is
            // dropped without completing destroys it rather than leaving it suspended forever.
            auto owned = std::make_shared<detail::SuspendedCoroutine>(h);
            shared_->continuations.push_back([owned] { owned->Resume(); });
        }
    }
    decltype(auto) await_resume() const {
        CheckCompleted();
        if (shared_->error) std::rethrow_exception(shared_->error);
        if constexpr (!std::is_void_v<T>) return T(*shared_->value);
    }

private:
    void CheckCompleted() const {
        if (!shared_) throw TaskNotReady("Task: read from an empty task");
        if (!shared_->done) throw TaskNotReady("Task: result read before the task completed");
    }
    template <class F>
    void OnComplete(F run) const {
        if (!shared_) throw TaskNotReady("Task: continuation on an empty task");
        if (shared_->done) run();
        else shared_->continuations.push_back(std::move(run));
    }

    std::shared_ptr<Shared> shared_;
};

template <class T>
Task<T> TaskSource<T>::GetTask() const {
    return Task<T>(guard_->shared);
}

// A task that has already completed.
template <class T>
Task<T> CompletedTask(T value) {
    TaskSource<T> source;
    source.SetResult(std::move(value));
    return source.GetTask();
}
inline Task<void> CompletedTask() {
    TaskSource<void> source;
    source.SetResult();
    return source.GetTask();
}

}  // namespace Engine
