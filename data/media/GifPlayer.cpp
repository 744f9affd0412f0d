/*
 * Downloads numbered frames one at a time and then cycles them on the image. AssignSprites starts
 * the chain: DownloadFrame asks for one frame, and OnFrameDownloaded stores it and asks for the
 * next until the count is reached, then starts the Slideshow routine. generation_ ties each answer
 * to its assignment.
 */
#include "data/media/GifPlayer.hpp"

#include <algorithm>
#include <cstdio>

#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Time.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"

namespace Orvalis {

namespace {

std::string RemoveAll(std::string text, const std::string& what) {
    for (std::size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
    return text;
}

}  // namespace

void GifPlayer::AssignSprites(std::shared_ptr<Engine::Sprite> initialImage, const std::string& image1Path,
                              int imagesCount) {
    if (initialImage && image) image->SetSprite(initialImage);
    urlBase.clear();
    totalImagesCount = imagesCount;
    currentImageNumber = 1;
    isSlideshowStarted = false;
    // Picture downloads are tasks that StopAllRoutines does not reach, so the new number is what
    // makes their late answers void. It must change before DownloadFrame copies it.
    ++generation_;
    StopAllRoutines();
    if (imagesCount < 2 || static_cast<int>(images.size()) == imagesCount) {
        initialized = true;
        return;
    }
    urlBase = RemoveAll(image1Path, "0001.jpg");
    DownloadFrame();
}

void GifPlayer::Clear() {
    urlBase.clear();
    currentImageNumber = 0;
    totalImagesCount = 0;
    isSlideshowStarted = false;
    images.clear();
    ++generation_;
    StopAllRoutines();
}

void GifPlayer::DownloadFrame() {
    using Database::Controller::DatabaseContext;
    char number[16];
    // Pads to four digits, so frame 7 becomes "0007".
    std::snprintf(number, sizeof number, "%04d", currentImageNumber);
    std::string path = urlBase + number + ".jpg";
    // The download may outlast this player, so the callback holds a Ref and looks it up again.
    Engine::Ref<GifPlayer> self(this);
    std::uint64_t forGeneration = generation_;
    DatabaseContext::SpriteCallback done = [self, forGeneration](std::shared_ptr<Engine::Sprite> frame) {
        if (GifPlayer* player = self.Get()) player->OnFrameDownloaded(forGeneration, std::move(frame));
    };
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        // A null frame is reported at once, so the chain still runs to its end without a backend.
        done(nullptr);
        return;
    }
    (void)backend->DownloadImage(path, std::move(done));
}

void GifPlayer::OnFrameDownloaded(std::uint64_t forGeneration, std::shared_ptr<Engine::Sprite> frame) {
    if (forGeneration != generation_) return;
    // A failed frame is stored as null and keeps its place in the order.
    images.push_back(std::move(frame));
    currentImageNumber += 1;
    if (currentImageNumber <= totalImagesCount) {
        DownloadFrame();
        return;
    }
    isSlideshowStarted = true;
    initialized = true;
    StartSlideshow();
}

void GifPlayer::StartSlideshow() {
    // An inactive player starts it again when it is enabled.
    if (!IsActiveAndEnabled()) return;
    // Two loops running together would both add to slideshowTimer and speed up the frames.
    StopRoutine(slideshow_);
    slideshow_ = StartRoutine(Slideshow(), "GifSlideshow");
}

Engine::Routine GifPlayer::Slideshow() {
    for (bool first = true;; first = false) {
        if (!first) slideshowTimer += Engine::Time::DeltaTime();
        if (slideshowTimer >= imageStayDuration && !images.empty()) {
            int count = static_cast<int>(images.size());
            // With 4 frames, index 3 goes to 4 and wraps to 0. The clamp brings an index left from
            // a longer set down to count, which wraps as well.
            int index = std::clamp(slideshowImageIndex + 1, 0, count);
            if (index == count) index = 0;
            slideshowImageIndex = index;
            if (image) image->SetSprite(images[index]);
            slideshowTimer = 0;
        }
        co_await Engine::NextFrame();
    }
}

void GifPlayer::OnEnable() {
    if (isSlideshowStarted) StartSlideshow();
}

// Timer and index are members, so the slideshow resumes where it stopped.
void GifPlayer::OnDisable() { StopAllRoutines(); }

}  // namespace Orvalis
