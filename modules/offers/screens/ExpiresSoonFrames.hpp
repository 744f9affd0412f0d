#pragma once
// The frames of the expiring-soon mark, drawn here: a light band sweeping across the badge,
// the other way and wider for a favourite retailer's offers.
#include <memory>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Orvalis::Offers {

inline constexpr int EXPIRES_SOON_FRAMES = 8;

std::vector<std::shared_ptr<Engine::Sprite>> ExpiresSoonFrames(bool favourite);

}  // namespace Orvalis::Offers
