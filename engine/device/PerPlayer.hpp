#pragma once
// State of a device stand-in that belongs to one run of the player: a new player (the next
// test, a restarted app) starts again from the healthy defaults.
#include <memory>

#include "engine/core/Player.hpp"

namespace Engine {

template <class T>
class PerPlayer {
public:
    T& Get() {
        Player* player = Player::Current();
        std::weak_ptr<void> token = player ? player->SceneRoot()->LifeToken() : std::weak_ptr<void>();
        if (!state_ || token.owner_before(owner_) || owner_.owner_before(token)) {
            state_ = std::make_unique<T>();
            owner_ = token;
        }
        return *state_;
    }

private:
    std::unique_ptr<T> state_;
    std::weak_ptr<void> owner_;
};

}  // namespace Engine
