#pragma once
// Providers found by a search text, one row per card kind and app they offer (app rows only
// where the platform has a store link). Every submit asks afresh; a blank text only clears.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"

namespace Engine {
class Text;
}
namespace Nimbrel::UI::Lists {
class ListAnimation;
}
namespace Orvalis::Controls {
class ScrollViewControl;
}
namespace Orvalis::UI::Controls {
class SearchBarControl;
}
namespace Orvalis::Database::Models {
class LoyaltyProvider;
}

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyProviderControl;

class LoyaltySearchView : public Nimbrel::UI::Views::View {
public:
    // Set on the screen resource.
    Engine::Ref<Orvalis::UI::Controls::SearchBarControl> searchBar;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    std::string controlTemplate;  // the row's screen resource
    Engine::Ref<Engine::Text> noResultsText;
    std::vector<Engine::Ref<LoyaltyProviderControl>> controls;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;

    void OnSubmit(const std::string& text);
    void ShowAnswer(const std::vector<std::shared_ptr<Database::Models::LoyaltyProvider>>& providers);

    // Component
    void Awake() override;

protected:
    void OnViewOpened() override;

private:
    void DestroyRows();
    void ShowNoResults(bool shown, bool failed);

    int generation_ = 0;
    std::string noResultsDefault_;
    bool noResultsDefaultKnown_ = false;
};

}  // namespace Orvalis::UI::Views::Loyalty
