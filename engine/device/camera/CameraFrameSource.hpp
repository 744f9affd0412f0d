#pragma once
// Where camera frames come from: a V4L2 device, or picture files in tests and replays. The
// device camera opens its source once, starts and stops it, and polls it once a frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace Engine {

enum class CameraFacing { Back, Front };

struct CameraCapabilities {
    bool torch = false;
    bool focus = false;
};

// One picture of the camera: Width x Height RGBA values, rows bottom-up as textures keep them.
struct CameraFrame {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

class CameraFrameSource {
public:
    virtual ~CameraFrameSource() = default;
    // For the log: "v4l2 /dev/video0", "pictures", ...
    virtual std::string Name() const = 0;
    // Takes the device; false with the reason when there is none or another program has it.
    // The frame size is known from here on.
    virtual bool Open(CameraFacing facing, std::string& error) = 0;
    virtual void Close() = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual CameraCapabilities Capabilities() const = 0;
    // Frames flow between Start and Stop; false with the reason when the stream does not start.
    virtual bool Start(std::string& error) = 0;
    virtual void Stop() = 0;
    // Main thread: the newest frame since the last call goes into `frame` (its buffers are
    // reused); false when none came.
    virtual bool Poll(CameraFrame& frame) = 0;
    // Without the capability these do nothing.
    virtual void SetTorch(bool on) = 0;
    virtual void Focus() = 0;
};

}  // namespace Engine
