/*
 * Registers a loader for the placeholder picture and hands out the resulting sprite or its
 * texture. Register has to come before the getters, which otherwise find only what is already
 * registered under PATH. A failed decode is logged and yields null.
 */
#include "data/models/NoImage.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Resources.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"

namespace Orvalis::Database::Models {

void NoImage::Register() {
    if (Engine::Resources::Exists(PATH)) return;
    Engine::Resources::RegisterAsset(PATH, []() -> std::shared_ptr<Engine::Asset> {
        std::string error;
        auto texture = Engine::Texture2D::DecodeFile(Engine::Paths::ResourcesPath() / FILE, &error);
        if (!texture) {
            Engine::Log::Error(std::string("Cannot load ") + PATH + ": " + error);
            return nullptr;
        }
        texture->SetName("no-image");
        auto sprite = Engine::Sprite::Create(texture);
        if (sprite) sprite->SetName("no-image");
        return sprite;
    });
}

std::shared_ptr<Engine::Sprite> NoImage::Sprite() {
    auto sprite = Engine::Resources::LoadAsset<Engine::Sprite>(PATH);
    if (!sprite) {
        // The flag lasts for the whole run, so only the first miss is logged, yet each call still
        // tries the load again.
        static bool logged = false;
        if (!logged) Engine::Log::Error(std::string("Missing resource ") + PATH);
        logged = true;
    }
    return sprite;
}

std::shared_ptr<Engine::Texture2D> NoImage::Texture() {
    auto sprite = Sprite();
    // The cast gives null when the sprite's texture is not a Texture2D.
    return sprite ? std::dynamic_pointer_cast<Engine::Texture2D>(sprite->GetTexture()) : nullptr;
}

}  // namespace Orvalis::Database::Models
