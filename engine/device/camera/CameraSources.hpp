#pragma once
// Which frame source a device camera uses: the tests' or replay's override when one is set,
// else the V4L2 devices of the machine. Like the other device stand-ins, the choice belongs
// to one run of the player.
#include <functional>
#include <memory>

#include "engine/device/camera/CameraFrameSource.hpp"

namespace Engine {

class CameraSources {
public:
    using Factory = std::function<std::unique_ptr<CameraFrameSource>()>;

    // Every camera opened from now on takes its source from `factory` (empty: back to V4L2).
    // A factory that returns null means the device has no camera.
    static void SetOverride(Factory factory);
    // A new, unopened source.
    static std::unique_ptr<CameraFrameSource> Create();
};

}  // namespace Engine
