#pragma once
// A camera that films picture files (PNG or JPEG): every poll while started hands the next
// picture, round and round. Tests and replays give the scanner generated codes through it.
// The frame size is the first picture's; a picture of another size is centred on a white
// frame of that size (cut where it is larger). Without pictures, or when one cannot be read,
// the camera is unavailable.
#include <filesystem>
#include <vector>

#include "engine/device/camera/CameraFrameSource.hpp"

namespace Engine {

class PictureFrameSource : public CameraFrameSource {
public:
    explicit PictureFrameSource(std::vector<std::filesystem::path> pictures, CameraCapabilities capabilities = {});

    // What the camera was asked to do, for tests.
    bool TorchOn() const { return torchOn_; }
    int FocusRequests() const { return focusRequests_; }
    bool IsStarted() const { return started_; }
    bool IsOpen() const { return open_; }
    CameraFacing Facing() const { return facing_; }
    int FramesDelivered() const { return delivered_; }

    std::string Name() const override { return "pictures"; }
    bool Open(CameraFacing facing, std::string& error) override;
    void Close() override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    CameraCapabilities Capabilities() const override { return capabilities_; }
    bool Start(std::string& error) override;
    void Stop() override { started_ = false; }
    bool Poll(CameraFrame& frame) override;
    void SetTorch(bool on) override;
    void Focus() override;

private:
    std::vector<std::filesystem::path> paths_;
    std::vector<CameraFrame> frames_;
    CameraCapabilities capabilities_;
    CameraFacing facing_ = CameraFacing::Back;
    int width_ = 0;
    int height_ = 0;
    std::size_t next_ = 0;
    int delivered_ = 0;
    int focusRequests_ = 0;
    bool torchOn_ = false;
    bool open_ = false;
    bool started_ = false;
};

}  // namespace Engine
