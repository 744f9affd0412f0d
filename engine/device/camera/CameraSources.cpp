/*
 * Create returns whatever the factory set for the current player gives, null included, and builds
 * a V4L2 source only when no factory is set; opening the source is left to the caller.
 */
#include "engine/device/camera/CameraSources.hpp"

#include "engine/device/PerPlayer.hpp"
#include "engine/device/camera/V4L2FrameSource.hpp"

namespace Engine {

namespace {

struct State {
    CameraSources::Factory override;
};

PerPlayer<State>& Current() {
    static PerPlayer<State> state;
    return state;
}

}  // namespace

void CameraSources::SetOverride(Factory factory) { Current().Get().override = std::move(factory); }

std::unique_ptr<CameraFrameSource> CameraSources::Create() {
    State& state = Current().Get();
    if (state.override) return state.override();
    return std::make_unique<V4L2FrameSource>();
}

}  // namespace Engine
