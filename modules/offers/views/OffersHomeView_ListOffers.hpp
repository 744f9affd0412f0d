#pragma once
// The offers module's main list: page by page, one group tile per retailer for one kind of
// offer, narrowed by the stored filters, the search text and, with the radius filter on, the
// user's position. Each reload takes its query once and has a generation of its own, so that
// answers to an earlier query are dropped instead of mixing into the list.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/views/View.hpp"
#include "modules/offers/controller/OffersQuery.hpp"
#include "modules/offers/records/OffersData_ClientDTO.hpp"
#include "shell/onboarding/OnboardingTutorialTargets.hpp"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls
namespace Nimbrel::UI::Lists {
class ProductScrollViewControl;
}
namespace Orvalis::UI::Controls {
class OfferListFiltersControl;
class PromotionControl;
}  // namespace Orvalis::UI::Controls

namespace Orvalis::UI::Views::Offers {

class OffersHomeView_ListOffers : public Nimbrel::UI::Views::View,
                                  public PermissionOnboarding::IOffersListTutorialTargets {
public:
    using Group = OffersData_ClientDTO::Group;

    static constexpr float LIST_TOP = -540;  // anchored y of the list below the banner
    // How long a radius list waits for the position before it loads without it.
    static constexpr float LOCATION_TIMEOUT = 9.0f;

    // Set on the screen resource.
    Engine::Ref<Controls::OfferListFiltersControl> searchFilters;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> backButton;
    Engine::Ref<Nimbrel::UI::Lists::ProductScrollViewControl> scrollerControl;
    std::vector<Engine::Ref<Engine::Image>> backgrounds;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> noResultsText;  // optional
    Engine::Ref<Controls::PromotionControl> topPromotionControl;
    Engine::Ref<Engine::RectTransform> itemsScrollView;

    // Set by the home view before it opens the list: the title and exactly one kind.
    std::string Title;
    std::optional<bool> IsTopOffer;
    std::optional<bool> IsShoppingCenter;
    std::optional<bool> IsStore;
    std::optional<bool> IsOnlineStore;
    std::optional<bool> IsCoupon;
    std::optional<bool> IsSeason;

    Controls::OfferListFiltersControl* SearchFilters() const { return searchFilters.Get(); }
    // The anchor of the radius tutorial; null without a filter bar.
    Engine::SceneObject* RadiusFilterButtonObject() const override;

    // Empties the list and loads it again from page 1 (after the first position report when
    // the radius filter is on).
    void Clear();
    // Turns the radius filter off through the filter bar.
    void OverrideResetFilters();

    int PageNumber() const { return pageNumber; }
    bool HasLoadedAll() const { return hasLoadedAll; }
    bool IsLoading() const { return isLoading; }
    const std::vector<std::shared_ptr<Group>>& Data() const { return data; }
    // The query of the current reload (its page number is that of the last page asked for).
    const OffersQuery& CurrentQuery() const { return query; }

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    void Reload(bool withRadius);
    void RequestPage();
    void OnPage(int generation, std::vector<std::shared_ptr<Group>> groups);
    void OnPageError(int generation);
    void OnScrollPositionChanged(double position);
    void OnRangeReport(bool radiusOn, Engine::Vector2 position);
    void FitBelowBanner();
    void ShowLoading(bool shown);
    void ShowNoResults(bool shown);
    void StopListening();
    Engine::Routine LocationTimeout();
    Engine::Routine FillCarouselWhenDataArrives();

    int pageNumber = 1;
    bool hasLoadedAll = false;
    bool isLoading = false;
    std::vector<std::shared_ptr<Group>> data;

    OffersQuery query;
    int generation = 0;
    bool pageFailed = false;  // the last page asked for failed: the next scroll asks it again
    bool waitingForLocation = false;
    int reports = 0;  // position reports heard
    Engine::RoutineHandle locationTimeout_;
    Engine::RoutineHandle carouselWait_;
};

}  // namespace Orvalis::UI::Views::Offers
