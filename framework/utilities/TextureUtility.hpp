#pragma once
// Shrinks a picture so that its larger side fits a maximum, for receipt photos before they are
// stored or shown. Reading the source, the bilinear resampling and making the new texture all
// run on a worker, so a large photo does not freeze the screen; the main thread only hands
// the result over.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Task.hpp"

namespace Engine {
class Lifetime;
class Player;
class Texture2D;
}  // namespace Engine

namespace Orvalis::Utility {

class TextureUtility {
public:
    using SuccessCallback = std::function<void(std::shared_ptr<Engine::Texture2D>)>;
    using ErrorCallback = std::function<void()>;

    // Fire and forget: later, on the main thread, exactly one of the callbacks runs (none
    // without onError, none once `receiver` is gone). A source within the maximum comes back
    // itself; a larger one as a new RGB texture without mipmaps. The source is left unchanged;
    // a worker reads it, so it must not be written until a callback has run (a write that
    // bumps its version fails the resize).
    static void ResizeTexture2D(std::shared_ptr<Engine::Texture2D> sourceTexture, int maxSize, SuccessCallback onSuccess,
                                ErrorCallback onError, const Engine::Lifetime* receiver = nullptr);

    // The size a w x h picture gets under `maxSize`: the larger side becomes the maximum, the
    // other keeps the aspect (rounded half to even, at least 1). Unchanged when it fits.
    static std::pair<int, int> FittedSize(int width, int height, int maxSize);

    // Bilinear resampling; any thread. Pixels row by row, entry (x, y) at y * width + x.
    static std::vector<Engine::Color> ResizePixels(const std::vector<Engine::Color>& sourcePixels, int sourceWidth,
                                                   int sourceHeight, int newWidth, int newHeight);
    static Engine::Color GetBilinearPixel(const std::vector<Engine::Color>& pixels, int width, int height, float u,
                                          float v);
    // The same sampling straight from a texture's bytes, as ResizeTexture2D's worker does it
    // (each neighbour read as a colour, each result stored as bytes).
    static std::vector<Engine::Color32> ResizePixels32(const std::vector<Engine::Color32>& sourcePixels,
                                                       int sourceWidth, int sourceHeight, int newWidth, int newHeight);
    // A new RGB texture holding `pixels`, uploaded.
    static std::shared_ptr<Engine::Texture2D> MakeTexture(const std::vector<Engine::Color32>& pixels, int width,
                                                          int height);

private:
    static Engine::Task<void> Run(Engine::Player* player, std::shared_ptr<Engine::Texture2D> source, int newWidth,
                                  int newHeight, SuccessCallback onSuccess, ErrorCallback onError,
                                  std::weak_ptr<void> alive, bool watched);
};

}  // namespace Orvalis::Utility
