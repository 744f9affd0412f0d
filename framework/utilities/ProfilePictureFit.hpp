#pragma once
// Frames a picture so that it covers its frame with its proportions kept (cut off along the
// longer side), as the profile pictures are shown. Without a picture the fitter lets go and
// the rectangle fills the frame.
namespace Engine {
class AspectRatioFitter;
class Sprite;
}  // namespace Engine

namespace Orvalis::Utility {

class ProfilePictureFit {
public:
    static void Apply(Engine::AspectRatioFitter* fitter, const Engine::Sprite* sprite);
};

}  // namespace Orvalis::Utility
