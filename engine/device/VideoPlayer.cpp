#include "engine/device/VideoPlayer.hpp"

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/PerPlayer.hpp"
#include "engine/image/RenderTexture.hpp"

namespace Engine {

namespace {

struct VideoState {
    bool failPreparation = false;
};

PerPlayer<VideoState>& State() {
    static PerPlayer<VideoState> state;
    return state;
}

bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

void VideoPlayer::SetFailPreparation(bool fail) { State().Get().failPreparation = fail; }

void VideoPlayer::SetUrl(std::string url) {
    if (url == url_) return;
    Stop();
    url_ = std::move(url);
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    if (url_.empty()) {
        Log::Error("VideoPlayer: no URL to prepare", Object());
        return;
    }
    preparing_ = true;
    preparation_ = StartRoutine(PrepareRoutine(), "VideoPlayer.Prepare");
    if (!preparation_) preparing_ = false;
}

Routine VideoPlayer::PrepareRoutine() {
    Log::Info("VideoPlayer: preparing " + url_, Object());
    co_await NextFrame();
    preparing_ = false;
    std::string error;
    if (State().Get().failPreparation) {
        error = "Cannot open " + url_;
    } else if (!IsWebAddress(url_)) {
        std::string path = url_.rfind("file://", 0) == 0 ? url_.substr(7) : url_;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) error = "Cannot read file " + path;
    }
    if (!error.empty()) {
        playWhenPrepared_ = false;
        Log::Error("VideoPlayer: " + error, Object());
        ErrorReceived.Raise(this, error);
        co_return;
    }
    prepared_ = true;
    time_ = 0;
    if (targetTexture_) targetTexture_->Clear(Color32(0, 0, 0, 255));
    Log::Info("VideoPlayer: prepared " + url_, Object());
    PrepareCompleted.Raise(this);
    if (playWhenPrepared_ && prepared_) StartPlaying();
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
    if (playing_) return;
    playing_ = true;
    paused_ = false;
    Started.Raise(this);
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    if (preparation_) StopRoutine(preparation_);
    preparation_ = {};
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

void VideoPlayer::Update() {
    if (playing_) time_ += Engine::Time::DeltaTime();
}

}  // namespace Engine
