#pragma once
// The code scanner of a screen: while working it reads the newest frames of a texture (the
// camera preview) on the engine's worker pool, one frame at a time (frames that arrive while
// one is being read are skipped), and raises OnScanFinished on the main thread for each code
// found. Still pictures (a gallery photo) are decoded on a worker too.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Task.hpp"
#include "engine/device/codes/CodeReader.hpp"

namespace Engine {

class Texture;

class CodeDecodeController : public Component {
public:
    Event<const DecodedCode&> OnScanFinished;

    // The texture scanned while working; without one, the preview of the active device camera
    // (DeviceCamera::Active) at the time of StartWork.
    void SetSource(std::shared_ptr<Texture> source) { source_ = std::move(source); }
    void StartWork();
    // A frame being read when the work stops is not reported.
    void StopWork();
    bool IsWorking() const { return working_; }

    // Completes on the main thread with the code in `picture`, or nothing. The picture must
    // not change until the task completes.
    Task<std::optional<DecodedCode>> DecodeAsync(std::shared_ptr<const Texture> picture);

    // Live frames handed to a worker since the component was made; whether one is out now.
    int FramesScanned() const { return framesScanned_; }
    bool FrameInFlight() const { return inFlight_; }

    void Update() override;
    void OnDisable() override { StopWork(); }

private:
    void Finished(std::uint64_t session, const std::optional<DecodedCode>& code);

    std::shared_ptr<Texture> source_;
    std::weak_ptr<Texture> scanned_;
    std::uint64_t lastVersion_ = 0;
    std::uint64_t session_ = 0;
    int framesScanned_ = 0;
    bool working_ = false;
    bool inFlight_ = false;
};

}  // namespace Engine
