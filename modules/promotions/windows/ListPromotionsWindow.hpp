#pragma once
// The products on promotion that match the items of a shopping list, page by page. Every
// opening starts afresh with the list's items; a page carries its generation, so an answer
// from before the last restart is dropped. A failed page ends the loading state, tells the
// user and is asked for again at the next scroll to the end.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Nimbrel::UI::Controls {
class TextControl;
}
namespace Nimbrel::UI::Lists {
class ProductScrollViewControl;
}
namespace Orvalis::Database::Models {
class Product;
}

namespace Orvalis::UI::Windows {

class ListPromotionsWindow : public Nimbrel::UI::Views::Window {
public:
    using Products = std::vector<std::shared_ptr<Database::Models::Product>>;

    static constexpr const char* ROUTE = "promotions/productsbyusertags";
    // The list asks for the next page at this normalised position or below (1 is the top).
    static constexpr float NEXT_PAGE_POSITION = 0.0001f;

    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Lists::ProductScrollViewControl> scrollView;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> noResultsText;

    using Window::Open;
    // Opens the window for these item texts (each trimmed and ended with ";") and loads the
    // first page; with no texts the earlier ones stay.
    void Open(const std::vector<std::string>& tags, bool fade);
    void NextBatch();
    void Clear();

    // "Kruh;Mlijeko;" from the items, each trimmed.
    static std::string JoinTags(const std::vector<std::string>& tags);
    // "&userTags=" + each item percent-encoded (a ";" inside an item too) and ended by ";",
    // then "&pageNumber=N".
    static std::string PageArguments(const std::vector<std::string>& items, int pageNumber);

    const std::string& Tags() const { return tags; }
    int PageNumber() const { return pageNumber; }
    bool IsLoading() const { return isLoading; }
    bool HasLoadedAll() const { return hasLoadedAll; }
    const Products& Data() const { return data; }
    void OnScrollPositionChanged(double position);

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildQuery();
    void OnPage(int generation, Products page);
    void OnPageFailed(int generation);
    void ShowNote();

    bool isInitialized = false;
    int pageNumber = 1;
    bool hasLoadedAll = false;
    bool isLoading = false;
    Products data;
    std::string tags;
    std::vector<std::string> tagItems_;  // the items behind `tags`, each trimmed
    int generation_ = 0;
    Engine::Connection scrollConnection_ = 0;
    // After a failed page the list sits at its end already (an empty one for good): the page
    // is asked again only once the list has left its end and come back.
    bool waitForScrollAway_ = false;
};

}  // namespace Orvalis::UI::Windows
