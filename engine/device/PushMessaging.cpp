/*
 * Keeps the push client's registration, token and waiting messages per player, and raises its
 * events through Later. A token comes from turning registration on or from DeliverToken, and is
 * stored before listeners hear of it. Messages go into a queue that DrainMessages empties in order
 * of arrival once there is a listener. The state is looked up again inside each posted callback,
 * so it belongs to the player that is current when the callback runs.
 */
#include "engine/device/PushMessaging.hpp"

#include <deque>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/device/PerPlayer.hpp"

namespace Engine {

namespace {

struct PushState {
    Event<const std::string&> tokenReceived;
    Event<const PushMessage&> messageReceived;
    bool registration = false;
    bool available = true;
    std::string token;
    std::deque<PushMessage> pending;
};

PerPlayer<PushState>& State() {
    static PerPlayer<PushState> state;
    return state;
}

// Runs the function at once when no player is current, so callers must be ready for it to finish
// before Later returns.
void Later(std::function<void()> fn) {
    if (Player* player = Player::Current()) player->PostToMainThread(std::move(fn));
    else fn();
}

// Hands queued messages to the listeners; without listeners they wait for a later frame.
void DrainMessages() {
    PushState& state = State().Get();
    if (state.messageReceived.Empty()) {
        // Posts itself again for as long as messages wait without a listener. With no player
        // nothing is posted, and the queue waits for the next DeliverMessage.
        if (!state.pending.empty() && Player::Current()) Player::Current()->PostToMainThread(DrainMessages);
        return;
    }
    while (!state.pending.empty()) {
        PushMessage message = std::move(state.pending.front());
        // Removed before the listeners run, so that a listener which delivers another message, and
        // so may drain again from inside, does not get this one twice.
        state.pending.pop_front();
        Log::Info("Push messaging: message received");
        state.messageReceived.Raise(message);
    }
}

}  // namespace

Event<const std::string&>& PushMessaging::TokenReceived() { return State().Get().tokenReceived; }
Event<const PushMessage&>& PushMessaging::MessageReceived() { return State().Get().messageReceived; }

void PushMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
    PushState& state = State().Get();
    const bool wasOn = state.registration;
    state.registration = enabled;
    Log::Info(std::string("Push messaging: token registration ") + (enabled ? "on" : "off"));
    // Only the step from off to on delivers a token; enabling twice gives one. If the service is
    // unavailable at that step, making it available later does not deliver the token by itself.
    if (enabled && !wasOn && state.available) DeliverToken(DeviceToken());
}

bool PushMessaging::TokenRegistrationOnInitEnabled() { return State().Get().registration; }

Task<std::string> PushMessaging::GetTokenAsync() {
    TaskSource<std::string> source;
    Later([source] {
        PushState& state = State().Get();
        if (!state.available) source.SetError(std::make_exception_ptr(std::runtime_error("Push messaging is unavailable")));
        else if (state.token.empty() && !state.registration)
            source.SetError(std::make_exception_ptr(std::runtime_error("Token registration is off")));
        else source.SetResult(state.token.empty() ? DeviceToken() : state.token);
    });
    return source.GetTask();
}

void PushMessaging::DeliverToken(std::string token) {
    Later([token = std::move(token)] {
        PushState& state = State().Get();
        state.token = token;
        Log::Info("Push messaging: token received");
        state.tokenReceived.Raise(token);
    });
}

void PushMessaging::DeliverMessage(PushMessage message) {
    State().Get().pending.push_back(std::move(message));
    Later(DrainMessages);
}

void PushMessaging::SetAvailable(bool available) { State().Get().available = available; }

std::string PushMessaging::DeviceToken() { return "device-" + DeviceInfo::UniqueIdentifier(); }

}  // namespace Engine
