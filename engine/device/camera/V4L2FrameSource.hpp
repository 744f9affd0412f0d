#pragma once
// The machine's cameras through V4L2 and libv4l2 (which converts any pixel format the
// device speaks into RGB). The back camera is the first capture device under /dev, the
// front camera the second (the first again when there is only one). Frames are captured and
// converted to RGBA on a thread of the source's own; Poll hands over the newest one.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/device/camera/CameraFrameSource.hpp"

namespace Engine {

class V4L2FrameSource : public CameraFrameSource {
public:
    static constexpr int WANTED_WIDTH = 1280;
    static constexpr int WANTED_HEIGHT = 720;

    // Without a folder: /dev.
    explicit V4L2FrameSource(std::filesystem::path deviceFolder = "/dev");
    ~V4L2FrameSource() override;

    // The video capture devices of the folder, in name order (video0 before video10).
    static std::vector<std::filesystem::path> CaptureDevices(const std::filesystem::path& folder);

    std::string Name() const override { return "v4l2 " + device_.string(); }
    bool Open(CameraFacing facing, std::string& error) override;
    void Close() override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    CameraCapabilities Capabilities() const override { return capabilities_; }
    bool Start(std::string& error) override;
    void Stop() override;
    bool Poll(CameraFrame& frame) override;
    void SetTorch(bool on) override;
    void Focus() override;

private:
    struct Buffer {
        void* start = nullptr;
        std::size_t length = 0;
    };
    bool Configure(std::string& error);
    void ReleaseBuffers();
    void CaptureLoop();
    bool HasControl(unsigned id) const;
    bool SetControl(unsigned id, int value);

    std::filesystem::path folder_;
    std::filesystem::path device_;
    int fd_ = -1;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    CameraCapabilities capabilities_;
    std::vector<Buffer> buffers_;
    std::thread capture_;
    std::atomic<bool> streaming_{false};
    std::mutex mutex_;
    CameraFrame latest_;
    bool fresh_ = false;
};

}  // namespace Engine
