#pragma once
// Keeps the running routines and the tasks waiting on the frame clock, and resumes each when
// its wait is over. The player runs a pass in the frame (after Update) and one at the end of
// the frame; a pass resumes only waits that began before it.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.hpp"

namespace Engine {

class Component;
class Player;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Player& player) : player_(player) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine, std::string name);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAllOf(Component* owner);

    // Records the wait a routine (or a task) is about to suspend on.
    void BeginRoutineWait(RoutineState& state, std::coroutine_handle<> leaf, RoutineWait wait);
    void BeginTaskWait(std::coroutine_handle<> handle, RoutineWait wait);

    // Resumes routines, then tasks, whose waits are over.
    void Pass(bool endOfFrame);
    // Forgets routines that have ended.
    void Prune();
    // Destroys every routine and waiting task frame without resuming it (player teardown).
    void Clear();

    int Running() const { return static_cast<int>(routines_.size()); }

private:
    struct TaskWait {
        std::coroutine_handle<> handle;
        RoutineWait wait;
    };

    void Resume(const std::shared_ptr<RoutineState>& state);
    void RoutinePass(bool endOfFrame);
    void TaskWaitPass(bool endOfFrame);
    bool WaitOver(const RoutineWait& wait, bool endOfFrame, std::uint64_t passSerial) const;
    void Finish(const std::shared_ptr<RoutineState>& state);

    const Player& player_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<TaskWait> taskWaits_;
    std::uint64_t waitSerial_ = 0;
};

}  // namespace Engine
