#pragma once
// The device camera behind the app's camera service: it takes a frame source, owns the
// preview texture (made, at the device's frame size, as soon as the device opens, so a
// preview texture means "there is a camera"), and while playing copies the newest frame
// into it once a frame on the main thread. OnStarted is raised on the main thread when the
// first frame after Play is in the texture.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/device/camera/CameraFrameSource.hpp"

namespace Engine {

class Player;
class Texture2D;

class DeviceCamera {
public:
    // Opens the camera of `facing` (a device with one camera serves both); null when the
    // device has no camera or another program holds it, with the reason in `error`.
    static std::unique_ptr<DeviceCamera> Open(CameraFacing facing, std::string* error = nullptr);
    // The same on a given source (tests, benchmarks).
    static std::unique_ptr<DeviceCamera> Open(std::unique_ptr<CameraFrameSource> source, CameraFacing facing,
                                              std::string* error = nullptr);
    // The most recently opened camera that is still open, or null.
    static DeviceCamera* Active();

    ~DeviceCamera();
    DeviceCamera(const DeviceCamera&) = delete;
    DeviceCamera& operator=(const DeviceCamera&) = delete;

    Event<> OnStarted;

    const std::shared_ptr<Texture2D>& PreviewTexture() const { return preview_; }
    int Width() const;
    int Height() const;
    CameraCapabilities Capabilities() const { return capabilities_; }
    CameraFacing Facing() const { return facing_; }
    const std::string& SourceName() const { return sourceName_; }

    // Starts the stream (again); false, logged, when it does not start.
    bool Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Frames copied into the preview since the camera opened.
    std::uint64_t FramesShown() const { return framesShown_; }

    void SetTorch(bool on);
    bool TorchOn() const { return torchOn_; }
    void Focus();
    // Moves to the other camera, playing again when it played; false (and the current camera
    // kept) when the other one does not open.
    bool Switch();

private:
    DeviceCamera() = default;
    bool Adopt(std::unique_ptr<CameraFrameSource> source, CameraFacing facing, std::string& error);
    void Pump();

    std::unique_ptr<CameraFrameSource> source_;
    std::shared_ptr<Texture2D> preview_;
    CameraFrame frame_;
    CameraCapabilities capabilities_;
    CameraFacing facing_ = CameraFacing::Back;
    std::string sourceName_;
    Player* player_ = nullptr;
    std::weak_ptr<void> playerLife_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Connection hook_ = 0;
    std::uint64_t framesShown_ = 0;
    bool playing_ = false;
    bool startPending_ = false;
    bool torchOn_ = false;
};

}  // namespace Engine
