/*
 * Advances one clip's time, writes its pose, then dispatches the events that time passed over.
 * Play only sets the state, the start time and the entering flag; the next Update does the
 * sampling and firing. A serial raised by each successful Play lets FireEvents notice that a
 * handler switched state, and stop.
 */
#include "engine/anim/ClipPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipEventHandlers.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace Engine {

namespace {
// CurrentStateName returns a reference, so the empty name needs storage that outlives the call.
const std::string NO_STATE;
}

void ClipPlayer::AddClip(AnimationClip clip) {
    auto shared = std::make_shared<const AnimationClip>(std::move(clip));
    for (auto& held : clips_) {
        if (held->Name() == shared->Name()) {
            // Only the list changes: a replaced clip that is playing stays in current_ until the
            // next successful Play.
            held = shared;
            return;
        }
    }
    clips_.push_back(std::move(shared));
}

bool ClipPlayer::HasState(const std::string& stateName) const {
    return std::any_of(clips_.begin(), clips_.end(), [&](const auto& c) { return c->Name() == stateName; });
}

void ClipPlayer::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer != 0) {
        Log::Error("ClipPlayer.Play: layer " + std::to_string(layer) + " does not exist.", Object());
        return;
    }
    auto found = std::find_if(clips_.begin(), clips_.end(), [&](const auto& c) { return c->Name() == stateName; });
    if (found == clips_.end()) {
        Log::Error("ClipPlayer.Play: state '" + stateName + "' could not be found.", Object());
        return;
    }
    current_ = *found;
    float length = current_->Length();
    float nt = std::isfinite(normalizedTime) ? normalizedTime : 0.f;
    if (current_->Loop() && length > 0) {
        // Wraps into one pass: 2.25 and -0.75 both become 0.25. The cap below keeps the time under
        // length even when rounding would reach it.
        nt -= std::floor(nt);
        time_ = std::min(nt * length, std::nextafter(length, 0.f));
    } else {
        time_ = std::clamp(nt, 0.f, 1.f) * length;
    }
    entering_ = true;
    ++playSerial_;
}

const std::string& ClipPlayer::CurrentStateName() const { return current_ ? current_->Name() : NO_STATE; }

float ClipPlayer::NormalizedTime() const {
    if (!current_) return 0;
    float length = current_->Length();
    return length > 0 ? time_ / length : 0;
}

void ClipPlayer::Update() {
    if (!current_) return;
    std::shared_ptr<const AnimationClip> clip = current_;  // handlers may replace clips
    float length = clip->Length();
    float from = time_;
    float to = from + std::max(0.f, Time::DeltaTime() * speed_);
    // Taken before the flag is cleared: only the first update after Play may fire events lying
    // exactly at the start time.
    bool includeFrom = entering_;
    entering_ = false;
    std::uint64_t serial = playSerial_;

    if (clip->Loop() && length > 0) {
        time_ = std::fmod(to, length);
    } else {
        to = std::min(to, length);
        time_ = to;
    }
    clip->SampleAt(*Object(), time_);
    FireEvents(*clip, from, to, includeFrom, serial);
}

void ClipPlayer::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom, std::uint64_t serial) {
    const auto& events = clip.Events();
    if (events.empty()) return;
    float length = clip.Length();
    // A looping clip may wrap, even several times in one long frame: every pass counts.
    long passes = clip.Loop() && length > 0 ? static_cast<long>(std::floor(to / length)) : 0;
    Ref<ClipPlayer> self(this);
    // With length 2, from 1.5 and to 4.5, passes run 0 to 2: an event at 0.5 is tried at 0.5, 2.5
    // and 4.5, and fires for the last two.
    for (long pass = 0; pass <= passes; ++pass) {
        float offset = static_cast<float>(pass) * length;
        for (const AnimationEvent& event : events) {
            if (clip.Loop() && event.time > length) continue;
            float at = event.time + offset;
            // Leaving out from itself keeps an event fired at the end of one update from firing
            // again in the next.
            bool after = (pass == 0 && includeFrom) ? at >= from : at > from;
            if (!after || at > to) continue;
            if (!ClipEventHandlers::Dispatch(*Object(), event))
                Log::Error("AnimationEvent '" + event.functionName + "' on clip '" + clip.Name() + "' has no receiver.",
                           Object());
            // A handler may have destroyed the player or played another state.
            if (!self || playSerial_ != serial) return;
        }
    }
}

}  // namespace Engine
