#pragma once
// A texture that is drawn into later (a video frame, a copy of another texture). Its pixels
// are what was last drawn; Blit draws a texture into it scaled to fit, Clear fills it.
// One render texture at a time may be the active target that Texture2D::ReadPixels reads.
#include <memory>

#include "engine/image/Texture.hpp"

namespace Engine {

class RenderTexture : public Texture {
public:
    // `depth` is the depth buffer's bits (0, 16, 24); kept for callers that ask, never used.
    RenderTexture(int width, int height, int depth = 0, TextureFormat format = TextureFormat::ARGB32);
    ~RenderTexture() override;

    int Depth() const { return depth_; }
    bool IsCreated() const { return created_; }
    // Allocates the pixels (done on first use); Release frees them until the next use.
    bool Create();
    void Release();

    // Whole pixel grid replaced at once (a video frame); the size must match.
    bool Upload(const std::vector<Color32>& pixels);
    // The same, taking the pixels over without a copy.
    bool Upload(std::vector<Color32>&& pixels);
    void Clear(Color32 color);

    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0,
                                                       TextureFormat format = TextureFormat::ARGB32);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

    // The target of ReadPixels; null for none. The render texture is not owned by this.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);

    // Draws `source` into `target`, scaled to the target's size with bilinear sampling.
    static void Blit(const Texture& source, RenderTexture& target);

private:
    int depth_ = 0;
    bool created_ = false;
};

}  // namespace Engine
