/*
 * Shows one promotion's banner and opens its window on a click. The shared pointer data ties the
 * parts together: the click handler reads it at click time, and a banner that arrives late is
 * shown only if its promotion is still the one held. EnableLoadingIndicator clears it, so it
 * belongs before Initialize, which hides the indicator again.
 */
#include "modules/promotions/controls/SinglePromotionControl.hpp"

#include "data/models/SpecialPromotion.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/promotions/windows/PromotionBannerWindow.hpp"
#include "shell/app/WindowsController.hpp"

namespace Orvalis::UI::Controls {

void SinglePromotionControl::Awake() {
    if (auto* b = button.Get()) {
        b->onClick.AddListener(this, [this] {
            if (!data) return;
            auto* windows = ApplicationManagement::WindowsController::Instance.Get();
            if (auto* window = windows ? windows->GetWindow<Windows::PromotionBannerWindow>() : nullptr)
                window->Open(data, true);
        });
    }
}

void SinglePromotionControl::Initialize(std::shared_ptr<Database::Models::SpecialPromotion> specialPromotion) {
    data = std::move(specialPromotion);
    if (auto* loading = loadingIndicator.Get()) loading->Object()->SetActive(false);
    Engine::Image* picture = image.Get();
    // With no promotion the picture is switched off and nothing is subscribed.
    if (!data) {
        if (picture) picture->SetEnabled(false);
        return;
    }
    if (data->BannerImage) {
        if (picture) {
            picture->SetSprite(data->BannerImage);
            picture->SetEnabled(true);
        }
        return;
    }
    Engine::Ref<SinglePromotionControl> self(this);
    // Weak, because the handler is stored in the promotion's own event and a shared pointer there
    // would keep the promotion alive.
    std::weak_ptr<Database::Models::SpecialPromotion> record = data;
    data->OnBannerImageReady.Subscribe(this, [self, record] {
        SinglePromotionControl* control = self.Get();
        auto promotion = record.lock();
        // A banner of a promotion shown earlier must not replace the one shown now.
        if (!control || !promotion || control->data != promotion) return;
        if (Engine::Image* shown = control->image.Get()) {
            shown->SetSprite(promotion->BannerImage);
            shown->SetEnabled(true);
        }
    });
}

void SinglePromotionControl::EnableLoadingIndicator(bool state) {
    // Cleared for either state, so passing false also leaves the button without a promotion to
    // open.
    data.reset();
    if (auto* loading = loadingIndicator.Get()) loading->Object()->SetActive(state);
}

}  // namespace Orvalis::UI::Controls
