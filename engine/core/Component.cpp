/*
 * Turns requests on a component into calls on the current player, which runs the hooks and
 * routines; the component itself keeps its flags and weak links to its routines. Destroy marks its
 * target and queues it with the player, whereas DestroyImmediate hands the object over at once.
 * With no current player, SetEnabled still stores the flag, but starting a routine returns an
 * empty handle and destroying does nothing.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Player.hpp"

namespace Engine {

Component::~Component() = default;

const std::string& Component::Name() const {
    // Static because a reference is returned, which has to stay valid when there is no object.
    static const std::string empty;
    return object_ ? object_->Name() : empty;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the checks below, so IsActiveAndEnabled sees the change even when no hook is
    // due now.
    enabled_ = enabled;
    Player* player = Player::Current();
    if (!player || !awoken_ || destroyed_ || !object_ || !object_->ActiveInHierarchy()) return;
    if (enabled) player->CallOnEnable(this);
    else player->CallOnDisable(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    Player* player = Player::Current();
    if (!player) return {};
    return player->StartRoutine(this, std::move(routine), std::move(name));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto state = handle.State();
    if (state && state->owner == this) Player::Current()->StopRoutine(state);
}

void Component::StopRoutine(const std::string& name) {
    // Walks a copy because stopping a routine may change routines_ during the loop.
    auto copy = routines_;
    for (auto& weak : copy)
        if (auto state = weak.lock(); state && state->name == name) Player::Current()->StopRoutine(state);
}

void Component::StopAllRoutines() {
    if (Player* player = Player::Current()) player->StopRoutinesOf(this);
}

int Component::RunningRoutineCount() const {
    int count = 0;
    // The list can still hold routines that are gone, stopped or done, so its size is not the
    // answer.
    for (const auto& weak : routines_)
        if (auto s = weak.lock(); s && !s->stopped && !s->done) ++count;
    return count;
}

void Destroy(SceneObject* object) {
    Player* player = Player::Current();
    if (!object || !player || object->destroyPending_ || object == player->SceneRoot() ||
        object == player->AssetRoot())
        return;
    // This mark keeps a second request from queueing the object twice.
    object->destroyPending_ = true;
    player->destroyObjects_.push_back(object);
}

void Destroy(Component* component) {
    Player* player = Player::Current();
    if (!component || !player || component->destroyPending_ || component->destroyed_) return;
    component->destroyPending_ = true;
    player->destroyComponents_.push_back(component);
}

// Does not look at destroyPending_, so an object already queued can still be destroyed at once.
void DestroyImmediate(SceneObject* object) {
    Player* player = Player::Current();
    if (!object || !player || object == player->SceneRoot() || object == player->AssetRoot()) return;
    player->DestroyImmediately(object);
}

}  // namespace Engine
