#pragma once
// The small icon telling that offers expire soon: while something expires soon it plays its
// frames (the favourite set when the retailer is a favourite, the other set otherwise),
// else the favourite object shows. A favourite change takes effect at the next frame of the
// animation.
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace Engine {
class Image;
class SceneObject;
class Sprite;
}  // namespace Engine

class ExpiresSoonIcon : public Engine::Component {
public:
    // Set on the screen resource; the two objects are optional.
    Engine::Ref<Engine::SceneObject> favoriteGO;    // shown while no animation plays
    Engine::Ref<Engine::SceneObject> expiresSoonGO; // shown while it plays
    Engine::Ref<Engine::Image> expiresSoonImage;
    int spritePerFrame = 8;  // sprites per second
    bool loop = false;
    std::vector<std::shared_ptr<Engine::Sprite>> positiveSprites;  // the retailer is a favourite
    std::vector<std::shared_ptr<Engine::Sprite>> negativeSprites;

    void Init(bool hasExpiringSoonOffer, bool isFavorite);
    void SetFavorite(bool favorite) { isFavorite = favorite; }

    bool IsPlaying() const { return isPlaying; }
    bool HasExpiringSoonOffer() const { return hasExpiringSoonOffer; }
    bool IsFavorite() const { return isFavorite; }

    // Component
    void OnEnable() override { Do(); }
    void Start() override { Do(); }
    void OnDisable() override { isPlaying = false; }

private:
    // Plays or hides; nothing while playing.
    void Do();
    Engine::Routine Animation();

    bool hasExpiringSoonOffer = false;
    bool isPlaying = false;
    bool isFavorite = false;
};
