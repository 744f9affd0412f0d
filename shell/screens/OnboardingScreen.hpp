#pragma once
// The slide-gallery onboarding's screen: the manager with its full-screen canvas (gradient
// background that also takes the swipes, the carousel, the dot row and the next button), and
// the stored resources of one slide and one dot.
namespace Engine {
class SceneObject;
}

namespace Orvalis {

inline constexpr const char* ONBOARDING_SLIDE_PATH = "Onboarding/Slide";
inline constexpr const char* ONBOARDING_SLIDE_INDICATOR_PATH = "Onboarding/SlideIndicator";

// The width of one slide step in canvas units, and the carousel's height.
inline constexpr float ONBOARDING_SLIDE_WIDTH = 1080;
inline constexpr float ONBOARDING_SLIDE_HEIGHT = 1500;

// Registers the slide and dot resources.
void RegisterOnboardingScreens();

// Builds the manager under `parent`; its canvas sorts at `canvasSortingOrder`, below the
// windows so that the tutorials of a post step show over a gallery that is fading out.
Engine::SceneObject* BuildOnboardingManager(Engine::SceneObject* parent, int canvasSortingOrder);

}  // namespace Orvalis
