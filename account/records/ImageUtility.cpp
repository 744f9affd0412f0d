/*
 * Drawing and encoding are separate steps: Decompress gives a copy whose pixels can be read, and
 * ConvertTextureToByteArray turns such a texture into file bytes. Both answer a null texture with
 * an empty result.
 */
#include "account/records/ImageUtility.hpp"

#include "engine/image/RenderTexture.hpp"
#include "engine/image/Texture2D.hpp"

namespace Orvalis::Testing {

std::shared_ptr<Engine::Texture2D> ImageUtility::Decompress(const Engine::Texture* source) {
    if (!source || source->Width() <= 0 || source->Height() <= 0) return nullptr;
    const int width = source->Width(), height = source->Height();
    auto copy = std::make_shared<Engine::Texture2D>(width, height, Engine::TextureFormat::RGBA32, false);
    std::shared_ptr<Engine::RenderTexture> target = Engine::RenderTexture::GetTemporary(width, height, 0);
    Engine::RenderTexture::Blit(*source, *target);
    // ReadPixels is given no source, it reads whichever target is active, so the temporary one is
    // active just for the read.
    Engine::RenderTexture* previous = Engine::RenderTexture::Active();
    Engine::RenderTexture::SetActive(target.get());
    copy->ReadPixels(Engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    copy->Apply();
    // The target is released next, so it must not stay active even if it already was.
    Engine::RenderTexture::SetActive(previous == target.get() ? nullptr : previous);
    Engine::RenderTexture::ReleaseTemporary(target);
    return copy;
}

std::vector<std::uint8_t> ImageUtility::ConvertTextureToByteArray(const Engine::Texture2D* texture, TextureFormat2 format) {
    if (!texture) return {};
    switch (format) {
        case TextureFormat2::PNG: return texture->EncodeToPNG();
        case TextureFormat2::JPG: return texture->EncodeToJPG();
    }
    return {};
}

}  // namespace Orvalis::Testing
