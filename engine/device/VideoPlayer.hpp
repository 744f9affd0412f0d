#pragma once
// The video player of a screen object, on FFmpeg: it streams a file or an http(s) address,
// decodes on the engine's worker pool and hands frames, scaled to the target texture's size,
// to that texture on the main thread as playback time reaches them. PrepareCompleted comes
// once the first frame has been decoded (and drawn into the target); a stream that does not
// open, or holds no frame, raises ErrorReceived instead. There is no sound.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace Engine {

class RenderTexture;
class VideoDecoder;
struct VideoFrame;

class VideoPlayer : public Component {
public:
    // Frames decoded ahead of playback time.
    static constexpr std::size_t FRAMES_AHEAD = 4;

    Event<VideoPlayer*> PrepareCompleted;
    Event<VideoPlayer*> Started;
    Event<VideoPlayer*, const std::string&> ErrorReceived;
    // Playback reached the last frame (and starts again when looping).
    Event<VideoPlayer*> LoopPointReached;

    VideoPlayer();
    ~VideoPlayer() override;

    // A file path (or file:// address) or an http(s) address; a new one drops the preparation.
    void SetUrl(std::string url);
    const std::string& Url() const { return url_; }
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetLooping(bool looping) { looping_ = looping; }
    bool IsLooping() const { return looping_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture_; }

    // Opens the stream and decodes the first frame on a worker; its end or failure is raised.
    void Prepare();
    // Plays at once when prepared, else prepares first.
    void Play();
    void Pause();
    // Ends playback and drops the preparation (a worker still busy with it is told to give up).
    void Stop();

    bool IsPrepared() const { return prepared_; }
    bool IsPreparing() const { return preparing_; }
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    // Playback time in seconds (scaled time).
    double Time() const { return time_; }
    // The stream's length in seconds, 0 while unknown.
    double Length() const { return length_; }
    // Frames handed to the target texture since the last preparation.
    int PresentedFrames() const { return presented_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Decoded;
    void OnPrepared(std::shared_ptr<Decoded> result);
    void OnDecoded(std::shared_ptr<Decoded> result);
    void RequestFrames(bool rewind);
    void Present(VideoFrame& frame);
    void StartPlaying();
    void DropStream();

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
    double length_ = 0;
    int presented_ = 0;

    std::shared_ptr<VideoDecoder> decoder_;
    std::uint64_t session_ = 0;  // bumped by every Stop and preparation: late worker results are dropped
    bool jobInFlight_ = false;
    bool endOfStream_ = false;
    double lastFrameTime_ = 0;
    double frameDuration_ = 0.04;
    std::deque<VideoFrame> queue_;
};

}  // namespace Engine
