/*
 * Connects one frame source to one preview texture. Open passes the source through Adopt, which
 * opens it and sizes the texture, and then hooks Pump into the player's early frame phase. After
 * Play, Pump polls the source once per frame and swaps the new pixels into the texture; the first
 * frame to arrive raises OnStarted. Switch reuses Adopt to exchange the source while the texture
 * object, and so its holders, stay the same.
 */
#include "engine/device/camera/DeviceCamera.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/device/camera/CameraSources.hpp"
#include "engine/image/Texture2D.hpp"

namespace Engine {

namespace {
DeviceCamera* active = nullptr;
}

std::unique_ptr<DeviceCamera> DeviceCamera::Open(CameraFacing facing, std::string* error) {
    return Open(CameraSources::Create(), facing, error);
}

std::unique_ptr<DeviceCamera> DeviceCamera::Open(std::unique_ptr<CameraFrameSource> source, CameraFacing facing,
                                                 std::string* error) {
    std::string reason;
    std::unique_ptr<DeviceCamera> camera(new DeviceCamera());
    if (!camera->Adopt(std::move(source), facing, reason)) {
        Log::Info("DeviceCamera: unavailable (" + reason + ")");
        if (error) *error = reason;
        return nullptr;
    }
    camera->player_ = Player::Current();
    if (camera->player_) {
        // The hook holds a raw pointer to the camera, so it first checks a token that the
        // destructor resets; a hook call after that does nothing.
        std::weak_ptr<void> alive = camera->alive_;
        DeviceCamera* self = camera.get();
        camera->hook_ = camera->player_->AddFrameHook(FramePhase::Early, [alive, self] {
            if (!alive.expired()) self->Pump();
        });
        // player_ is a raw pointer too. The destructor touches it only while this token of the
        // scene root lives, since a camera may outlast its player.
        camera->playerLife_ = camera->player_->SceneRoot()->LifeToken();
    }
    active = camera.get();
    Log::Info("DeviceCamera: opened " + camera->sourceName_ + " " + std::to_string(camera->Width()) + "x" +
              std::to_string(camera->Height()));
    return camera;
}

DeviceCamera* DeviceCamera::Active() { return active; }

// Members change only once the source has opened with a usable size. After a failure facing_
// therefore still names the earlier camera, which Switch relies on to go back to it.
bool DeviceCamera::Adopt(std::unique_ptr<CameraFrameSource> source, CameraFacing facing, std::string& error) {
    if (!source) {
        error = "no camera";
        return false;
    }
    if (!source->Open(facing, error)) return false;
    if (source->Width() <= 0 || source->Height() <= 0) {
        source->Close();
        error = "camera gives no frame size";
        return false;
    }
    source_ = std::move(source);
    facing_ = facing;
    capabilities_ = source_->Capabilities();
    sourceName_ = source_->Name();
    // One preview texture for the camera's life: whoever shows or scans it keeps it across a
    // switch to a camera of another frame size.
    if (!preview_) {
        preview_ = std::make_shared<Texture2D>(source_->Width(), source_->Height());
        preview_->SetName("CameraPreview");
    } else if (preview_->Width() != source_->Width() || preview_->Height() != source_->Height()) {
        preview_->Reinitialize(source_->Width(), source_->Height());
    }
    return true;
}

DeviceCamera::~DeviceCamera() {
    alive_.reset();
    if (player_ && !playerLife_.expired()) player_->RemoveFrameHook(hook_);
    if (source_) {
        source_->Stop();
        source_->Close();
    }
    if (active == this) active = nullptr;
}

int DeviceCamera::Width() const { return preview_ ? preview_->Width() : 0; }

int DeviceCamera::Height() const { return preview_ ? preview_->Height() : 0; }

bool DeviceCamera::Play() {
    // source_ is null after a Switch in which neither camera opened.
    if (!source_) return false;
    if (playing_) return true;
    std::string error;
    if (!source_->Start(error)) {
        Log::Error("DeviceCamera: " + sourceName_ + " does not start: " + error);
        return false;
    }
    playing_ = true;
    startPending_ = true;
    // torchOn_ outlives Stop and Switch, so a newly started source is given the torch state last
    // asked for.
    if (torchOn_) source_->SetTorch(true);
    return true;
}

void DeviceCamera::Stop() {
    if (!playing_) return;
    playing_ = false;
    startPending_ = false;
    source_->Stop();
}

void DeviceCamera::SetTorch(bool on) {
    torchOn_ = on;
    if (source_) source_->SetTorch(on);
}

void DeviceCamera::Focus() {
    if (source_) source_->Focus();
}

bool DeviceCamera::Switch() {
    CameraFacing other = facing_ == CameraFacing::Back ? CameraFacing::Front : CameraFacing::Back;
    bool wasPlaying = playing_;
    // Made before the current camera is let go: when there is no other source, the running one is
    // left undisturbed.
    std::unique_ptr<CameraFrameSource> next = CameraSources::Create();
    if (!next) return false;
    // One device may serve only one reader at a time: let go of the current one first.
    Stop();
    source_->Close();
    std::unique_ptr<CameraFrameSource> previous = std::move(source_);
    std::string error;
    if (!Adopt(std::move(next), other, error)) {
        Log::Warning("DeviceCamera: the other camera does not open (" + error + ")");
        std::string again;
        if (!Adopt(std::move(previous), facing_, again)) {
            Log::Error("DeviceCamera: the camera does not open again (" + again + ")");
            return false;
        }
        if (wasPlaying) Play();
        return false;
    }
    if (wasPlaying) Play();
    return true;
}

void DeviceCamera::Pump() {
    if (!playing_ || !source_) return;
    if (!source_->Poll(frame_)) return;
    // A polled frame may differ in size from what the source reported when opened; the texture
    // follows the frame so that the pixel count fits the swap below.
    if (frame_.width != preview_->Width() || frame_.height != preview_->Height()) {
        preview_->Reinitialize(frame_.width, frame_.height);
    }
    // The frame's buffer becomes the preview's; the old one is filled with the next frame.
    if (!preview_->SwapPixels32(frame_.pixels)) return;
    preview_->Apply(false);
    ++framesShown_;
    if (startPending_) {
        // Cleared before raising, so that a handler which stops and plays again gets a new pending
        // start that this call does not wipe out.
        startPending_ = false;
        OnStarted.Raise();
    }
}

}  // namespace Engine
