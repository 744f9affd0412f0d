#pragma once
// The video player of a screen object. This platform decodes no video: a player prepares from
// a file path or an http(s) address (a file must exist; an address is taken as it is), reports
// the preparation through PrepareCompleted, clears its target texture to black, and keeps its
// playing and paused state and its play time as a real player would.
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace Engine {

class RenderTexture;

class VideoPlayer : public Component {
public:
    Event<VideoPlayer*> PrepareCompleted;
    Event<VideoPlayer*> Started;
    Event<VideoPlayer*, const std::string&> ErrorReceived;

    // A file path (or file:// address) or an http(s) address; a new one drops the preparation.
    void SetUrl(std::string url);
    const std::string& Url() const { return url_; }
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetLooping(bool looping) { looping_ = looping; }
    bool IsLooping() const { return looping_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture_; }

    // Preparation takes a frame; its end or its failure is raised as an event.
    void Prepare();
    // Plays at once when prepared, else prepares first.
    void Play();
    void Pause();
    // Ends playback and drops the preparation.
    void Stop();

    bool IsPrepared() const { return prepared_; }
    bool IsPreparing() const { return preparing_; }
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    double Time() const { return time_; }

    // Tests, for the current player: every preparation fails as a broken stream would.
    static void SetFailPreparation(bool fail);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine PrepareRoutine();
    void StartPlaying();

    std::string url_;
    bool playOnAwake_ = true;
    bool looping_ = false;
    std::shared_ptr<RenderTexture> targetTexture_;
    bool prepared_ = false;
    bool preparing_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool playWhenPrepared_ = false;
    double time_ = 0;
    RoutineHandle preparation_;
};

}  // namespace Engine
