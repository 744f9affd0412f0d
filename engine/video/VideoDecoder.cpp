/*
 * Decodes one video stream with FFmpeg and, apart from that, writes small test clips. Open builds
 * the demuxer, decoder, frame and packet; Next then pulls frames out of the decoder, feeding it
 * packets whenever it runs dry, and passes each frame through Scale. Rewind seeks back or opens
 * the same address again. These methods share the raw FFmpeg pointers without a lock, so calls
 * must not overlap; only the cancel flag is atomic. Close releases everything and also serves as
 * the cleanup for a half-finished Open.
 */
#include "engine/video/VideoDecoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace Engine {

namespace {

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The log level is global to the process, so it also quietens other users of FFmpeg. call_once
// lets several decoders open on different threads at the same time.
void InitialiseNetwork() {
    static std::once_flag once;
    std::call_once(once, [] {
        avformat_network_init();
        av_log_set_level(AV_LOG_ERROR);
    });
}

}  // namespace

VideoDecoder::VideoDecoder() = default;

VideoDecoder::~VideoDecoder() { Close(); }

// FFmpeg polls this during blocking input and output; a result other than 0 makes the operation
// give up with an error. Nothing here clears the flag, so a cancelled decoder stays cancelled,
// even across Rewind.
int VideoDecoder::Interrupt(void* self) { return static_cast<VideoDecoder*>(self)->cancelled_.load() ? 1 : 0; }

// Works on a decoder in whatever state Open left it, as the FFmpeg free functions accept null.
// Those taking the address of a pointer also null it; sws_freeContext does not, hence the
// assignment by hand. url_ is kept because Rewind needs it.
void VideoDecoder::Close() {
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
    stream_ = -1;
    draining_ = false;
    lastTime_ = -1;
}

bool VideoDecoder::Open(const std::string& url, std::string& error) {
    InitialiseNetwork();
    Close();
    url_ = url;
    // Allocated by hand rather than by avformat_open_input, so that the interrupt callback is
    // already in place while the connection is being made.
    format_ = avformat_alloc_context();
    if (!format_) {
        error = "out of memory";
        return false;
    }
    format_->interrupt_callback.callback = &VideoDecoder::Interrupt;
    format_->interrupt_callback.opaque = this;
    AVDictionary* options = nullptr;
    // Only the ways a banner video travels; nothing in a stream may make FFmpeg open others.
    av_dict_set(&options, "protocol_whitelist", "file,http,https,tcp,tls", 0);
    // FFmpeg takes these in microseconds: 10 seconds become 10000000. The LL keeps the product in
    // 64 bits. av_dict_set copies the text, so the temporary string may die at once.
    av_dict_set(&options, "timeout", std::to_string(NETWORK_TIMEOUT_SECONDS * 1000000LL).c_str(), 0);
    av_dict_set(&options, "rw_timeout", std::to_string(NETWORK_TIMEOUT_SECONDS * 1000000LL).c_str(), 0);
    int result = avformat_open_input(&format_, url.c_str(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (result < 0) {
        error = "cannot open " + url + ": " + ErrorText(result);
        format_ = nullptr;  // freed by avformat_open_input
        return false;
    }
    if ((result = avformat_find_stream_info(format_, nullptr)) < 0) {
        error = "cannot read " + url + ": " + ErrorText(result);
        Close();
        return false;
    }
    const AVCodec* decoder = nullptr;
    // Picks the stream and its decoder together; a negative index covers both a file without video
    // and one whose codec this FFmpeg build cannot decode.
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) {
        error = url + " has no video";
        Close();
        return false;
    }
    AVStream* stream = format_->streams[stream_];
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, stream->codecpar) < 0 ||
        (result = avcodec_open2(codec_, decoder, nullptr)) < 0) {
        error = "cannot decode " + url;
        Close();
        return false;
    }
    // Seconds per timestamp tick, for example 1/90000 in an MPEG transport stream.
    timeBase_ = av_q2d(stream->time_base);
    AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
    // An unknown rate comes back as 0/1; testing both parts avoids a division by zero and leaves 0
    // for "unknown".
    frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    // The container's duration counts microseconds (2000000 gives 2.0). An unknown one is a large
    // negative number and so becomes 0.
    duration_ = format_->duration > 0 ? static_cast<double>(format_->duration) / AV_TIME_BASE : 0;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) {
        error = "out of memory";
        Close();
        return false;
    }
    return true;
}

int VideoDecoder::Width() const { return codec_ ? codec_->width : 0; }
int VideoDecoder::Height() const { return codec_ ? codec_->height : 0; }

// Asks the decoder for a frame first and reads a packet only when it wants more input, since one
// packet need not yield exactly one frame. At the end of the stream `error` is left untouched, so
// a caller tells the end from a failure by clearing it beforehand.
std::optional<VideoFrame> VideoDecoder::Next(int width, int height, std::string* error) {
    if (!codec_) {
        if (error) *error = "no stream is open";
        return std::nullopt;
    }
    for (;;) {
        int result = avcodec_receive_frame(codec_, frame_);
        if (result == 0) {
            VideoFrame out;
            std::int64_t pts = frame_->best_effort_timestamp;
            // Timestamps need not start at 0, so the stream's start is subtracted: with a start of
            // 126000, a timestamp of 129600 is 3600 ticks of 1/90000, or 0.04 seconds. A frame
            // without a timestamp is placed one frame period after the last, or 0.04 seconds when
            // the rate is unknown.
            double time = pts == AV_NOPTS_VALUE ? lastTime_ + (frameRate_ > 0 ? 1 / frameRate_ : 0.04)
                                                : static_cast<double>(pts - (format_->streams[stream_]->start_time ==
                                                                                     AV_NOPTS_VALUE
                                                                                 ? 0
                                                                                 : format_->streams[stream_]->start_time)) *
                                                      timeBase_;
            lastTime_ = time;
            out.time = time < 0 ? 0 : time;
            // Width and height fall back to the frame's own size independently, so passing only
            // one does not keep the proportions.
            bool ok = Scale(frame_, width > 0 ? width : frame_->width, height > 0 ? height : frame_->height, out);
            av_frame_unref(frame_);
            if (!ok) {
                if (error) *error = "cannot scale a frame";
                return std::nullopt;
            }
            return out;
        }
        if (result == AVERROR_EOF) return std::nullopt;
        if (result != AVERROR(EAGAIN)) {
            if (error) *error = ErrorText(result);
            return std::nullopt;
        }
        // The decoder has already been told that no more input follows, so there is nothing left
        // to feed it.
        if (draining_) return std::nullopt;
        result = av_read_frame(format_, packet_);
        if (result < 0) {
            if (result != AVERROR_EOF) {
                if (error) *error = "stream broke: " + ErrorText(result);
                return std::nullopt;
            }
            // The null packet starts draining: the loop goes on to hand out the frames the decoder
            // still holds back, until it reports the end.
            draining_ = true;
            avcodec_send_packet(codec_, nullptr);
            continue;
        }
        // Packets of other streams, such as sound, are dropped. The packet is unreferenced either
        // way, as av_read_frame fills it anew each round.
        if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
        av_packet_unref(packet_);
    }
}

bool VideoDecoder::Scale(AVFrame* frame, int width, int height, VideoFrame& out) {
    // Returns the same scaler while sizes and format stay as they were and replaces it when they
    // change, so a stream may change its size midway.
    scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                   width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return false;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    // Textures keep their bottom row first: write the picture upside down into the buffer.
    auto* base = reinterpret_cast<std::uint8_t*>(out.pixels.data());
    // Starts at the last row and steps backwards. For 4 x 3 pixels the start is byte 32 and the
    // stride -16, so the picture's top row lands at 32 and its bottom row at 0. The buffer is
    // handled as four bytes a pixel, which Color32 must match.
    std::uint8_t* planes[4] = {base + static_cast<std::size_t>(height - 1) * width * 4, nullptr, nullptr, nullptr};
    int strides[4] = {-width * 4, 0, 0, 0};
    return sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, planes, strides) == height;
}

bool VideoDecoder::Rewind(std::string& error) {
    // After a failed Open there is no context to seek in, but url_ was stored before anything
    // could fail, so this tries again.
    if (!format_) return Open(url_, error);
    if (av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) >= 0) {
        // Drops frames from before the seek and ends draining; without it a decoder that reached
        // its end would accept no more packets.
        avcodec_flush_buffers(codec_);
        draining_ = false;
        lastTime_ = -1;
        return true;
    }
    std::string url = url_;
    return Open(url, error);
}

// ---- test clips ----

namespace {

void Paint(AVFrame* frame, int index, int fps) {
    // Colour bars that slide one bar a second; the left half of the first frame is red.
    static const std::uint8_t bars[][3] = {{255, 0, 0}, {0, 200, 0}, {0, 0, 255}, {240, 240, 0}, {0, 220, 220}};
    int shift = index / (fps > 0 ? fps : 25);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame->width) * frame->height * 3);
    for (int y = 0; y < frame->height; ++y)
        for (int x = 0; x < frame->width; ++x) {
            // Each half of the picture is one bar. At a width of 709, x = 354 gives 708 / 709 = 0
            // and x = 355 gives 1. Frame 30 at 25 frames a second has shift 1, so its halves take
            // bars 1 and 2.
            int bar = (x * 2 / frame->width + shift) % 5;
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * frame->width + x) * 3];
            p[0] = bars[bar][0];
            p[1] = bars[bar][1];
            p[2] = bars[bar][2];
        }
    SwsContext* convert = sws_getContext(frame->width, frame->height, AV_PIX_FMT_RGB24, frame->width, frame->height,
                                         static_cast<AVPixelFormat>(frame->format), SWS_BILINEAR, nullptr, nullptr,
                                         nullptr);
    const std::uint8_t* src[4] = {rgb.data(), nullptr, nullptr, nullptr};
    int srcStride[4] = {frame->width * 3, 0, 0, 0};
    sws_scale(convert, src, srcStride, 0, frame->height, frame->data, frame->linesize);
    sws_freeContext(convert);
}

}  // namespace

// Returns nothing on success and the reason on failure. After the first check, failures are only
// recorded, so that every path reaches the cleanup at the end; the first reason wins.
std::optional<std::string> WriteTestClip(const std::string& path, const VideoClipOptions& o) {
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mpegts", path.c_str()) < 0 || !format)
        return "cannot make an MPEG-TS writer";
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = encoder ? avformat_new_stream(format, nullptr) : nullptr;
    AVCodecContext* codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    std::optional<std::string> failure;
    auto fail = [&](std::string why) {
        if (!failure) failure = std::move(why);
    };
    if (!stream || !codec || !frame || !packet) fail("no MPEG-4 encoder");
    if (!failure) {
        codec->width = o.width;
        codec->height = o.height;
        codec->time_base = AVRational{1, o.framesPerSecond};
        codec->framerate = AVRational{o.framesPerSecond, 1};
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->gop_size = o.framesPerSecond;
        codec->bit_rate = 800000;
        if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int r = avcodec_open2(codec, encoder, nullptr);
        if (r < 0) fail("cannot start the encoder: " + ErrorText(r));
    }
    if (!failure) {
        avcodec_parameters_from_context(stream->codecpar, codec);
        stream->time_base = codec->time_base;
        if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) fail("cannot write " + path);
    }
    if (!failure && avformat_write_header(format, nullptr) < 0) fail("cannot write the header");
    auto drain = [&](AVFrame* input) {
        if (avcodec_send_frame(codec, input) < 0) return;
        while (avcodec_receive_packet(codec, packet) == 0) {
            // Packets come out in encoder ticks. The muxer may have replaced the stream's time
            // base while writing the header, so it is read here: at 25 frames a second, tick 1
            // becomes 3600 in units of 1/90000.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    if (!failure) {
        frame->format = codec->pix_fmt;
        frame->width = codec->width;
        frame->height = codec->height;
        if (av_frame_get_buffer(frame, 0) < 0) fail("out of memory");
        // Adding 0.5 rounds to the nearest whole frame: 2 seconds at 25 give 50.5, cut to 50.
        int frames = static_cast<int>(o.seconds * o.framesPerSecond + 0.5);
        for (int i = 0; !failure && i < frames; ++i) {
            // The encoder may still hold a reference to the previous picture; this gives the frame
            // its own buffer before Paint overwrites it.
            if (av_frame_make_writable(frame) < 0) fail("out of memory");
            Paint(frame, i, o.framesPerSecond);
            frame->pts = i;
            drain(frame);
        }
        // A null frame flushes the packets the encoder held back; they must be written before the
        // trailer.
        drain(nullptr);
        av_write_trailer(format);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format && format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
    return failure;
}

// The process id and the counter keep temporary names apart between processes and threads. The
// result is empty when the clip cannot be written, and the file is removed in both cases.
std::vector<unsigned char> MakeTestClip(const VideoClipOptions& options) {
    static std::atomic<int> clipCount{0};
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("orvalis-clip-" + std::to_string(::getpid()) + "-" + std::to_string(++clipCount) + ".ts");
    std::vector<unsigned char> bytes;
    if (!WriteTestClip(path.string(), options)) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return bytes;
}

}  // namespace Engine
