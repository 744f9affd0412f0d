#pragma once
// An animated image made of numbered JPEG frames on the content server ("…0001.jpg",
// "…0002.jpg", …): the frames download one after another while the still image shows, then
// cycle once per `imageStayDuration`. Each assignment (and Clear) starts a new generation, so a
// frame still on its way for an earlier one is dropped and never mixes into the new frames.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

namespace Orvalis {

class GifPlayer final : public Engine::Component {
public:
    // Set on the screen object.
    Engine::Ref<Engine::Image> image;
    float imageStayDuration = 1;

    // `image1Path` is the content-server path of frame 1, ending in "0001.jpg".
    void AssignSprites(std::shared_ptr<Engine::Sprite> initialImage, const std::string& image1Path, int imagesCount);
    // Forgets the assignment and its frames.
    void Clear();

    Engine::Image* Image() const { return image.Get(); }
    // True once an assignment needs no more downloads; never cleared.
    bool Initialized() const { return initialized; }
    bool IsSlideshowStarted() const { return isSlideshowStarted; }
    const std::vector<std::shared_ptr<Engine::Sprite>>& Frames() const { return images; }
    int SlideshowImageIndex() const { return slideshowImageIndex; }

    // Component
    void OnEnable() override;
    void OnDisable() override;

private:
    void DownloadFrame();
    void OnFrameDownloaded(std::uint64_t forGeneration, std::shared_ptr<Engine::Sprite> frame);
    void StartSlideshow();
    Engine::Routine Slideshow();

    int totalImagesCount = 0;
    std::string urlBase;
    int currentImageNumber = 1;
    std::vector<std::shared_ptr<Engine::Sprite>> images;
    float slideshowTimer = 0;
    int slideshowImageIndex = 0;
    bool isSlideshowStarted = false;
    bool initialized = false;
    std::uint64_t generation_ = 0;
    Engine::RoutineHandle slideshow_;
};

}  // namespace Orvalis
