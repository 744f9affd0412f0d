#include "framework/screens/ShapeSprites.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"

namespace Nimbrel::UI::Screens {

std::shared_ptr<Engine::Sprite> ShapeSprites::Disc(int size) {
    // Every list row draws its badges and spinners from discs: one picture per size is shared
    // while any screen holds it (the images tint it each in their own colour).
    static std::map<int, std::weak_ptr<Engine::Sprite>> made;
    if (auto shared = made[size].lock()) return shared;
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    float r = static_cast<float>(size) / 2.f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            texture->SetPixel(x, y, {1, 1, 1, std::clamp(r - d, 0.f, 1.f)});
        }
    }
    texture->Apply();
    auto sprite = Engine::Sprite::Create(texture);
    made[size] = sprite;
    return sprite;
}

std::shared_ptr<Engine::Sprite> ShapeSprites::Arrow(int width, int height) {
    auto texture = std::make_shared<Engine::Texture2D>(width, height);
    float w = static_cast<float>(width), h = static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        float halfWidth = (w / 2.f) * (1.f - (static_cast<float>(y) + 0.5f) / h);
        for (int x = 0; x < width; ++x) {
            float edge = halfWidth - std::fabs(static_cast<float>(x) + 0.5f - w / 2.f);
            texture->SetPixel(x, y, {1, 1, 1, std::clamp(edge + 0.5f, 0.f, 1.f)});
        }
    }
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

}  // namespace Nimbrel::UI::Screens
