/*
 * Shows the products that match the user's saved favourites, grouped by retailer, and has the
 * server turn them into a leaflet. Refresh asks for the products, OnProducts sorts them and
 * BuildList makes the tiles; generation_ ties each answer to its request. Sharing runs from
 * MakeLeaflet through OnLeafletAnswer and a download to OnLeafletDownloaded, which hands the
 * result to the catalog viewer. isGeneratingPdf marks a run under way, and the steps after the
 * server's answer stop when it is cleared. The loading window belongs to the run: closing it ends
 * the run.
 */
#include "modules/promotions/views/PromoFavoritesView.hpp"

#include <algorithm>
#include <set>

#include "data/account/IAccountService.hpp"
#include "engine/core/Service.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "data/models/ApplicationUser.hpp"
#include "data/models/Catalog.hpp"
#include "data/models/Product.hpp"
#include "data/models/Retailer.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "modules/promotions/controller/PromotionsController.hpp"
#include "modules/promotions/controls/ProductControl.hpp"
#include "modules/promotions/controls/RetailerSeparator.hpp"
#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Views::Promotions {

using Database::Controller::DatabaseContext;
using Database::Models::Product;
using UI::Controls::ProductControl;
using Windows::MessageType;
using Windows::MessageWindow;

namespace {

// Without a localization controller this is false, so the texts picked by ByLocale fall back to
// Croatian and the leaflet is requested as "HR".
bool English() {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization && localization->CurrentLocale() == ApplicationManagement::Locale::EN;
}

std::string ByLocale(const char* croatian, const char* english) { return English() ? english : croatian; }

// Falls back to the entry's key, so a message is never blank merely because localization is
// absent.
std::string ModuleText(const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("PromotionsModule", entry) : entry;
}

MessageWindow* Messages() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    return windows ? windows->GetWindow<MessageWindow>() : nullptr;
}

}  // namespace

void PromoFavoritesView::Awake() {
    View::Awake();
    // The listener holds a reference and tests it at the tap, so it does not rest on the view
    // still existing.
    Engine::Ref<PromoFavoritesView> self(this);
    if (auto* share = shareButton.Get()) share->OnClick().AddListener(this, [self] {
        if (self) self->OnShareButtonClicked();
    });
}

void PromoFavoritesView::OnViewOpened() {
    View::OnViewOpened();
    if (auto* module = GetModule(); module && shareButton)
        module->AddControlsToHeader(this, this, true, {shareButton.Get()});
    // A loading window left from an earlier showing is closed and the share button enabled again,
    // so the view starts ready for a new leaflet.
    CloseLoadingWindow();
    if (auto* share = shareButton.Get()) share->SetInteractable(true);
    Refresh();
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get()) {
        // The last two hints point at the share button; without one they get a null target.
        Engine::SceneObject* share = shareButton ? shareButton->Object() : nullptr;
        windows->ShowOnboarding("PromotionsFavoritesIntro",
                                {ApplicationManagement::Tutorial("Promotions.FavoritesIntro_0"),
                                 ApplicationManagement::Tutorial("Promotions.FavoritesIntro_1"),
                                 ApplicationManagement::Tutorial("Promotions.FavoritesIntro_2", share, 0),
                                 ApplicationManagement::Tutorial("Promotions.FavoritesIntro_3", share, 0)},
                                false, nullptr);
    }
}

void PromoFavoritesView::OnViewClosed() {
    CloseLoadingWindow();
    // The tiles go but myProducts stays; the next opening asks the server again through Refresh.
    ClearList();
    View::OnViewClosed();
}

void PromoFavoritesView::Close(bool fade) {
    // Taken out of the header before the base class closes the view, the counterpart of
    // AddControlsToHeader in OnViewOpened.
    if (auto* module = GetModule()) module->RemoveControlsFromHeader(this);
    View::Close(fade);
}

// Gives plain pointers to the tiles that still exist, in display order; empty references are
// skipped, so the count may be below that of the field.
std::vector<ProductControl*> PromoFavoritesView::Controls() const {
    std::vector<ProductControl*> out;
    for (const auto& control : controls)
        if (control) out.push_back(control.Get());
    return out;
}

std::vector<RetailerSeparator*> PromoFavoritesView::Separators() const {
    std::vector<RetailerSeparator*> out;
    for (const auto& separator : retailerSeparators)
        if (separator) out.push_back(separator.Get());
    return out;
}

void PromoFavoritesView::Refresh() {
    // Counted up before the early return below as well. If request 4 is still out when the last
    // filter is removed, this call becomes 5 and the answer to 4 is dropped instead of refilling
    // the emptied list.
    const int generation = ++generation_;
    auto* favorites = User::FavoritesManager::Instance.Get();
    std::string args = favorites ? favorites->GetActiveSearchFiltersQuery() : "";
    // No favourites means no query. The server is not asked, and the products are cleared too, so
    // that sharing reports an empty list.
    if (args.empty()) {
        myProducts.clear();
        ClearList();
        UpdateNote();
        return;
    }
    // The earlier tiles stay while the request runs, so the note follows what is on display now;
    // BuildList sets it again when the answer comes.
    UpdateNote();
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) return;
    Engine::Ref<PromoFavoritesView> self(this);
    backend->GET<Products>(
        PRODUCTS_ROUTE, args,
        [self, generation](Products products) {
            if (self) self->OnProducts(generation, std::move(products));
        },
        [self, generation](const std::string&) {
            if (self) self->OnProductsFailed(generation);
        });
}

void PromoFavoritesView::OnProducts(int generation, Products products) {
    if (generation != generation_) return;  // a newer refresh is on its way
    // Two passes, so Init has run on the whole answer before Down runs on its first product.
    for (auto& product : products)
        if (product) product->Init();
    for (auto& product : products)
        if (product) product->Down();
    // The module's retailers as they are now: the start-up data may have arrived after this
    // view was created.
    retailers.clear();
    retailersSortedByPriority.clear();
    if (auto* controller = PromotionsController::Instance.Get(); controller && controller->Data)
        retailers = controller->Data->Retailers;
    // The order of the controller's retailers is the priority: their ids are taken as they come,
    // without sorting by any value.
    for (const auto& retailer : retailers)
        if (retailer) retailersSortedByPriority.push_back(retailer->Id);
    myProducts = SortByRetailer(products, retailersSortedByPriority);
    BuildList();
}

void PromoFavoritesView::OnProductsFailed(int generation) {
    // A failure of an outdated request is dropped without a message, since a newer one decides
    // what is shown.
    if (generation != generation_) return;
    // The list shown so far stays.
    ShowMessage(ModuleText("FavoritesLoadingError"), static_cast<int>(MessageType::Error));
}

// Groups products in the order of the retailer ids and keeps their order within a group. With ids
// {7, 3} and products of retailers 3, 7, 9, 7 the result is both of 7, then the one of 3; the
// product of 9 is left out because its retailer is not listed. Null entries are dropped as well,
// which is why BuildList and MakeLeaflet use the products without a null test.
PromoFavoritesView::Products PromoFavoritesView::SortByRetailer(const Products& products, const std::vector<int>& retailerIds) {
    Products sorted;
    std::set<int> seen;
    std::vector<bool> taken(products.size(), false);
    for (int id : retailerIds) {
        // A repeated retailer id is skipped, as its products were all collected the first time.
        if (!seen.insert(id).second) continue;
        for (std::size_t i = 0; i < products.size(); ++i) {
            if (taken[i] || !products[i] || products[i]->RetailerId != id) continue;
            taken[i] = true;
            sorted.push_back(products[i]);
        }
    }
    return sorted;
}

void PromoFavoritesView::ClearList() {
    // The scene objects are destroyed before the references are dropped, since those references
    // are the way to reach them.
    for (auto& separator : retailerSeparators)
        if (separator) Engine::Destroy(separator->Object());
    for (auto& control : controls)
        if (control) Engine::Destroy(control->Object());
    retailerSeparators.clear();
    controls.clear();
}

void PromoFavoritesView::BuildList() {
    ClearList();
    Engine::SceneObject* content = scrollView ? scrollView->Object() : nullptr;
    ProductControl* tileTemplate = controlTemplate.empty() ? nullptr : Engine::Resources::Load<ProductControl>(controlTemplate);
    RetailerSeparator* separatorTemplate =
        retailerSeparatorTemplate.empty() ? nullptr : Engine::Resources::Load<RetailerSeparator>(retailerSeparatorTemplate);
    // Empty rather than a number, so the first product gets a separator whatever its retailer id
    // is.
    std::optional<int> lastRetailer;
    Engine::Ref<PromoFavoritesView> self(this);
    for (const auto& product : myProducts) {
        // A separator goes in where the retailer changes, which gives one per retailer only
        // because SortByRetailer has put equal ids side by side: 7, 7, 3 makes two, while 7, 3, 7
        // would make three.
        if (!lastRetailer || *lastRetailer != product->RetailerId) {
            lastRetailer = product->RetailerId;
            Database::Models::Retailer* retailer = nullptr;
            for (const auto& candidate : retailers)
                if (candidate && candidate->Id == product->RetailerId) {
                    retailer = candidate.get();
                    break;
                }
            if (RetailerSeparator* separator =
                    separatorTemplate ? Engine::Resources::Instantiate(separatorTemplate, content) : nullptr) {
                separator->Initialize(retailer);
                separator->Object()->SetActive(true);
                retailerSeparators.emplace_back(separator);
            }
        }
        // Without a tile template the separators still appear, but controls stays empty and the
        // note is shown.
        if (!tileTemplate) continue;
        ProductControl* tile = Engine::Resources::Instantiate(tileTemplate, content);
        tile->Object()->SetActive(true);
        // The callback reloads the whole list. When no filter is left, Refresh clears the tiles at
        // once, this one included, so code after the callback must not count on the tile.
        tile->Initialize(product, [self] {
            if (self) self->Refresh();
        }, ProductControl::DisplayStyle::PromoList);
        controls.emplace_back(tile);
    }
    UpdateNote();
}

void PromoFavoritesView::UpdateNote() {
    // Goes by the tiles, not by myProducts, so it must be called after controls has changed.
    if (auto* note = noResultsText.Get()) note->Object()->SetActive(controls.empty());
}

void PromoFavoritesView::ShowMessage(const std::string& text, int type) {
    if (MessageWindow* message = Messages()) message->Open(text, static_cast<MessageType>(type), true);
}

void PromoFavoritesView::OnShareButtonClicked() {
    // The flag stops a second run even when there is no share button to disable.
    if (isGeneratingPdf) return;
    if (myProducts.empty()) {
        ShowMessage(ByLocale("Lista je prazna!", "List is empty!"), static_cast<int>(MessageType::Warning));
        if (auto* share = shareButton.Get()) share->SetInteractable(true);
        return;
    }
    // Set before MakeLeaflet, which can fail at once for lack of a backend; OnLeafletFailed
    // ignores a failure while the flag is down, and the user would be told nothing.
    isGeneratingPdf = true;
    if (auto* share = shareButton.Get()) share->SetInteractable(false);
    MakeLeaflet();
}

void PromoFavoritesView::MakeLeaflet() {
    // The old subscription has to be ended through the old window, before loadingWindow is
    // replaced and its connection forgotten. Otherwise an earlier run's listener could stay
    // attached beside the new one.
    if (MessageWindow* earlier = loadingWindow.Get(); earlier && loadingWindowListener)
        earlier->OnViewOpenStateUpdated.Unsubscribe(loadingWindowListener);
    loadingWindowListener = 0;
    loadingWindow = Messages();
    if (MessageWindow* window = loadingWindow.Get()) {
        // Attached before the window opens. The report of that opening is harmless, because the
        // handler reacts only to a change from open to closed.
        loadingWindowListener = window->OnViewOpenStateUpdated.Subscribe(
            this, [this](View* view, bool isOpen, bool wasOpen) { OnLoadingWindowStateChanged(view, isOpen, wasOpen); });
        window->Open(ByLocale("Letak u pripremi...", "Generating leaflet..."), MessageType::Loading, true);
    }

    PromoPdfRequest request;
    // With no account service or nobody signed in, the request goes out with its user fields as
    // they were built.
    if (auto* account = Engine::Service<ApplicationManagement::IAccountService>::Get())
        if (Database::Models::ApplicationUser* user = account->User()) {
            request.UserId = user->Id;
            request.UserName = user->UserName;
        }
    // The ids go out in display order, grouped by retailer as on the screen.
    for (const auto& product : myProducts) request.ProductIds.push_back(product->Id);
    request.Locale = English() ? "EN" : "HR";

    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        // False says that making the leaflet failed, true that downloading it did; the value picks
        // the text of the message.
        OnLeafletFailed(false);
        return;
    }
    Engine::Ref<PromoFavoritesView> self(this);
    backend->POST<PromoPdfRequest, PromoPdfResult>(
        LEAFLET_ROUTE, request,
        [self](PromoPdfResult result) {
            if (self) self->OnLeafletAnswer(std::move(result));
        },
        [self](const std::string&) {
            if (self) self->OnLeafletFailed(false);
        });
}

void PromoFavoritesView::OnLeafletAnswer(PromoPdfResult result) {
    // A refusal is tested before the run flag, so the server's message is shown even if the user
    // has closed the loading window by then.
    if (!result.IsSuccess) {
        CloseLoadingWindow();
        if (auto* share = shareButton.Get()) share->SetInteractable(true);
        ShowMessage(ByLocale("Greška", "Error") + ": " + result.Message, static_cast<int>(MessageType::Error));
        return;
    }
    if (!isGeneratingPdf) return;  // the user closed the loading window meanwhile
    if (MessageWindow* window = loadingWindow.Get())
        window->Open(ByLocale("Otvaram...", "Opening..."), MessageType::Loading, true);
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        OnLeafletFailed(true);
        return;
    }
    Engine::Ref<PromoFavoritesView> self(this);
    // Shared because the result is read both for the call's arguments and later in the success
    // callback, after this method has returned. From here on result is moved from and must not be
    // read.
    auto shared = std::make_shared<PromoPdfResult>(std::move(result));
    backend->DownloadFile(
        shared->WebRootPathToFile.value_or(""), shared->UserFriendlyFileName,
        [self, shared](std::optional<std::string> path) {
            if (self) self->OnLeafletDownloaded(*shared, std::move(path));
        },
        [self](const std::string&) {
            if (self) self->OnLeafletFailed(true);
        });
}

void PromoFavoritesView::OnLeafletFailed(bool download) {
    // Only for the run still going: one the user ended has nothing left to tell.
    if (!isGeneratingPdf) return;
    // Closed before the error is shown: both texts use the window that Messages() gives, so
    // closing afterwards could take the error away with it.
    CloseLoadingWindow();
    if (auto* share = shareButton.Get()) share->SetInteractable(true);
    std::string reason = download ? ByLocale("Letak nije moguće preuzeti.", "The leaflet could not be downloaded.")
                                  : ByLocale("Letak nije moguće izraditi.", "The leaflet could not be made.");
    ShowMessage(ByLocale("Greška", "Error") + ": " + reason, static_cast<int>(MessageType::Error));
}

void PromoFavoritesView::OnLeafletDownloaded(const PromoPdfResult& result, std::optional<std::string> path) {
    // The user may have closed the loading window during the download; the viewer must not open
    // then.
    if (!isGeneratingPdf) return;
    CloseLoadingWindow();
    if (auto* share = shareButton.Get()) share->SetInteractable(true);
    // The leaflet is wrapped as a catalog so that the ordinary catalog viewer can show it; the
    // three fields below come from the server's answer.
    auto catalog = std::make_shared<Database::Models::Catalog>();
    catalog->Name = result.UserFriendlyFileName;
    catalog->Page1Path = result.Page1Path;
    catalog->PageCount = result.PageCount;
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    auto* viewer = windows ? windows->GetWindow<Windows::CatalogViewWindow>() : nullptr;
    if (!viewer) return;
    viewer->Open(catalog);
    // Sharing gets the path of the downloaded file, or an empty text when the download gave none.
    viewer->EnableShare(path.value_or(""));
}

void PromoFavoritesView::OnLoadingWindowStateChanged(View* window, bool isOpen, bool wasOpen) {
    // Reacts to one case: the loading window of a running job going from open to closed. Other
    // windows, an opening (isOpen true) and a repeated closed report (wasOpen false) are ignored.
    if (window != loadingWindow.Get() || !isGeneratingPdf || isOpen || !wasOpen) return;
    if (MessageWindow* loading = loadingWindow.Get(); loading && loadingWindowListener)
        loading->OnViewOpenStateUpdated.Unsubscribe(loadingWindowListener);
    // Zero means no subscription, which MakeLeaflet and this handler test before they unsubscribe.
    loadingWindowListener = 0;
    // Ends the run for the view alone; the request already sent is not cancelled.
    isGeneratingPdf = false;
    if (auto* share = shareButton.Get()) share->SetInteractable(true);
}

// Closing from code is reported like closing by the user. During a run the subscribed handler
// therefore clears isGeneratingPdf, and the callers, which do not reset the flag themselves, rely
// on it. A window already closed is left alone.
void PromoFavoritesView::CloseLoadingWindow() {
    if (MessageWindow* window = loadingWindow.Get(); window && window->IsOpen()) window->Close(true);
}

}  // namespace Orvalis::UI::Views::Promotions
