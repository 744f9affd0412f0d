/*
 * Starts the catalogues module and passes catalogue requests from its lists to the backend client.
 * Start hands the start-up request and Data to the shared start-up routine, while the record's own
 * Init loads the banner pictures in the background. GET and GET_COUNT_PER_CATEGORY look up
 * DatabaseContext on each call and answer through callbacks, GET linking catalogues to their
 * groups on the way. Read takes the other direction and passes a chosen catalogue to the viewer
 * window.
 */
#include "modules/catalogs/controller/CatalogsController.hpp"

#include <exception>
#include <utility>

#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/UrlEncoding.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Catalogs {

using Database::Controller::DatabaseContext;

namespace {

// Puts the comma before each number but the first, so {3, 5, 8} gives "3,5,8" and an empty list
// gives an empty text.
std::string Joined(const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += ",";
        text += std::to_string(values[i]);
    }
    return text;
}

}  // namespace

// The task is dropped, so nobody sees how it ends; InitAsync therefore catches standard exceptions
// itself.
void CatalogsController::InitializationData::Init() { (void)InitAsync(); }

Engine::Task<void> CatalogsController::InitializationData::InitAsync() {
    try {
        Engine::Task<void> banners = Database::Models::SpecialPromotion::InitAll(SpecialPromotions, LifeToken());
        co_await banners;
    } catch (const std::exception&) {
        // The banners stay without pictures; the module works on.
    }
}

void CatalogsController::Start() {
    Request startUp{.moduleName = MODULE_NAME,
                    .startedEvent = "catalogs_module_started",
                    .route = INITIALIZATION_ROUTE,
                    .loadingErrorText = LOADING_ERROR_TEXT,
                    .showDecoderMessage = true};
    StartRoutine(RunModuleStartUp(this, std::move(startUp), Data), "StartUp");
}

// Clears Instance only when it points here, so destroying a second controller leaves the
// registered one in place.
void CatalogsController::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

// Each piece brings its own leading "&". Ids {4, 9}, no categories, the text "mlijeko" and page 2
// give "&ids=4,9&searchText=mlijeko&pageNumber=2".
std::string CatalogsController::GetArguments(const std::vector<int>& ids, const std::vector<int>& categories,
                                             const std::optional<std::string>& searchText,
                                             std::optional<int> pageNumber) {
    std::string args;
    if (!ids.empty()) args += "&ids=" + Joined(ids);
    if (!categories.empty()) args += "&categories=" + Joined(categories);
    // Without escaping, an "&" or "=" typed by the user would be read as part of the query's
    // structure.
    if (searchText) args += "&searchText=" + Engine::UrlEncoding::EscapeQueryValue(*searchText);
    if (pageNumber) args += "&pageNumber=" + std::to_string(*pageNumber);
    return args;
}

void CatalogsController::GET(const std::vector<int>& ids, const std::vector<int>& categories,
                             const std::optional<std::string>& searchText, std::optional<int> pageNumber,
                             GroupsCallback onComplete, ErrorCallback onError) {
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    // Here onError runs before GET returns, so a caller must be ready for it during the call
    // itself.
    if (!backend) {
        if (onError) onError("no backend client");
        return;
    }
    backend->GET<CatalogsData_ClientDTO>(
        GET_ROUTE, GetArguments(ids, categories, searchText, pageNumber),
        [onComplete = std::move(onComplete)](CatalogsData_ClientDTO data) {
            // Null groups and null catalogues are skipped but stay in the list, so onComplete has
            // to expect them.
            for (auto& group : data.Groups) {
                if (!group) continue;
                for (auto& catalog : group->Catalogs)
                    if (catalog) catalog->Init2(*group);
            }
            if (onComplete) onComplete(std::move(data.Groups));
        },
        std::move(onError));
}

void CatalogsController::GET_COUNT_PER_CATEGORY(CountsCallback onComplete, ErrorCallback onError) {
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        if (onError) onError("no backend client");
        return;
    }
    backend->GET<CatalogsCountPerCategory_ClientDTO>(
        COUNT_ROUTE,
        [onComplete = std::move(onComplete)](CatalogsCountPerCategory_ClientDTO data) {
            if (onComplete) onComplete(std::move(data.Groups));
        },
        std::move(onError));
}

// Also does nothing when there is no windows controller or it has no viewer window.
void CatalogsController::Read(std::shared_ptr<Database::Models::Catalog> catalog) {
    if (!catalog) return;
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    auto* viewer = windows ? windows->GetWindow<Windows::CatalogViewWindow>() : nullptr;
    if (viewer) viewer->Open(std::move(catalog));
}

}  // namespace Orvalis::UI::Views::Catalogs
