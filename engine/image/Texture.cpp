/*
 * Builds the sized starting grid of a texture, taking negative sizes as 0 and filling RGB24 with
 * opaque instead of transparent black.
 */
#include "engine/image/Texture.hpp"

#include <algorithm>

namespace Engine {

Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format) {
    Color32 clear = format == TextureFormat::RGB24 ? Color32(0, 0, 0, 255) : Color32(0, 0, 0, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), clear);
}

}  // namespace Engine
