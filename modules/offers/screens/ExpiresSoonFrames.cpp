#include "modules/offers/screens/ExpiresSoonFrames.hpp"

#include <algorithm>
#include <cmath>

#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"

namespace Orvalis::Offers {

namespace {

constexpr int WIDTH = 128;
constexpr int HEIGHT = 32;

}  // namespace

std::vector<std::shared_ptr<Engine::Sprite>> ExpiresSoonFrames(bool favourite) {
    std::vector<std::shared_ptr<Engine::Sprite>> frames;
    for (int f = 0; f < EXPIRES_SOON_FRAMES; ++f) {
        auto texture = std::make_shared<Engine::Texture2D>(WIDTH, HEIGHT);
        // The band's centre moves from beyond one edge to beyond the other: rightwards for
        // other retailers, leftwards and wider for a favourite's.
        float t = static_cast<float>(f) / (EXPIRES_SOON_FRAMES - 1);
        if (favourite) t = 1 - t;
        const float band = -24.0f + (WIDTH + 48.0f) * t;
        const float halfWidth = favourite ? 28.0f : 18.0f;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                // The badge's own colour tints these: darker where the band is not.
                float near = std::clamp(1.0f - std::abs(static_cast<float>(x) - band) / halfWidth, 0.0f, 1.0f);
                float light = 0.78f + 0.22f * near;
                texture->SetPixel(x, y, {light, light, light, 1});
            }
        }
        texture->Apply();
        frames.push_back(Engine::Sprite::Create(texture));
    }
    return frames;
}

}  // namespace Orvalis::Offers
