/*
 * Forwards each call to the current player, looked up anew every time, so the values follow
 * whichever player is current. With no player, the getters return fixed defaults and the setters
 * do nothing.
 */
#include "engine/core/Time.hpp"

#include "engine/core/Player.hpp"

namespace Engine {

float Time::DeltaTime() { return Player::Current() ? Player::Current()->DeltaTime() : 0.f; }
float Time::UnscaledDeltaTime() { return Player::Current() ? Player::Current()->UnscaledDeltaTime() : 0.f; }
// The default is 1 rather than 0, so durations multiplied by it keep their length.
float Time::TimeScale() { return Player::Current() ? Player::Current()->TimeScale() : 1.f; }
void Time::SetTimeScale(float scale) {
    if (Player::Current()) Player::Current()->SetTimeScale(scale);
}
double Time::TimeSinceStart() { return Player::Current() ? Player::Current()->TimeSinceStart() : 0; }
double Time::RealtimeSinceStartup() { return Player::Current() ? Player::Current()->RealtimeSinceStartup() : 0; }
long long Time::FrameCount() { return Player::Current() ? Player::Current()->FrameCount() : 0; }
int Time::TargetFrameRate() { return Player::Current() ? Player::Current()->TargetFrameRate() : 60; }
void Time::SetTargetFrameRate(int fps) {
    if (Player::Current()) Player::Current()->SetTargetFrameRate(fps);
}

}  // namespace Engine
