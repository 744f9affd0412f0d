#pragma once
// One video stream read through FFmpeg: opened from a file or an http(s) address, decoded a
// frame at a time and scaled to RGBA pixels of a chosen size (rows bottom-up, as textures keep
// them). Blocking: the video player runs it on the worker pool, one call at a time. Cancel may
// be called from any thread and makes a blocked open or read give up.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace Engine {

struct VideoFrame {
    double time = 0;  // seconds from the start of the stream
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

class VideoDecoder {
public:
    // Seconds a connection and each read may take before the stream counts as broken.
    static constexpr int NETWORK_TIMEOUT_SECONDS = 10;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the first video stream; false with the reason in `error`.
    bool Open(const std::string& url, std::string& error);
    // The next frame scaled to `width` x `height` (the stream's own size for 0); nothing at the
    // end of the stream or on an error (then `error` says which).
    std::optional<VideoFrame> Next(int width, int height, std::string* error = nullptr);
    // Back to the first frame (reopens the stream when it cannot seek).
    bool Rewind(std::string& error);
    void Cancel() { cancelled_ = true; }

    int Width() const;
    int Height() const;
    // Frames per second as the stream announces them (0 when it does not).
    double FrameRate() const { return frameRate_; }
    // Length in seconds, 0 when unknown (a live stream).
    double Duration() const { return duration_; }

private:
    static int Interrupt(void* self);
    void Close();
    bool Scale(AVFrame* frame, int width, int height, VideoFrame& out);

    std::string url_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int stream_ = -1;
    double timeBase_ = 0;
    double frameRate_ = 0;
    double duration_ = 0;
    double lastTime_ = -1;
    bool draining_ = false;
    std::atomic<bool> cancelled_{false};
};

// Writes a short clip of moving colour bars (MPEG-4 video in an MPEG transport stream), for
// tests, the benchmark and the demo backend. The first frame is red at its left half.
struct VideoClipOptions {
    int width = 709;
    int height = 236;
    double seconds = 2;
    int framesPerSecond = 25;
};
std::optional<std::string> WriteTestClip(const std::string& path, const VideoClipOptions& options = {});
// The same clip as bytes.
std::vector<unsigned char> MakeTestClip(const VideoClipOptions& options = {});

}  // namespace Engine
