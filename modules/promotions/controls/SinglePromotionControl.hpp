#pragma once
// A one-banner variant of the carousel: the banner image as a button that opens the
// promotion's banner window, with a loading indicator until a promotion is given.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Button;
class Image;
}  // namespace Engine
namespace Orvalis::UI::Misc {
class LoadingIndicator;
}
namespace Orvalis::Database::Models {
class SpecialPromotion;
}

namespace Orvalis::UI::Controls {

class SinglePromotionControl : public Engine::Component {
public:
    // Set on the screen object.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Misc::LoadingIndicator> loadingIndicator;

    void Initialize(std::shared_ptr<Database::Models::SpecialPromotion> specialPromotion);
    // Forgets the promotion and shows or hides the loading indicator.
    void EnableLoadingIndicator(bool state);
    const std::shared_ptr<Database::Models::SpecialPromotion>& Data() const { return data; }

    // Component
    void Awake() override;

private:
    std::shared_ptr<Database::Models::SpecialPromotion> data;
};

}  // namespace Orvalis::UI::Controls
