#pragma once
// Shows a still image and, when a video path is given, plays that video from the content
// server over it: banner slides and the banner window. While a video is set the control owns
// one 709 x 236 render texture, released when the control is reset, when a new video replaces
// it, and with the control.
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Image;
class RawImage;
class RenderTexture;
class Sprite;
class VideoPlayer;
}  // namespace Engine

class VideoPlayerControl : public Engine::Component {
public:
    static constexpr int TEXTURE_WIDTH = 709;
    static constexpr int TEXTURE_HEIGHT = 236;

    // Set on the screen object.
    Engine::Ref<Engine::VideoPlayer> _videoPlayer;
    Engine::Ref<Engine::RawImage> _videoPlayerDisplay;
    Engine::Ref<Engine::Image> _imageDisplay;

    // True once the still image shows with no video to prepare, or once the video plays.
    bool Initialized() const { return _initialized; }

    // Shows the image and starts the video; a path the content server cannot serve (not a
    // path on it, or no absolute http(s) address with the content base) plays nothing.
    void Initialize(std::shared_ptr<Engine::Sprite> image, const std::string& videoPath);
    // Stops everything and clears the control.
    void ResetVideoPlayer();

    const std::shared_ptr<Engine::RenderTexture>& RenderTexture() const { return renderTexture_; }

    // Component
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Listen();
    void OnPrepareCompleted(Engine::VideoPlayer* source);
    void OnErrorReceived(Engine::VideoPlayer* source, const std::string& error);
    void ReleaseTexture();

    bool _initialized = false;
    bool imageShown_ = false;
    std::shared_ptr<Engine::RenderTexture> renderTexture_;
};
