/*
 * Shows a still image and lays a video over it once the player has prepared it. Initialize hides
 * both displays, shows the image, then builds the video's address, ties player and display to one
 * render texture and starts preparing. OnPrepareCompleted plays and reveals the video, while
 * OnErrorReceived falls back to the image. Replacing, resetting and destroying share
 * ReleaseTexture.
 */
#include "data/media/VideoPlayerControl.hpp"

#include "data/controller/DatabaseContext.hpp"
#include "engine/device/VideoPlayer.hpp"
#include "engine/image/RenderTexture.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"

namespace {

bool IsAbsoluteWebAddress(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string prefix = scheme;
        if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0 &&
            url.find_first_of("/?#", prefix.size()) != prefix.size())
            return true;
    }
    return false;
}

}  // namespace

void VideoPlayerControl::Initialize(std::shared_ptr<Engine::Sprite> image, const std::string& videoPath) {
    using Orvalis::Database::Controller::DatabaseContext;
    Engine::Image* imageDisplay = _imageDisplay.Get();
    Engine::RawImage* videoDisplay = _videoPlayerDisplay.Get();
    Engine::VideoPlayer* player = _videoPlayer.Get();
    if (imageDisplay) imageDisplay->SetEnabled(false);
    if (videoDisplay) videoDisplay->SetEnabled(false);
    imageShown_ = false;
    if (!image && videoPath.empty()) return;

    if (image && imageDisplay) {
        imageDisplay->SetSprite(image);
        imageDisplay->SetEnabled(true);
        imageShown_ = true;
    }
    if (!videoPath.empty() && player && videoDisplay) {
        DatabaseContext* backend = DatabaseContext::Instance.Get();
        // With no backend, or a path that is not the backend's, no address is built and the
        // control falls through to the image alone.
        std::string url = backend && DatabaseContext::IsBackendPath(videoPath) ? backend->CmsUrl() + videoPath : "";
        if (IsAbsoluteWebAddress(url)) {
            // Lets go of the previous video's texture before renderTexture_ is overwritten, which
            // would otherwise skip its Release call.
            ReleaseTexture();
            player->SetUrl(url);
            player->SetPlayOnAwake(false);
            renderTexture_ = std::make_shared<Engine::RenderTexture>(TEXTURE_WIDTH, TEXTURE_HEIGHT, 16,
                                                                     Engine::TextureFormat::ARGB32);
            player->SetTargetTexture(renderTexture_);
            videoDisplay->SetTexture(renderTexture_);
            // The handlers must be in place before Prepare, or its outcome could be missed.
            Listen();
            player->Prepare();
            // Readiness is left to the two handlers here, as the video has yet to prepare.
            return;
        }
    }
    if (image) _initialized = true;
}

void VideoPlayerControl::Listen() {
    Engine::VideoPlayer* player = _videoPlayer.Get();
    if (!player) return;
    // Initialize and OnEnable can both come here for the same player; removing the handler first
    // keeps it registered once, so one completion is handled once.
    player->PrepareCompleted.Unsubscribe(this, &VideoPlayerControl::OnPrepareCompleted);
    player->PrepareCompleted.Subscribe(this, &VideoPlayerControl::OnPrepareCompleted);
    player->ErrorReceived.Unsubscribe(this, &VideoPlayerControl::OnErrorReceived);
    player->ErrorReceived.Subscribe(this, &VideoPlayerControl::OnErrorReceived);
}

void VideoPlayerControl::OnPrepareCompleted(Engine::VideoPlayer* source) {
    Engine::VideoPlayer* player = _videoPlayer.Get();
    if (!player || source != player) return;
    player->Play();
    // Enabled only now, so the still image stays in view while the video prepares.
    if (auto* display = _videoPlayerDisplay.Get()) display->SetEnabled(true);
    _initialized = true;
}

void VideoPlayerControl::OnErrorReceived(Engine::VideoPlayer* source, const std::string&) {
    // A stream that does not open leaves the still image, which then counts as ready, so that
    // a carousel waiting for this slide does not wait for good.
    if (source != _videoPlayer.Get()) return;
    if (auto* display = _videoPlayerDisplay.Get()) display->SetEnabled(false);
    if (imageShown_) _initialized = true;
}

void VideoPlayerControl::ResetVideoPlayer() {
    _initialized = false;
    imageShown_ = false;
    if (Engine::VideoPlayer* player = _videoPlayer.Get()) {
        player->Stop();
        // An empty address also makes OnEnable return early, so enabling the control again does
        // not restart a video that was reset.
        player->SetUrl("");
        player->SetTargetTexture(nullptr);
    }
    if (auto* image = _imageDisplay.Get()) {
        image->SetSprite(nullptr);
        image->SetEnabled(false);
    }
    if (auto* display = _videoPlayerDisplay.Get()) {
        display->SetTexture(nullptr);
        display->SetEnabled(false);
    }
    ReleaseTexture();
}

void VideoPlayerControl::ReleaseTexture() {
    if (!renderTexture_) return;
    // Player and display are detached before the release so that neither keeps a released texture.
    // A different texture set on them is left alone.
    if (Engine::VideoPlayer* player = _videoPlayer.Get(); player && player->TargetTexture() == renderTexture_)
        player->SetTargetTexture(nullptr);
    if (auto* display = _videoPlayerDisplay.Get(); display && display->GetTexture() == renderTexture_)
        display->SetTexture(nullptr);
    renderTexture_->Release();
    renderTexture_.reset();
}

void VideoPlayerControl::OnEnable() {
    Engine::VideoPlayer* player = _videoPlayer.Get();
    if (!player || player->Url().empty()) return;
    // A prepared player resumes at once; otherwise it prepares again and OnPrepareCompleted starts
    // it.
    if (player->IsPrepared()) {
        player->Play();
    } else {
        Listen();
        player->Prepare();
    }
}

void VideoPlayerControl::OnDestroy() { ReleaseTexture(); }
