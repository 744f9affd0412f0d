#pragma once
// What the user's four loyalty grids share (my cards, favourite cards, my apps, favourite
// apps): the saved entries as provider stubs, completed by the providers' records from
// "loyalty/get", one tile per card entry or app, the no-results object and the filler cells
// that keep the last row of the grid aligned. Only the answer to the latest refresh is
// built; without an answer (offline) the saved cards still show from their stubs.
#include <memory>
#include <string>
#include <vector>

#include "data/models/LoyaltyGeneralType.hpp"
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine
namespace Nimbrel::UI::Lists {
class ListAnimation;
}
namespace Orvalis::Controls {
class ScrollViewControl;
}
namespace Orvalis::Database::Models {
class LoyaltyProvider;
}

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyCardControl;

// The module's text for a provider query that failed, in the user's language.
std::string LoadingErrorText();

class LoyaltyCardsGridView : public Nimbrel::UI::Views::View {
public:
    using LoyaltyProvider = Database::Models::LoyaltyProvider;
    using LoyaltyGeneralType = Database::Models::LoyaltyGeneralType;
    using ProviderList = std::vector<std::shared_ptr<LoyaltyProvider>>;

    // What tells the four grids apart.
    struct Kind {
        bool apps = false;
        bool favorites = false;  // the favourites view's grid (else the user's own)
    };

    // Set on the screen resource.
    std::string controlTemplate;  // the tile's screen resource
    std::vector<Engine::Ref<LoyaltyCardControl>> controls;
    Engine::Ref<Engine::SceneObject> noResultsGO;
    Engine::Ref<Engine::Text> noResultsText;  // inside noResultsGO; may be absent
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    // The filler cells: cards have one (shown for an odd count), apps two (the first for an
    // odd count, the second when the count is no multiple of 3).
    std::vector<Engine::Ref<Engine::SceneObject>> dummies;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> gridAnimation;

    explicit LoyaltyCardsGridView(Kind kind) : kind_(kind) {}

    // Rebuilds the grid from the saved entries (and their providers' records when it can).
    void Refresh();
    // Builds the tiles of these providers (completed stubs), replacing any tiles.
    void Build(const ProviderList& providers);

    const Kind& GetKind() const { return kind_; }
    // How many refreshes were started; an answer to an earlier one is dropped.
    int Generation() const { return generation_; }

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The grids of the user's own cards and apps show their tutorial and log their tab event.
    virtual void OnGridEnabled() {}

private:
    void DestroyTiles();
    void OnAnswer(int generation, const ProviderList& stubs, const ProviderList& records);
    void OnFailure(int generation, const ProviderList& stubs);
    void OnSavedChanged(const std::string& key, bool state);
    void OnClicksChanged(const std::string& key, int clicks);
    void Subscribe(bool on);
    void ShowNoResults(bool shown, bool failed);

    Kind kind_;
    int generation_ = 0;
    std::string noResultsDefault_;
    bool noResultsDefaultKnown_ = false;
};

}  // namespace Orvalis::UI::Views::Loyalty
