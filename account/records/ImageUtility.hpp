#pragma once
// Pictures into file bytes for uploads: a readable copy of any texture (also one whose pixels
// the app cannot read directly) and its PNG or JPEG encoding.
#include <cstdint>
#include <memory>
#include <vector>

#include "account/records/TextureFormat2.hpp"

namespace Engine {
class Texture;
class Texture2D;
}  // namespace Engine

namespace Orvalis::Testing {

class ImageUtility {
public:
    // A new readable RGBA32 texture of the source's size, without mipmaps, drawn from the
    // source through a temporary render target. The source is not changed; null for none.
    static std::shared_ptr<Engine::Texture2D> Decompress(const Engine::Texture* source);
    // The texture as a JPEG file (the encoder's default quality) or a PNG file; empty for any
    // other format value and for an unreadable texture.
    static std::vector<std::uint8_t> ConvertTextureToByteArray(const Engine::Texture2D* texture, TextureFormat2 format);
};

}  // namespace Orvalis::Testing
