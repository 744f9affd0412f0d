/*
 * Plays a video by decoding on worker jobs and presenting frames against a clock. Prepare opens
 * the stream and decodes one picture, and OnPrepared shows it and starts playback if Play was
 * asked for. From then on Update advances the clock, presents the frame that is due and lets
 * RequestFrames refill the queue. A stream has at most one job in flight, so its frames stay in
 * order. A session number, raised whenever a stream is dropped, keeps results of an abandoned job
 * out of the next stream.
 */
#include "engine/device/VideoPlayer.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Time.hpp"
#include "engine/image/RenderTexture.hpp"
#include "engine/video/VideoDecoder.hpp"

#include <optional>

namespace Engine {

// What a worker hands back: frames in order, and how the stream ended if it did.
struct VideoPlayer::Decoded {
    // False when opening, rewinding or the first picture failed. An error further into the stream
    // leaves this true and comes with endOfStream and the frames decoded before it.
    bool ok = true;
    std::string error;
    std::deque<VideoFrame> frames;
    bool endOfStream = false;
    double length = 0;
    double frameRate = 0;
};

namespace {

std::string FilePath(const std::string& url) { return url.rfind("file://", 0) == 0 ? url.substr(7) : url; }

}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() { DropStream(); }

void VideoPlayer::SetUrl(std::string url) {
    // Setting the same URL again leaves a running video undisturbed.
    if (url == url_) return;
    Stop();
    url_ = std::move(url);
}

void VideoPlayer::DropStream() {
    // Makes the result of a job still running stale. That job holds its own shared pointer to the
    // decoder, so the reset below does not destroy it under the worker.
    ++session_;
    if (decoder_) decoder_->Cancel();
    decoder_.reset();
    // The abandoned job will not clear this flag, since its result is ignored; left set, it would
    // block requests for the next stream.
    jobInFlight_ = false;
    endOfStream_ = false;
    queue_.clear();
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    if (url_.empty()) {
        Log::Error("VideoPlayer: no URL to prepare", Object());
        return;
    }
    Player* player = Player::Current();
    if (!player) return;
    // Must come before the session number is captured below, as it changes that number.
    DropStream();
    preparing_ = true;
    presented_ = 0;
    Log::Info("VideoPlayer: preparing " + url_, Object());
    auto decoder = decoder_ = std::make_shared<VideoDecoder>();
    // The size is read here so that the worker need not touch the texture; 0 by 0 stands for no
    // target.
    int width = targetTexture_ ? targetTexture_->Width() : 0;
    int height = targetTexture_ ? targetTexture_->Height() : 0;
    std::string url = url_.rfind("http://", 0) == 0 || url_.rfind("https://", 0) == 0 ? url_ : FilePath(url_);
    Ref<VideoPlayer> self(this);
    std::uint64_t session = session_;
    jobInFlight_ = true;
    player
        ->RunOnWorker([decoder, url, width, height] {
            auto result = std::make_shared<Decoded>();
            if (!decoder->Open(url, result->error)) {
                result->ok = false;
                return result;
            }
            std::string error;
            // One picture is decoded before the stream counts as prepared, so a file that opens
            // but has no picture is reported as an error.
            auto first = decoder->Next(width, height, &error);
            if (!first) {
                result->ok = false;
                result->error = "no picture in " + url + (error.empty() ? "" : ": " + error);
                return result;
            }
            result->frames.push_back(std::move(*first));
            result->length = decoder->Duration();
            result->frameRate = decoder->FrameRate();
            return result;
        })
        .Then([self, session](std::shared_ptr<Decoded> result) {
            VideoPlayer* video = self.Get();
            // The player may be gone, or may have been stopped or prepared anew, since the job
            // began.
            if (video && video->session_ == session) video->OnPrepared(std::move(result));
        });
}

void VideoPlayer::OnPrepared(std::shared_ptr<Decoded> result) {
    jobInFlight_ = false;
    preparing_ = false;
    if (!result->ok) {
        // The pending Play is dropped with the failure; another call is needed to try again.
        playWhenPrepared_ = false;
        decoder_.reset();
        Log::Error("VideoPlayer: " + result->error, Object());
        ErrorReceived.Raise(this, result->error);
        return;
    }
    prepared_ = true;
    time_ = 0;
    length_ = result->length;
    // 25 frames a second gives 0.04 s a frame. Without a usable rate the earlier duration stays,
    // which also avoids dividing by zero.
    if (result->frameRate > 0) frameDuration_ = 1 / result->frameRate;
    // Shown directly and not queued, so Update deals only with the frames after it.
    Present(result->frames.front());
    Log::Info("VideoPlayer: prepared " + url_, Object());
    PrepareCompleted.Raise(this);
    // A PrepareCompleted listener may have called Stop, which clears both flags, or Play, which
    // has already started playback.
    if (playWhenPrepared_ && prepared_) StartPlaying();
}

void VideoPlayer::RequestFrames(bool rewind) {
    // A rewind is the one request allowed after the end of the stream. The last test also keeps
    // the subtraction below from reaching zero or wrapping around.
    if (jobInFlight_ || !decoder_ || (endOfStream_ && !rewind) || queue_.size() >= FRAMES_AHEAD) return;
    Player* player = Player::Current();
    if (!player) return;
    auto decoder = decoder_;
    int width = targetTexture_ ? targetTexture_->Width() : 0;
    int height = targetTexture_ ? targetTexture_->Height() : 0;
    std::size_t wanted = FRAMES_AHEAD - queue_.size();
    Ref<VideoPlayer> self(this);
    std::uint64_t session = session_;
    jobInFlight_ = true;
    player
        ->RunOnWorker([decoder, width, height, wanted, rewind] {
            auto result = std::make_shared<Decoded>();
            if (rewind && !decoder->Rewind(result->error)) {
                result->ok = false;
                return result;
            }
            for (std::size_t i = 0; i < wanted; ++i) {
                std::string error;
                auto frame = decoder->Next(width, height, &error);
                // No frame means the end, with an empty error for a normal one. Frames decoded
                // earlier in this job are still handed back.
                if (!frame) {
                    result->endOfStream = true;
                    result->error = error;
                    break;
                }
                result->frames.push_back(std::move(*frame));
            }
            return result;
        })
        .Then([self, session](std::shared_ptr<Decoded> result) {
            VideoPlayer* video = self.Get();
            if (video && video->session_ == session) video->OnDecoded(std::move(result));
        });
}

void VideoPlayer::OnDecoded(std::shared_ptr<Decoded> result) {
    jobInFlight_ = false;
    if (!result->ok) {
        // A stream that cannot start again ends playback on its last frame.
        Log::Error("VideoPlayer: " + result->error, Object());
        endOfStream_ = true;
        // With looping off, the end check in Update stops playback instead of asking for another
        // rewind.
        looping_ = false;
        return;
    }
    if (!result->error.empty()) Log::Warning("VideoPlayer: " + result->error, Object());
    for (auto& frame : result->frames) queue_.push_back(std::move(frame));
    endOfStream_ = result->endOfStream;
}

void VideoPlayer::Present(VideoFrame& frame) {
    lastFrameTime_ = frame.time;
    ++presented_;
    if (!targetTexture_) return;
    // A frame decoded for a target of another size is counted and timed but not uploaded.
    if (frame.width == targetTexture_->Width() && frame.height == targetTexture_->Height())
        targetTexture_->Upload(std::move(frame.pixels));
}

void VideoPlayer::Play() {
    if (prepared_) {
        StartPlaying();
        return;
    }
    playWhenPrepared_ = true;
    Prepare();
}

void VideoPlayer::StartPlaying() {
    playWhenPrepared_ = false;
    // Also the way back from Pause: the queue and clock were kept, so playback goes on where it
    // stopped, and Started is raised again.
    if (playing_) return;
    playing_ = true;
    paused_ = false;
    Started.Raise(this);
    RequestFrames(false);
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    // Unlike Pause, this gives up the decoder and the queue, so the next Play has to prepare from
    // the beginning.
    DropStream();
    preparing_ = false;
    prepared_ = false;
    playing_ = false;
    paused_ = false;
    playWhenPrepared_ = false;
    time_ = 0;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake_ && !url_.empty()) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() { DropStream(); }

void VideoPlayer::Update() {
    if (!playing_) return;
    time_ += Engine::Time::DeltaTime();
    // The newest frame whose time has come; older ones that were overtaken are skipped.
    std::optional<VideoFrame> due;
    // With frames at 0.04, 0.08 and 0.12 queued and the clock at 0.09, the first is skipped, the
    // second is shown and the third waits.
    while (!queue_.empty() && queue_.front().time <= time_) {
        due = std::move(queue_.front());
        queue_.pop_front();
    }
    if (due) Present(*due);
    // The last frame keeps its full time on screen: at 9.96 with 0.04 s a frame, the end comes at
    // 10.00.
    if (endOfStream_ && queue_.empty() && !jobInFlight_ && time_ >= lastFrameTime_ + frameDuration_) {
        LoopPointReached.Raise(this);
        // Read after the event, so a listener can still change whether the video loops.
        if (!looping_) {
            playing_ = false;
            return;
        }
        time_ = 0;
        // Cleared before the rewind job returns; otherwise the still empty queue could be taken
        // for another end.
        endOfStream_ = false;
        RequestFrames(true);
        return;
    }
    RequestFrames(false);
}

}  // namespace Engine
