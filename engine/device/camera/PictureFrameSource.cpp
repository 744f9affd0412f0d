/*
 * Plays a list of picture files as if they were a camera stream. Open decodes them all and fits
 * each to the first one's size, so Poll only copies ready pixels and needs no file access. Start
 * must follow Open, and Close drops the decoded frames but keeps the paths for another Open.
 */
#include "engine/device/camera/PictureFrameSource.hpp"

#include <algorithm>

#include "engine/image/Texture2D.hpp"

namespace Engine {

namespace {

// `picture` centred on a white frame of width x height (cut where it is larger).
CameraFrame Framed(const Texture2D& picture, int width, int height) {
    CameraFrame frame{width, height, std::vector<Color32>(static_cast<std::size_t>(width) * height, Color32(255, 255, 255))};
    std::vector<Color32> source = picture.GetPixels32();
    // The offsets turn negative when the picture is larger than the frame. A picture 300 wide on a
    // frame 200 wide gives offsetX -50: columns 0 to 49 land below 0, columns 250 to 299 land at
    // 200 or more, and both are skipped.
    int offsetX = (width - picture.Width()) / 2;
    int offsetY = (height - picture.Height()) / 2;
    for (int y = 0; y < picture.Height(); ++y) {
        int ty = y + offsetY;
        if (ty < 0 || ty >= height) continue;
        for (int x = 0; x < picture.Width(); ++x) {
            int tx = x + offsetX;
            if (tx < 0 || tx >= width) continue;
            frame.pixels[static_cast<std::size_t>(ty) * width + tx] = source[static_cast<std::size_t>(y) * picture.Width() + x];
        }
    }
    return frame;
}

}  // namespace

PictureFrameSource::PictureFrameSource(std::vector<std::filesystem::path> pictures, CameraCapabilities capabilities)
    : paths_(std::move(pictures)), capabilities_(capabilities) {}

bool PictureFrameSource::Open(CameraFacing facing, std::string& error) {
    Close();
    if (paths_.empty()) {
        error = "no camera";
        return false;
    }
    // Collected locally, so one unreadable picture leaves the source closed with no partial list
    // of frames.
    std::vector<CameraFrame> frames;
    int width = 0;
    int height = 0;
    for (const auto& path : paths_) {
        std::string reason;
        std::shared_ptr<Texture2D> picture = Texture2D::DecodeFile(path, &reason);
        if (!picture) {
            error = "camera picture " + path.string() + " unreadable: " + reason;
            return false;
        }
        // The first picture sets the size, so it passes through Framed with offsets of 0 and comes
        // out unchanged.
        if (frames.empty()) {
            width = picture->Width();
            height = picture->Height();
        }
        frames.push_back(Framed(*picture, width, height));
    }
    frames_ = std::move(frames);
    width_ = width;
    height_ = height;
    facing_ = facing;
    next_ = 0;
    open_ = true;
    return true;
}

void PictureFrameSource::Close() {
    open_ = false;
    started_ = false;
    torchOn_ = false;
    frames_.clear();
}

bool PictureFrameSource::Start(std::string& error) {
    if (!open_) {
        error = "camera not open";
        return false;
    }
    started_ = true;
    return true;
}

bool PictureFrameSource::Poll(CameraFrame& frame) {
    if (!started_ || frames_.empty()) return false;
    const CameraFrame& next = frames_[next_];
    // With three pictures the index runs 0, 1, 2, 0. Stop leaves it alone, so a later Start goes
    // on with the next picture; Open sets it back to the first.
    next_ = (next_ + 1) % frames_.size();
    frame.width = next.width;
    frame.height = next.height;
    // Copied, not moved or swapped, because the stored frame is needed again on the next round and
    // the caller may give its buffer away. assign reuses the caller's memory when it is large
    // enough.
    frame.pixels.assign(next.pixels.begin(), next.pixels.end());
    ++delivered_;
    return true;
}

void PictureFrameSource::SetTorch(bool on) {
    if (capabilities_.torch && open_) torchOn_ = on;
}

void PictureFrameSource::Focus() {
    if (capabilities_.focus && open_) ++focusRequests_;
}

}  // namespace Engine
