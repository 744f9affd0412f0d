#pragma once
// The stored placeholder picture "Textures/no-image" that records show when a picture is
// missing or fails to download. One shared resource; records never release it.
#include <memory>

namespace Engine {
class Sprite;
class Texture2D;
}  // namespace Engine

namespace Orvalis::Database::Models {

class NoImage {
public:
    static constexpr const char* PATH = "Textures/no-image";
    static constexpr const char* FILE = "textures/no-image.png";  // under the resources folder

    // Registers the resource (a sprite of the whole picture file) unless it already is.
    static void Register();
    // The placeholder, or null (logged once) when the resource is missing.
    static std::shared_ptr<Engine::Sprite> Sprite();
    // The sprite's texture.
    static std::shared_ptr<Engine::Texture2D> Texture();
};

}  // namespace Orvalis::Database::Models
