/*
 * Hands frames of a texture to CodeReader on a worker and turns the results into events. StartWork
 * settles which texture is scanned, Update sends out a copy whenever its version has changed, and
 * Finished takes the answer. Two members tie these together: inFlight_ holds back the next frame
 * until the last one is answered, and session_ marks which run a frame belongs to.
 */
#include "engine/device/codes/CodeDecodeController.hpp"

#include <vector>

#include "engine/core/Player.hpp"
#include "engine/device/camera/DeviceCamera.hpp"
#include "engine/image/Texture2D.hpp"

namespace Engine {

void CodeDecodeController::StartWork() {
    std::shared_ptr<Texture> source = source_;
    if (!source)
        if (DeviceCamera* camera = DeviceCamera::Active()) source = camera->PreviewTexture();
    // scanned_ is a weak pointer, so scanning does not keep the texture alive; once it is gone,
    // lock() gives null and Update does nothing.
    scanned_ = source;
    // The frame on show when the work starts may be an old one: wait for a new one.
    lastVersion_ = source ? source->Version() : 0;
    if (!working_) ++session_;
    working_ = true;
}

void CodeDecodeController::StopWork() {
    if (!working_) return;
    working_ = false;
    // A frame sent in session 1 and answered after a stop (2) and a new start (3) no longer
    // matches, so it is dropped although working_ is true again.
    ++session_;
}

void CodeDecodeController::Update() {
    if (!working_ || inFlight_) return;
    std::shared_ptr<Texture> source = scanned_.lock();
    if (!source || source->Version() == lastVersion_) return;
    const std::vector<Color32>& pixels = source->DisplayPixels();
    int width = source->Width();
    int height = source->Height();
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) return;
    Player* player = Player::Current();
    if (!player) return;
    // Noted only after the checks above, so a frame turned down there is tried again on the next
    // Update.
    lastVersion_ = source->Version();
    // The worker reads its own copy: the camera writes the next frame into the texture.
    auto frame = std::make_shared<std::vector<Color32>>(pixels);
    inFlight_ = true;
    ++framesScanned_;
    Ref<CodeDecodeController> self(this);
    std::uint64_t session = session_;
    player->RunOnWorker([frame, width, height] { return CodeReader::Read(width, height, frame->data()); })
        .Then([self, session](const std::optional<DecodedCode>& code) {
            if (CodeDecodeController* decoder = self.Get()) decoder->Finished(session, code);
        });
}

void CodeDecodeController::Finished(std::uint64_t session, const std::optional<DecodedCode>& code) {
    // Cleared before the result is judged: a dropped answer must free the slot too, or Update
    // would send no more frames.
    inFlight_ = false;
    if (!code || !working_ || session != session_) return;
    OnScanFinished.Raise(*code);
}

Task<std::optional<DecodedCode>> CodeDecodeController::DecodeAsync(std::shared_ptr<const Texture> picture) {
    Player* player = Player::Current();
    if (!picture || !player) {
        TaskSource<std::optional<DecodedCode>> none;
        none.SetResult(std::optional<DecodedCode>());
        return none.GetTask();
    }
    // The lambda shares ownership of the picture, which keeps it alive while the worker reads it.
    return player->RunOnWorker([picture] { return CodeReader::Read(*picture); });
}

}  // namespace Engine
