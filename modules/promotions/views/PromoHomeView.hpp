#pragma once
// The first tab of the promotions module: the endless list of products on promotion, loaded
// page by page with the stored filters, the search text and (with the distance filter on) the
// user's position, and interleaved with banner rows of the module's special promotions.
//
// Each reload takes its query once and uses it for every page; its pages carry its generation,
// so an answer of an older reload is dropped. Filters applied while a page is on its way start
// no reload at once: when the answer arrives and the query is no longer the one it was asked
// with, it is dropped and the reload runs then. A page that fails or does not decode ends the
// loading state, tells the user and is asked again at the next scroll to the end. Products
// take their retailers from the module's start-up record, so the first load waits for it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"
#include "modules/lists/MyListItemModel.hpp"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls
namespace Nimbrel::UI::Lists {
class ProductScrollViewControl;
}
namespace Orvalis::Database::Models {
class Product;
class SpecialPromotion;
}  // namespace Orvalis::Database::Models
namespace Orvalis::UI::Controls {
class PromotionControl;
}

namespace Orvalis::UI::Views::Promotions {

class HomeViewSearchFiltersControl;

class PromoHomeView : public Nimbrel::UI::Views::View {
public:
    using Products = std::vector<std::shared_ptr<Database::Models::Product>>;
    using SpecialPromotions = std::vector<std::shared_ptr<Database::Models::SpecialPromotion>>;

    static constexpr const char* PRODUCTS_ROUTE = "promotions/products";
    // The list asks for the next page at this normalised position or below (1 is the top).
    static constexpr float NEXT_PAGE_POSITION = 0.0001f;

    // Set on the screen resource.
    Engine::Ref<HomeViewSearchFiltersControl> searchFilters;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> exitToMainMenuButton;
    Engine::Ref<Nimbrel::UI::Lists::ProductScrollViewControl> scrollerControl;
    std::vector<Engine::Ref<Engine::Image>> backgrounds;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> noResultsText;
    Engine::Ref<Orvalis::UI::Controls::PromotionControl> topPromotionControl;
    Engine::Ref<Engine::RectTransform> itemsScrollView;

    HomeViewSearchFiltersControl* SearchFilters() const { return searchFilters.Get(); }

    // Reloads from the first page with the filters in force now.
    void Refresh();

    // The rows for `products`: a banner row first, then one before every `frequency` products
    // (never after the last one); no banner rows without special promotions. Null products
    // are skipped without counting.
    static std::vector<Nimbrel::UI::Lists::MyListItemModel> BuildRows(const Products& products,
                                                                      const SpecialPromotions& specialPromotions,
                                                                      int frequency);
    // The argument text of one page: filters, search text (percent-encoded, untrimmed), page
    // number, sort, and the position when `position` is given (latitude, then longitude).
    struct Query {
        std::string filters{};
        std::string searchText{};
        bool sortBySalePercentage = false;
        bool radius = false;
        float latitude = 0;
        float longitude = 0;
        bool operator==(const Query&) const = default;
    };
    static std::string PageArguments(const Query& query, int pageNumber);

    int PageNumber() const { return pageNumber; }
    bool IsLoading() const { return isLoading; }
    bool HasLoadedAll() const { return hasLoadedAll; }
    const Products& Data() const { return data; }
    // The list's normalised position changed (1 at the top, 0 at the end).
    void OnScrollPositionChanged(double position);

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    void NextBatch();
    void OnPage(int generation, Products page);
    void OnPageFailed(int generation);
    bool ShouldWaitForPosition() const;
    Query TakeQuery() const;
    void SubscribeToFilters();
    void UnsubscribeFromFilters();

    bool isInitialized = false;
    int pageNumber = 0;
    bool isLoading = false;
    bool hasLoadedAll = false;
    Products data;

    int generation_ = 0;
    bool reloadPending_ = false;  // filters were applied while a page was on its way
    Query query_;
    Engine::Connection rangeConnection_ = 0;
    Engine::Connection filtersConnection_ = 0;
    Engine::Connection scrollConnection_ = 0;
    Engine::Connection dataConnection_ = 0;
};

}  // namespace Orvalis::UI::Views::Promotions
