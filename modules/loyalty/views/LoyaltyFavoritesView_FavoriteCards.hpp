#pragma once
// The favourite cards: a tile per card kind of every favourite provider (with or without a code), and the code view the tiles open.
#include "modules/loyalty/views/LoyaltyCardsGridView.hpp"

namespace Orvalis::UI::Views::Loyalty {

class CodeView;

class LoyaltyFavoritesView_FavoriteCards : public LoyaltyCardsGridView {
public:
    LoyaltyFavoritesView_FavoriteCards() : LoyaltyCardsGridView({.apps = false, .favorites = true}) {}

    // Set on the screen resource.
    Engine::Ref<CodeView> codeView;
    CodeView* GetCodeView() const { return codeView.Get(); }

    // Component
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Orvalis::UI::Views::Loyalty
