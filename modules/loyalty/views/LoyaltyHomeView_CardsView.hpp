#pragma once
// The cards tab: the user's card grid and the catalogue of all cards as its two sub-views,
// the banners and the code view the card tiles open.
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"

namespace Orvalis::UI::Controls {
class PromotionControl;
}

namespace Orvalis::UI::Views::Loyalty {

class CodeView;

class LoyaltyHomeView_CardsView : public Nimbrel::UI::Views::View {
public:
    // Set on the screen resource.
    Engine::Ref<Controls::PromotionControl> promotionControl;
    Engine::Ref<CodeView> codeView;
    CodeView* GetCodeView() const { return codeView.Get(); }

    // Also takes back the header buttons its sub-views lent the module header.
    void Close(bool fade) override;
    using View::Open;

    // Component
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Orvalis::UI::Views::Loyalty
