#pragma once
// The favourites tab of the promotions module: the user's favourite products fetched fresh,
// grouped by retailer in the module's retailer order under separator rows, and the leaflet:
// the backend makes a PDF of the listed products, which is downloaded and opened in the
// catalogue page viewer, where it can be shared.
//
// Each refresh carries its generation, so an answer of an older refresh is dropped. A failed
// refresh keeps the list on screen and tells the user. A leaflet run lasts until the loading
// window closes; a failure on the way closes it and says what went wrong.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/json/Guid.hpp"
#include "engine/json/JsonRecord.hpp"
#include "framework/views/View.hpp"

class RetailerSeparator;

namespace Engine {
class RectTransform;
}

namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls

namespace Orvalis::Database::Models {
class Product;
class Retailer;
}  // namespace Orvalis::Database::Models

namespace Orvalis::UI::Controls {
class ProductControl;
}

namespace Orvalis::UI::Windows {
class MessageWindow;
}

namespace Orvalis::UI::Views::Promotions {

class PromoFavoritesView : public Nimbrel::UI::Views::View {
public:
    using Products = std::vector<std::shared_ptr<Database::Models::Product>>;
    using Retailers = std::vector<std::shared_ptr<Database::Models::Retailer>>;

    static constexpr const char* PRODUCTS_ROUTE = "promotions/productsbyhandles";
    static constexpr const char* LEAFLET_ROUTE = "promotions/generatepromopdf";

    struct PromoPdfRequest {
        std::optional<Engine::Guid> UserId;
        std::optional<std::string> UserName;
        std::vector<int> ProductIds;
        std::string Locale = "HR";

        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("UserId", &PromoPdfRequest::UserId),
                              Engine::Field("UserName", &PromoPdfRequest::UserName),
                              Engine::Field("ProductIds", &PromoPdfRequest::ProductIds),
                              Engine::Field("Locale", &PromoPdfRequest::Locale)};
        }
    };

    struct PromoPdfResult {
        bool IsSuccess = false;
        std::string Message;
        std::optional<Engine::Guid> UserId;
        std::optional<std::string> WebRootPathToFile;
        std::string UserFriendlyFileName;
        std::optional<std::string> FilePath;
        std::optional<std::string> Page1Path;
        std::optional<int> PageCount;

        static constexpr auto JsonFields() {
            using R = PromoPdfResult;
            return std::tuple{Engine::Field("IsSuccess", &R::IsSuccess),
                              Engine::Field("Message", &R::Message),
                              Engine::Field("UserId", &R::UserId),
                              Engine::Field("WebRootPathToFile", &R::WebRootPathToFile),
                              Engine::Field("UserFriendlyFileName", &R::UserFriendlyFileName),
                              Engine::Field("FilePath", &R::FilePath),
                              Engine::Field("Page1Path", &R::Page1Path),
                              Engine::Field("PageCount", &R::PageCount)};
        }
    };

    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> shareButton;
    std::string controlTemplate;  // stored resource of a product tile
    Engine::Ref<Engine::RectTransform> scrollView;  // the content rect the rows go into
    Engine::Ref<Nimbrel::UI::Controls::TextControl> noResultsText;
    std::string retailerSeparatorTemplate;  // stored resource of a separator row

    // Reloads the list; also what every tile runs after its favourite mark changed.
    void Refresh();
    void Close(bool fade) override;
    // The share button's handler: starts a leaflet run unless one is going or nothing is listed.
    void OnShareButtonClicked();

    // `products` in the order of `retailerIds` (first occurrences), each group in answer
    // order; products of other retailers are left out.
    static Products SortByRetailer(const Products& products, const std::vector<int>& retailerIds);

    const Products& MyProducts() const { return myProducts; }
    std::vector<Orvalis::UI::Controls::ProductControl*> Controls() const;
    std::vector<RetailerSeparator*> Separators() const;
    bool IsGeneratingPdf() const { return isGeneratingPdf; }

    // An answer of the refresh `generation`: dropped unless that is the latest one; else the
    // products are initialised and the list built anew.
    void OnProducts(int generation, Products products);
    int Generation() const { return generation_; }

    // Component
    void Awake() override;

protected:
    // The tab's work runs while it is open; closed, it sits in the module unseen.
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    void OnProductsFailed(int generation);
    void BuildList();
    void ClearList();
    void UpdateNote();
    void MakeLeaflet();
    void OnLeafletAnswer(PromoPdfResult result);
    void OnLeafletFailed(bool download);
    void OnLeafletDownloaded(const PromoPdfResult& result, std::optional<std::string> path);
    void OnLoadingWindowStateChanged(Nimbrel::UI::Views::View* window, bool isOpen, bool wasOpen);
    void CloseLoadingWindow();
    void ShowMessage(const std::string& text, int type);

    std::vector<Engine::Ref<Orvalis::UI::Controls::ProductControl>> controls;
    std::vector<Engine::Ref<RetailerSeparator>> retailerSeparators;
    std::vector<int> retailersSortedByPriority;
    Retailers retailers;
    Products myProducts;
    Engine::Ref<Windows::MessageWindow> loadingWindow;
    Engine::Connection loadingWindowListener = 0;
    bool isGeneratingPdf = false;
    int generation_ = 0;
};

}  // namespace Orvalis::UI::Views::Promotions
