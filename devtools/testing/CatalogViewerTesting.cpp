/*
 * Reads a retailer id from an input field, asks the backend for that retailer's catalogues and
 * shows one of them in the viewer window. The request is asynchronous: OpenCatalogViewer returns
 * at once, and the success callback goes on through Choose and Open. Each check that fails on the
 * way logs an error and ends the attempt.
 */
#include "devtools/testing/CatalogViewerTesting.hpp"

#include <charconv>

#include "data/controller/DatabaseContext.hpp"
#include "data/models/Catalog.hpp"
#include "devtools/screens/DeveloperScreens.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "modules/catalogs/windows/CatalogViewerWindow.hpp"
#include "shell/app/WindowsController.hpp"

namespace Orvalis::Testing {

using Database::Models::Catalog;
using Engine::Log;

// Relies on list order. For A weekly, B weekly, C plain it returns B, as later matches overwrite
// earlier ones. Null entries are tolerated, and the result is null if the list has nothing else.
std::shared_ptr<Catalog> CatalogViewerTesting::Choose(const std::vector<std::shared_ptr<Catalog>>& catalogs) {
    std::shared_ptr<Catalog> chosen;
    for (const auto& catalog : catalogs)
        if (catalog && catalog->PrimaryWeekly) chosen = catalog;
    // Runs only while nothing is chosen, walking back from the end and past null entries: A, null
    // gives A.
    for (auto it = catalogs.rbegin(); it != catalogs.rend() && !chosen; ++it) chosen = *it;
    return chosen;
}

void CatalogViewerTesting::OpenCatalogViewer() {
    Engine::InputField* field = retailerIdField.Get();
    std::string text = field ? field->GetText() : std::string();
    int retailerId = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), retailerId);
    // The whole text must be consumed. "12a" stops at the "a" and is refused, as are " 12" and a
    // number too large for int, while "-5" passes.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        Log::Error("Catalogue viewer test: the retailer id must be a whole number", Object());
        return;
    }
    auto* backend = Database::Controller::DatabaseContext::Instance.Get();
    if (!backend) {
        Log::Error("Catalogue viewer test: no backend client", Object());
        return;
    }
    // The answer can arrive after this component is gone. The callbacks therefore hold a Ref they
    // can test instead of a bare this.
    Engine::Ref<CatalogViewerTesting> self = this;
    backend->GET<std::vector<std::shared_ptr<Catalog>>>(
        "catalogs/get_test?retailerIds=" + std::to_string(retailerId),
        [self](std::vector<std::shared_ptr<Catalog>> catalogs) {
            if (!self) return;
            std::shared_ptr<Catalog> chosen = Choose(catalogs);
            if (!chosen) {
                Log::Error("Catalogue viewer test: the retailer has no catalogue", self->Object());
                return;
            }
            self->Open(std::move(chosen));
        },
        [self](const std::string& error) {
            // A failure is logged even if the component no longer exists, just without an object
            // attached.
            Log::Error("Catalogue viewer test: " + error, self ? self->Object() : nullptr);
        });
}

void CatalogViewerTesting::Open(std::shared_ptr<Catalog> catalog) {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    // The resource is checked before GetWindow is asked for the window, so a missing one ends in a
    // log line that gives the path.
    if (!windows || !Engine::Resources::Exists(CATALOG_VIEWER_WINDOW_PATH)) {
        Log::Error(std::string("Catalogue viewer test: no window resource at ") + CATALOG_VIEWER_WINDOW_PATH, Object());
        return;
    }
    if (auto* viewer = windows->GetWindow<UI::Windows::CatalogViewerWindow>()) viewer->Open(std::move(catalog));
}

}  // namespace Orvalis::Testing
